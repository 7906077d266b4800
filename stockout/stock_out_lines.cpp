#include "stockout/stock_out_lines.h"

#include "dialogs/input_source.h"
#include "core/session.h"
#include "platform/db/db_error.h"
#include "platform/vb/vb.h"

namespace stockout {
namespace {

struct KindRow {
    const char16_t* docType;
    const char16_t* category;
    const char16_t* title;
    bool cashBox;
};

const KindRow Kinds[] = {
    {u"销售出库单", u"销售出库", u"销售出库单", true},
    {u"领料出库单", u"领料出库", u"领料出库单", false},
    {u"盘点损失", u"盘点损失", u"盘点损失", false},
    {u"其他方式出库单", u"其他方式出库", u"其他方式出库单", false},
};

const QString MaterialReturn = QStringLiteral("退料");
const QString SalesReturn = QStringLiteral("销售退回");

} // namespace

Layout ReadLayout(db::Database& db, const QString& table) {
    if (table != IssueTable && table != SalesTable) throw db::DbError(db::NoSuchObject, table);
    return {db.storedTableName(table), db.columnNames(table)};
}

bool IsRequisitionTable(const QString& companyKind, const QString& table) {
    return vb::Trim(companyKind) == core::IndustrialKind && vb::Trim(table) == IssueTable;
}

std::optional<StockOutKind> KindOf(const QString& docTypeName, const QString& companyKind,
                                   const QString& table) {
    if (docTypeName == QStringLiteral("退料单")) {
        if (IsRequisitionTable(companyKind, table)) return StockOutKind{MaterialReturn, QStringLiteral("退料单"), false};
        return StockOutKind{SalesReturn, QStringLiteral("退货单"), false};
    }
    for (const KindRow& k : Kinds)
        if (docTypeName == QString::fromUtf16(k.docType))
            return StockOutKind{QString::fromUtf16(k.category), QString::fromUtf16(k.title), k.cashBox};
    return std::nullopt;
}

std::optional<QString> TitleOfCategory(const QString& category, const QString& companyKind,
                                       const QString& table) {
    const QString c = vb::Trim(category);
    if (c == MaterialReturn)
        return IsRequisitionTable(companyKind, table) ? QStringLiteral("退料单") : QStringLiteral("退货单");
    if (c == SalesReturn) return QStringLiteral("退货单");
    for (const KindRow& k : Kinds)
        if (c == QString::fromUtf16(k.category)) return QString::fromUtf16(k.title);
    return std::nullopt;
}

bool IsReturnCategory(const QString& category) {
    return category == MaterialReturn || category == SalesReturn;
}

bool IsReturnTitle(const QString& title) {
    const QString t = vb::Trim(title);
    return t == QStringLiteral("退货单") || t == QStringLiteral("退料单");
}

core::NewDocNumber NumberNewStockOut(db::Database& db, const Layout& l, const QDate& workDate) {
    return core::NumberNewDocument(db, l.table, l.numberField(), workDate, QStringLiteral("出库单"));
}

QStringList StockOutNumberList(db::Database& db, const Layout& l, const QDate& workDate) {
    // "Not after the working month" compared as text, through the number's index.
    const QString bound = workDate.addMonths(1).toString(QStringLiteral("yyyyMM"));
    const QString col = db.checkedColumn(l.table, l.numberField());
    return db.column(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 < ? ORDER BY %1")
                         .arg(col, db.checkedTable(l.table)),
                     {bound});
}

NumberCondition LinesOfNumber(const Layout& l, const QString& number) {
    // Equal after trimming: the number followed by blanks sorts between n and n + "!", one with
    // leading blanks before "0"; both ranges come from the index, the trim decides.
    const QString n = vb::Trim(number);
    const QString col = db::Database::quote(l.numberField());
    return {QStringLiteral("rowid IN (SELECT rowid FROM %1 WHERE ((%2 >= ? AND %2 < ?) OR %2 < '0') AND "
                           "Trim(%2) = ?)")
                .arg(db::Database::quote(l.table), col),
            {n, n + u'!', n}};
}

bool NumberExists(db::Database& db, const Layout& l, const QString& number) {
    const NumberCondition c = LinesOfNumber(l, number);
    return !db.rows(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(db.checkedTable(l.table), c.where),
                    c.params)
                .empty();
}

QString NumberLengthRefusal(const QString& number) {
    const QString n = vb::Trim(number);
    if (n.isEmpty() || n.size() == 10) return {};
    return QStringLiteral("请正确输入出库单号!十位长度");
}

bool IsHeaderField(const Layout& l, const QString& field) {
    static const QList<int> positions{NumberPos, PartyPos, WarehousePos, PersonPos, KindPos, 19, 20, 21, 22, 23};
    for (int p : positions)
        if (l.field(p) == field) return true;
    return false;
}

int WriteHeaderField(db::Database& db, const Layout& l, const QString& field, const QString& value,
                     const QString& number) {
    if (!IsHeaderField(l, field)) throw db::DbError(db::NoSuchObject, field);
    return db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                       .arg(db.checkedTable(l.table), db.checkedColumn(l.table, field),
                            db.checkedColumn(l.table, l.numberField())),
                   {value, number});
}

