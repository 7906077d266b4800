#include "stockin/stock_in_lines.h"

#include "dialogs/input_source.h"
#include "platform/vb/vb.h"

namespace stockin {
namespace {

struct KindRow {
    const char16_t* docType;
    const char16_t* title;
    const char16_t* category;
    bool cashBox;
};

// The kinds a document can be opened as, with the title, the 入库类别 of its lines and the cash box.
const KindRow Kinds[] = {
    {u"采购入库单", u"采购入库单", u"采购入库", true},
    {u"退料入库单", u"退料入库单", u"退料入库", false},
    {u"建帐期初数", u"建帐期初数", u"建帐期初数", false},
    {u"盘点盈余入库单", u"盘点盈余入库单", u"盘点盈余入库", false},
    {u"半成品入库单", u"半成品入库单", u"半成品入库", false},
    {u"其他方式入库单", u"其他方式入库单", u"其他方式入库", false},
    {u"采购退货单", u"采购退货单", u"采购退货", true},
};

} // namespace

std::optional<StockInKind> KindOf(const QString& docTypeName) {
    if (docTypeName.isEmpty()) return StockInKind{QStringLiteral("入库单"), QString(), false};
    for (const KindRow& k : Kinds)
        if (docTypeName == QString::fromUtf16(k.docType))
            return StockInKind{QString::fromUtf16(k.title), QString::fromUtf16(k.category), k.cashBox};
    return std::nullopt;
}

std::optional<QString> TitleOfCategory(const QString& category) {
    const QString c = vb::Trim(category);
    for (const KindRow& k : Kinds)
        if (c == QString::fromUtf16(k.category)) return QString::fromUtf16(k.title);
    return std::nullopt;
}

bool CashBoxShown(const QString& category) {
    return category == QStringLiteral("采购入库") || category == ReturnCategory;
}

const QStringList& HeaderFields() {
    static const QStringList f{QStringLiteral("供货单位"), QStringLiteral("入库类别"),
                               QStringLiteral("经办人员"), QStringLiteral("进货单号"),
                               QStringLiteral("发票号码"), QStringLiteral("存放地点"),
                               QStringLiteral("特殊说明"), QStringLiteral("仓库名称")};
    return f;
}

core::NewDocNumber NumberNewStockIn(db::Database& db, const QDate& workDate) {
    return core::NumberNewDocument(db, LineTable, NumberColumn, workDate, QStringLiteral("入库单"));
}

QStringList StockInNumberList(db::Database& db, const QDate& workDate) {
    // As for the last number: "not after the working month" compared as text, through the index.
    const QString bound = workDate.addMonths(1).toString(QStringLiteral("yyyyMM"));
    return db.column(QStringLiteral("SELECT DISTINCT 进货单号 FROM 进货数据 WHERE 进货单号 < ? "
                                    "ORDER BY 进货单号"),
                     {bound});
}

NumberCondition LinesOfNumber(const QString& number) {
    // Equal after trimming: the number itself followed by blanks sorts between n and n + "!", a number
    // with leading blanks before "0"; both ranges come from the index, the trim decides.
    const QString n = vb::Trim(number);
    // Kept in a subquery of rowids so that an outer ORDER BY rowid does not turn it into a table walk.
    return {QStringLiteral("rowid IN (SELECT rowid FROM 进货数据 WHERE ((进货单号 >= ? AND 进货单号 < ?) OR "
                           "进货单号 < '0') AND Trim(进货单号) = ?)"),
            {n, n + u'!', n}};
}

QString NumberLengthRefusal(const QString& number) {
    const QString n = vb::Trim(number);
    if (n.isEmpty() || n.size() == 10) return {};
    return QStringLiteral("请正确输入进货单号!十位长度");
}

int WriteHeaderField(db::Database& db, const QString& field, const QString& value, const QString& number) {
    if (!HeaderFields().contains(field)) throw db::DbError(db::NoSuchObject, field);
    return db.exec(QStringLiteral("UPDATE 进货数据 SET %1 = ? WHERE 进货单号 = ?")
                       .arg(db.checkedColumn(LineTable, field)),
                   {value, number});
}

std::optional<HeaderGap> MissingHeaderValue(const QStringList& boxes) {
    auto trimmed = [&](int i) { return i < boxes.size() ? vb::Trim(boxes[i]) : QString(); };
    if (trimmed(7).isEmpty()) return HeaderGap{7, QStringLiteral("请正确输入“仓库名称”！")};
    static const QStringList supplierKinds{QStringLiteral("采购入库"), QStringLiteral("退料入库"),
                                           ReturnCategory};
    static const QStringList otherKinds{QStringLiteral("建帐期初数"), QStringLiteral("盘点盈余入库"),
                                        QStringLiteral("半成品入库"), QStringLiteral("其他方式入库")};
    const QString kind = trimmed(1);
    const int first = supplierKinds.contains(kind) ? 0 : otherKinds.contains(kind) ? 1 : -1;
    auto gap = [](int box) {
        return HeaderGap{box,
                         QStringLiteral("请正确输入：“") + HeaderFields().at(box) + QStringLiteral("”！")};
    };
    if (first < 0) return gap(1);
    for (int i = first; i <= 3; ++i)
        if (trimmed(i).isEmpty()) return gap(i);
    return std::nullopt;
}

bool HasBlankProductLine(db::Database& db, const QString& number) {
    const NumberCondition c = LinesOfNumber(number);
    return db.scalar(QStringLiteral("SELECT count(*) FROM 进货数据 WHERE %1 AND 产品名称 = ' '").arg(c.where),
                     c.params)
               .toInt() > 0;
}

qint64 AddDocumentLine(db::Database& db, const QStringList& boxes, const QDate& date) {
    QStringList names, marks;
    QVariantList values;
    for (const db::ColumnDef& c : db.columns(LineTable)) {
        QVariant v;
        switch (c.type) {
        case db::FieldType::Double:
            v = 0.0;
            break;
        case db::FieldType::Date:
            v = date;
            break;
        case db::FieldType::Text:
        case db::FieldType::Memo:
            v = QStringLiteral(" ");
            break;
        default:
            continue;
        }
        const int box = HeaderFields().indexOf(c.name);
        if (box >= 0 && box < boxes.size()) v = vb::BlankIfEmpty(boxes[box]);
        names << db::Database::quote(c.name);
        marks << QStringLiteral("?");
        values << v;
    }
    db.exec(QStringLiteral("INSERT INTO 进货数据 (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')),
            values);
    return db.lastInsertRowId();
}

db::BoundSql LinesStatement(const QString& number) {
    const NumberCondition c = LinesOfNumber(number);
    return {QStringLiteral("SELECT * FROM 进货数据 WHERE %1 ORDER BY rowid").arg(c.where), c.params};
}

std::optional<QString> PreviousNumber(const QStringList& list, const QString& shown) {
    const QString n = vb::Trim(shown);
    std::optional<QString> best;
    for (const QString& entry : list) {
        const QString e = vb::Trim(entry);
        if (e < n && (!best || e > *best)) best = e;
    }
    return best;
}

int WriteDocumentDate(db::Database& db, const QDate& date, const QString& number) {
    return db.exec(QStringLiteral("UPDATE 进货数据 SET 进货日期 = ? WHERE 进货单号 = ?"), {date, number});
}

int WriteLineText(db::Database& db, qint64 rowId, const QString& field, const QString& text) {
    static const QStringList free{QStringLiteral("存放地点"), QStringLiteral("发票号码"),
                                  QStringLiteral("特殊说明"), QStringLiteral("备注")};
    if (!free.contains(field)) throw db::DbError(db::NoSuchObject, field);
    return db.exec(
        QStringLiteral("UPDATE 进货数据 SET %1 = ? WHERE rowid = ?").arg(db.checkedColumn(LineTable, field)),
        {vb::BlankIfEmpty(text), rowId});
}

std::optional<double> DocumentTotal(db::Database& db, const QString& number) {
    const QVariant sum =
        db.scalar(QStringLiteral("SELECT sum(总价) FROM 进货数据 WHERE 进货单号 = ?"), {vb::Trim(number)});
    if (sum.isNull()) return std::nullopt;
    return sum.toDouble();
}

QString PlainNumber(double value) {
    return QString::number(value, 'g', 15);
}

std::optional<ProductStatus> ReadProductStatus(db::Database& db, const core::ProductKey& key) {
    const auto rows = db.rows(QStringLiteral("SELECT 数量, 最低库存量 FROM 产品明细 WHERE ") +
                                  core::ProductKey::condition() + QStringLiteral(" LIMIT 1"),
                              key.values());
    if (rows.empty()) return std::nullopt;
    return ProductStatus{rows.front().value(0).toDouble(), rows.front().value(1).toDouble()};
}

int DeleteBlankLines(db::Database& db) {
    return db.exec(
        QStringLiteral("DELETE FROM 进货数据 WHERE 产品名称 = ' ' AND 规格型号 = ' ' AND 单位 = ' '"));
}

bool HasDamagedLine(db::Database& db) {
    return !db.rows(QStringLiteral("SELECT 1 FROM 进货数据 WHERE 一级类型 = ' ' LIMIT 1")).empty();
}

namespace {

bool ensureSource(db::Database& db, const QString& field, const QString& table, const QString& column) {
    const QString registry = db.checkedTable(core::RegistryTable);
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

void EnsureProductSources(db::Database& db) {
    for (const QString& f : {QStringLiteral("产品名称"), QStringLiteral("规格型号"), QStringLiteral("单位")})
        ensureSource(db, f, QStringLiteral("产品明细"), f);
}

DefaultSource HeaderDefaultSource(int box) {
    switch (box) {
    case 0:
        return {QStringLiteral("客户资料"), QStringLiteral("单位名称")};
    case 2:
        return {QStringLiteral("人事库"), QStringLiteral("姓名")};
    default:
        return {QStringLiteral("仓库档案"), QStringLiteral("仓库名称")};
    }
}

bool EnsureHeaderSource(db::Database& db, int box) {
    const DefaultSource d = HeaderDefaultSource(box);
    return ensureSource(db, HeaderFields().at(box), d.table, d.field);
}

} // namespace stockin
