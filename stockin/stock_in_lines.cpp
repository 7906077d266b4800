/*
 * Holds the stock-in document's rules as free functions over one kind table and the eight header
 * fields, so the window is left with display and events. KindOf and TitleOfCategory both read the
 * same seven-row table, so a kind added there gets its title and its category together.
 * MissingHeaderValue and NewLineHeader index the boxes by their position in HeaderFields, so the
 * caller must pass its eight header values in that order. The registry helpers add a source row
 * only when none exists for that field of 进货数据, leaving any existing source untouched.
 */
#include "stockin/stock_in_lines.h"

#include "dialogs/input_source.h"
#include "documents/document_kinds.h"
#include "platform/vb/vb.h"

namespace stockin {
namespace {

// The kinds a document can be opened as, with the title, the 入库类别 of its lines and the cash box.
const documents::KindTable& kinds() {
    // Built once on first call. Only the 采购入库 and 采购退货 rows set the cash-box flag.
    static const documents::KindTable k{
        {QStringLiteral("采购入库单"), QStringLiteral("采购入库单"), QStringLiteral("采购入库"), true},
        {QStringLiteral("退料入库单"), QStringLiteral("退料入库单"), QStringLiteral("退料入库"), false},
        {QStringLiteral("建帐期初数"), QStringLiteral("建帐期初数"), QStringLiteral("建帐期初数"), false},
        {QStringLiteral("盘点盈余入库单"), QStringLiteral("盘点盈余入库单"), QStringLiteral("盘点盈余入库"),
         false},
        {QStringLiteral("半成品入库单"), QStringLiteral("半成品入库单"), QStringLiteral("半成品入库"), false},
        {QStringLiteral("其他方式入库单"), QStringLiteral("其他方式入库单"), QStringLiteral("其他方式入库"),
         false},
        {QStringLiteral("采购退货单"), QStringLiteral("采购退货单"), QStringLiteral("采购退货"), true},
    };
    return k;
}

} // namespace

std::optional<StockInKind> KindOf(const QString& docTypeName) {
    // The empty check must come before the lookup, because no row of the table has an empty name.
    if (docTypeName.isEmpty()) return StockInKind{QStringLiteral("入库单"), QString(), false};
    if (const auto k = documents::KindNamed(kinds(), docTypeName))
        return StockInKind{k->title, k->category, k->cashBox};
    return std::nullopt;
}

std::optional<QString> TitleOfCategory(const QString& category) {
    return documents::TitleOfKind(kinds(), category);
}

bool CashBoxShown(const QString& category) {
    // This must stay in step with the table's cash-box flags: 采购入库 and ReturnCategory are exactly
    // the two rows marked true.
    return category == QStringLiteral("采购入库") || category == ReturnCategory;
}

// The order is the box index, e.g. box 1 is 入库类别 and box 7 is 仓库名称, which MissingHeaderValue and
// HeaderDefaultSource rely on.
const QStringList& HeaderFields() {
    static const QStringList f{QStringLiteral("供货单位"), QStringLiteral("入库类别"),
                               QStringLiteral("经办人员"), QStringLiteral("进货单号"),
                               QStringLiteral("发票号码"), QStringLiteral("存放地点"),
                               QStringLiteral("特殊说明"), QStringLiteral("仓库名称")};
    return f;
}

const documents::DocumentTable& StockInTable() {
    // Filled by an immediately invoked lambda on the first call; every later call returns the same
    // object.
    static const documents::DocumentTable t = [] {
        documents::DocumentTable d;
        d.table = LineTable;
        d.number = NumberColumn;
        d.party = QStringLiteral("供货单位");
        d.date = DateColumn;
        d.warehouse = QStringLiteral("仓库名称");
        d.person = QStringLiteral("经办人员");
        d.kind = QStringLiteral("入库类别");
        d.header = HeaderFields();
        d.freeText = {QStringLiteral("存放地点"), QStringLiteral("发票号码"), QStringLiteral("特殊说明"),
                      QStringLiteral("备注")};
        d.hidden = {QStringLiteral("一级类型"), QStringLiteral("二级类型"), QStringLiteral("三级类型"),
                    QStringLiteral("四级类型"), QStringLiteral("五级类型"), NumberColumn,
                    QStringLiteral("供货单位")};
        d.buttons = {QStringLiteral("产品名称"), QStringLiteral("数量"),     QStringLiteral("单价"),
                     QStringLiteral("仓库名称"), QStringLiteral("经办人员"), QStringLiteral("入库类别"),
                     QStringLiteral("存放地点"), QStringLiteral("发票号码"), QStringLiteral("特殊说明"),
                     QStringLiteral("备注")};
        return d;
    }();
    return t;
}

company::NewDocNumber NumberNewStockIn(db::Database& db, const QDate& workDate) {
    return company::NumberNewDocument(db, LineTable, NumberColumn, workDate, QStringLiteral("入库单"));
}

// Example: " 1234567890 " trims to ten characters and gives an empty string, "123" gives the
// refusal, and a blank number is not refused here. The length counts QString characters.
QString NumberLengthRefusal(const QString& number) {
    const QString n = vb::Trim(number);
    if (n.isEmpty() || n.size() == 10) return {};
    return QStringLiteral("请正确输入进货单号!十位长度");
}

std::optional<HeaderGap> MissingHeaderValue(const QStringList& boxes) {
    // An index past the end of the list reads as an empty box instead of going out of range.
    auto trimmed = [&](int i) { return i < boxes.size() ? vb::Trim(boxes[i]) : QString(); };
    // The warehouse is checked before the kind, so a missing 仓库名称 is reported even when the kind
    // is missing too.
    if (trimmed(7).isEmpty()) return HeaderGap{7, QStringLiteral("请正确输入“仓库名称”！")};
    static const QStringList supplierKinds{QStringLiteral("采购入库"), QStringLiteral("退料入库"),
                                           ReturnCategory};
    static const QStringList otherKinds{QStringLiteral("建帐期初数"), QStringLiteral("盘点盈余入库"),
                                        QStringLiteral("半成品入库"), QStringLiteral("其他方式入库")};
    const QString kind = trimmed(1);
    // Supplier kinds start at box 0 (供货单位), while the other kinds start at box 1 and skip the
    // supplier. Example: 建帐期初数 with box 0 empty and boxes 2 and 3 filled passes, but 采购入库 with box
    // 0 empty gives gap(0). An unmatched kind gives -1.
    const int first = supplierKinds.contains(kind) ? 0 : otherKinds.contains(kind) ? 1 : -1;
    auto gap = [](int box) {
        return HeaderGap{box,
                         QStringLiteral("请正确输入：“") + HeaderFields().at(box) + QStringLiteral("”！")};
    };
    if (first < 0) return gap(1);
    // Box 1 can never be the gap here because the kind has already matched a list. So this loop
    // can only stop at box 0, 2 or 3.
    for (int i = first; i <= 3; ++i)
        if (trimmed(i).isEmpty()) return gap(i);
    return std::nullopt;
}

QVariantMap NewLineHeader(const QStringList& boxes) {
    QVariantMap header;
    // The loop stops at the shorter of the two lists, so extra boxes are ignored and missing boxes
    // get no key.
    for (int box = 0; box < HeaderFields().size() && box < boxes.size(); ++box)
        header.insert(HeaderFields().at(box), vb::BlankIfEmpty(boxes[box]));
    return header;
}

namespace {

// Any existing row for this field counts, whatever source it names, and nothing is written in that
// case. The values are bound, and only the checked table name is put into the SQL text.
bool ensureSource(db::Database& db, const QString& field, const QString& table, const QString& column) {
    const QString registry = db.checkedTable(dialogs::RegistryTable);
    if (!db.rows(QStringLiteral("SELECT 1 FROM %1 WHERE 表名 = ? AND 字段名 = ? LIMIT 1").arg(registry),
                 {LineTable, field})
             .empty())
        return false;
    db.exec(
        QStringLiteral("INSERT INTO %1 (表名, 字段名, 调入表, 调入字段) VALUES (?, ?, ?, ?)").arg(registry),
        {LineTable, field, table, column});
    return true;
}

} // namespace

// Each of the three line fields is sourced from the same-named catalogue column. Whether a row was
// added is not reported.
void EnsureProductSources(db::Database& db) {
    for (const QString& f : {QStringLiteral("产品名称"), QStringLiteral("规格型号"), QStringLiteral("单位")})
        ensureSource(db, f, core::tables::Products, f);
}

DefaultSource HeaderDefaultSource(int box) {
    switch (box) {
    case 0:
        return {core::tables::Partners, core::columns::PartnerName};
    case 2:
        return {core::tables::Staff, core::columns::PersonName};
    // Every box other than 0 and 2 falls to the warehouse source, box 7 included.
    default:
        return {core::tables::Warehouses, core::columns::WarehouseName};
    }
}

bool EnsureHeaderSource(db::Database& db, int box) {
    const DefaultSource d = HeaderDefaultSource(box);
    // `box` must be within 0..7 for HeaderFields().at.
    return ensureSource(db, HeaderFields().at(box), d.table, d.field);
}

} // namespace stockin