int WriteDocumentDate(db::Database& db, const Layout& l, const QDate& date, const QString& number) {
    return db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                       .arg(db.checkedTable(l.table), db.checkedColumn(l.table, l.dateField()),
                            db.checkedColumn(l.table, l.numberField())),
                   {date, number});
}

int WriteLineText(db::Database& db, const Layout& l, qint64 rowId, const QString& field, const QString& text) {
    static const QStringList free{QStringLiteral("特殊说明"), QStringLiteral("备注"), QStringLiteral("始发站"),
                                  QStringLiteral("到达站"), QStringLiteral("收货人"), QStringLiteral("托运商")};
    if (!free.contains(field)) throw db::DbError(db::NoSuchObject, field);
    return db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                       .arg(db.checkedTable(l.table), db.checkedColumn(l.table, field)),
                   {vb::BlankIfEmpty(text), rowId});
}

int AddLine(db::Database& db, const Layout& l, const QVariantMap& header, const QDate& date) {
    QStringList names, marks;
    QVariantList values;
    for (const db::ColumnDef& c : db.columns(l.table)) {
        QVariant v;
        switch (c.type) {
        case db::FieldType::Double:
        case db::FieldType::Long:
            v = 0.0;
            break;
        case db::FieldType::Date:
            v = date;
            break;
        default:
            v = QStringLiteral(" ");
        }
        if (header.contains(c.name)) v = header.value(c.name);
        names << db::Database::quote(c.name);
        marks << QStringLiteral("?");
        values << v;
    }
    return db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(db.checkedTable(l.table), names.join(u','), marks.join(u',')),
                   values);
}

bool HasWaitingLine(db::Database& db, const Layout& l, const QString& number) {
    return !db.rows(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND 产品名称 = ' ' LIMIT 1")
                        .arg(db.checkedTable(l.table), db.checkedColumn(l.table, l.numberField())),
                    {number})
                .empty();
}

QList<int> RequiredBoxes(const QString& category, const QString& companyKind) {
    const QString c = vb::Trim(category);
    const int first = (c == QStringLiteral("领料出库") || c == QStringLiteral("销售出库")) ? 0 : 1;
    const int last = vb::Trim(companyKind) == core::IndustrialKind ? 2 : 3;
    QList<int> boxes;
    for (int i = first; i <= last; ++i)
        boxes << i;
    return boxes;
}

std::optional<double> DocumentTotal(db::Database& db, const Layout& l, const QString& number) {
    const QVariant sum = db.scalar(QStringLiteral("SELECT sum(总价) FROM %1 WHERE %2 = ?")
                                       .arg(db.checkedTable(l.table), db.checkedColumn(l.table, l.numberField())),
                                   {vb::Trim(number)});
    if (sum.isNull()) return std::nullopt;
    return sum.toDouble();
}

int DeleteBlankLines(db::Database& db, const Layout& l) {
    return db.exec(QStringLiteral("DELETE FROM %1 WHERE 产品名称 = ' ' AND 规格型号 = ' ' AND 单位 = ' '")
                       .arg(db.checkedTable(l.table)));
}

std::optional<DamagedLine> FindDamagedLine(db::Database& db, const Layout& l) {
    const auto rows = db.rows(QStringLiteral("SELECT %1, 产品名称 FROM %2 WHERE 一级类型 = ' ' LIMIT 1")
                                  .arg(db.checkedColumn(l.table, l.numberField()), db.checkedTable(l.table)));
    if (rows.empty()) return std::nullopt;
    return DamagedLine{vb::Trim(rows.front().value(0).toString()), vb::Trim(rows.front().value(1).toString())};
}

DefaultSource HeaderDefaultSource(int box, const QString& field) {
    switch (box) {
    case 0:
        if (field == QStringLiteral("领料人员")) return {QStringLiteral("人事库"), QStringLiteral("姓名")};
        return {QStringLiteral("客户资料"), QStringLiteral("单位名称")};
    case 3:
        if (field == QStringLiteral("所属项目")) return {QStringLiteral("项目名称"), QStringLiteral("项目名称")};
        return {QStringLiteral("人事库"), QStringLiteral("姓名")};
    default:
        return {QStringLiteral("托运商"), QStringLiteral("单位名称")};
    }
}

bool EnsureHeaderSource(db::Database& db, const QString& table, int box, const QString& field) {
    const QString registry = db.checkedTable(core::RegistryTable);
    if (!db.rows(QStringLiteral("SELECT 1 FROM %1 WHERE 表名 = ? AND 字段名 = ? LIMIT 1").arg(registry),
                 {table, field})
             .empty())
        return false;
    const DefaultSource d = HeaderDefaultSource(box, field);
    db.exec(QStringLiteral("INSERT INTO %1 (表名, 字段名, 调入表, 调入字段) VALUES (?, ?, ?, ?)").arg(registry),
            {table, field, d.table, d.field});
    return true;
}

} // namespace stockout
