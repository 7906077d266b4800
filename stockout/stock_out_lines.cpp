/*
 * Turns the two stock-out tables and the company kind into the document's decisions. ReadLayout
 * names the fields by their shared positions. KindOf and TitleOfCategory map document names and
 * 出库类别 to titles through the four-entry kind table and the two return categories. The other
 * helpers check a number, list the required header boxes and fill the pick-source registry. All
 * are plain functions, and only ReadLayout, NumberNewStockOut and EnsureHeaderSource touch the
 * database.
 */
#include "stockout/stock_out_lines.h"

#include "core/session.h"
#include "dialogs/input_source.h"
#include "documents/document_kinds.h"
#include "platform/db/db_error.h"
#include "platform/vb/vb.h"

namespace stockout {
namespace {

// Built once on first use and shared by KindOf and TitleOfCategory; the two returns are not in it
// and are handled through the constants below.
const documents::KindTable& kinds() {
    static const documents::KindTable k{
        {QStringLiteral("销售出库单"), QStringLiteral("销售出库单"), QStringLiteral("销售出库"), true},
        {QStringLiteral("领料出库单"), QStringLiteral("领料出库单"), QStringLiteral("领料出库"), false},
        {QStringLiteral("盘点损失"), QStringLiteral("盘点损失"), QStringLiteral("盘点损失"), false},
        {QStringLiteral("其他方式出库单"), QStringLiteral("其他方式出库单"), QStringLiteral("其他方式出库"),
         false},
    };
    return k;
}

const QString MaterialReturn = QStringLiteral("退料");
const QString SalesReturn = QStringLiteral("销售退回");

} // namespace

Layout ReadLayout(db::Database& db, const QString& table) {
    // Checked before any query, so a third table never reaches storedTableName.
    if (table != IssueTable && table != SalesTable) throw db::DbError(db::NoSuchObject, table);
    Layout l;
    l.table = db.storedTableName(table);
    l.fields = db.columnNames(table);
    l.number = l.field(NumberPos);
    l.party = l.field(PartyPos);
    l.date = l.field(DatePos);
    l.warehouse = l.field(WarehousePos);
    l.person = l.field(PersonPos);
    l.kind = l.field(KindPos);
    // field() reads through QStringList::value, so a position past the end of the layout gives an
    // empty name rather than failing.
    for (int p : {NumberPos, PartyPos, WarehousePos, PersonPos, KindPos, 19, 20, 21, 22, 23})
        l.header << l.field(p);
    l.freeText = {QStringLiteral("特殊说明"), QStringLiteral("备注"),   QStringLiteral("始发站"),
                  QStringLiteral("到达站"),   QStringLiteral("收货人"), QStringLiteral("托运商")};
    // Only the sales layout carries 门店编号, so in the requisition layout storeNumber stays empty.
    if (l.hasStoreNumber()) l.storeNumber = StoreNumberField;
    // Positions 0 to 6 are hidden, and of the rest all but spec, unit, total and date get buttons:
    // 25 sales fields give 7 hidden and 14 buttons, and 24 requisition fields give 13 buttons.
    for (int c = 0; c < l.fields.size(); ++c) {
        if (c <= PartyPos)
            l.hidden << l.fields[c];
        else if (c != SpecPos && c != UnitPos && c != TotalPos && c != DatePos)
            l.buttons << l.fields[c];
    }
    return l;
}

bool IsRequisitionTable(const QString& companyKind, const QString& table) {
    return vb::Trim(companyKind) == core::IndustrialKind && vb::Trim(table) == IssueTable;
}

std::optional<StockOutKind> KindOf(const QString& docTypeName, const QString& companyKind,
                                   const QString& table) {
    // 退料单 is not in the kind table: on an industrial company's 发出存货 it becomes a material return,
    // and anywhere else a sales return titled 退货单; neither shows the cash box.
    if (docTypeName == QStringLiteral("退料单")) {
        if (IsRequisitionTable(companyKind, table))
            return StockOutKind{MaterialReturn, QStringLiteral("退料单"), false};
        return StockOutKind{SalesReturn, QStringLiteral("退货单"), false};
    }
    if (const auto k = documents::KindNamed(kinds(), docTypeName))
        return StockOutKind{k->category, k->title, k->cashBox};
    return std::nullopt;
}

std::optional<QString> TitleOfCategory(const QString& category, const QString& companyKind,
                                       const QString& table) {
    const QString c = vb::Trim(category);
    // Both return categories resolve before the kind table; 退料 outside the requisition table still
    // gets the title 退货单.
    if (c == MaterialReturn)
        return IsRequisitionTable(companyKind, table) ? QStringLiteral("退料单") : QStringLiteral("退货单");
    if (c == SalesReturn) return QStringLiteral("退货单");
    return documents::TitleOfKind(kinds(), c);
}

bool IsReturnCategory(const QString& category) {
    return category == MaterialReturn || category == SalesReturn;
}

bool IsReturnTitle(const QString& title) {
    const QString t = vb::Trim(title);
    return t == QStringLiteral("退货单") || t == QStringLiteral("退料单");
}

company::NewDocNumber NumberNewStockOut(db::Database& db, const Layout& l, const QDate& workDate) {
    return company::NumberNewDocument(db, l.table, l.numberField(), workDate, QStringLiteral("出库单"));
}

// An empty result means accepted: a blank entry passes, and so does any ten-character one, digits
// or not; " 12345 " trims to five characters and is refused.
QString NumberLengthRefusal(const QString& number) {
    const QString n = vb::Trim(number);
    if (n.isEmpty() || n.size() == 10) return {};
    return QStringLiteral("请正确输入出库单号!十位长度");
}

QList<int> RequiredBoxes(const QString& category, const QString& companyKind) {
    const QString c = vb::Trim(category);
    // first is at most 1 and last at least 2, so the list is never empty: 销售出库 at an industrial
    // company gives 0, 1, 2, and 盘点损失 elsewhere gives 1, 2, 3.
    const int first = (c == QStringLiteral("领料出库") || c == QStringLiteral("销售出库")) ? 0 : 1;
    const int last = vb::Trim(companyKind) == core::IndustrialKind ? 2 : 3;
    QList<int> boxes;
    for (int i = first; i <= last; ++i)
        boxes << i;
    return boxes;
}

DefaultSource HeaderDefaultSource(int box, const QString& field) {
    switch (box) {
    case 0:
        if (field == QStringLiteral("领料人员")) return {core::tables::Staff, core::columns::PersonName};
        return {core::tables::Partners, core::columns::PartnerName};
    case 3:
        if (field == QStringLiteral("所属项目")) return {core::tables::Projects, core::columns::ProjectName};
        return {core::tables::Staff, core::columns::PersonName};
    default:
        return {core::tables::Shippers, core::columns::PartnerName};
    }
}

bool EnsureHeaderSource(db::Database& db, const QString& table, int box, const QString& field) {
    const QString registry = db.checkedTable(dialogs::RegistryTable);
    // Any registry row already there for this table and field, whatever its source, leaves the
    // registry untouched.
    if (!db.rows(QStringLiteral("SELECT 1 FROM %1 WHERE 表名 = ? AND 字段名 = ? LIMIT 1").arg(registry),
                 {table, field})
             .empty())
        return false;
    const DefaultSource d = HeaderDefaultSource(box, field);
    db.exec(
        QStringLiteral("INSERT INTO %1 (表名, 字段名, 调入表, 调入字段) VALUES (?, ?, ?, ?)").arg(registry),
        {table, field, d.table, d.field});
    return true;
}

} // namespace stockout
