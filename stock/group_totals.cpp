/*
 * Totals a table's rows by group columns into a scratch table of the connection, and builds the
 * sales profit table from such a summary. `buildGroupTotals` checks the pattern, the table and
 * every column name, then creates and fills the summary in one transaction. `monthlySummary`,
 * `kindCondition` and `joinConditions` compose the conditions. `checkProfitSource` is meant to
 * pass before `buildProfitTable` joins the summary to the products table. `scratchRecordSource`
 * and `exportStatement` give the statements the windows show and export.
 */
#include "stock/group_totals.h"

#include "core/schema_names.h"
#include "platform/db/db_error.h"
#include "platform/vb/vb.h"

#include <QDate>

namespace stock {
namespace {

// Compared with the stored column names exactly (case-sensitive) in `buildGroupTotals`.
const QString Quantity = QStringLiteral("数量");
const QString Price = QStringLiteral("单价");
const QString Total = QStringLiteral("总价");
// A source table whose stored name starts with this is user-built, and its 单价 is summed instead of
// averaged.
const QString UserTablePrefix = QStringLiteral("用户自建");
// Beyond this span of row ids per line of the month, reading the span costs more than a page read per line.
constexpr qint64 RowSpanPerLine = 8;

// A negative place count marks the pattern as unusable; the throw comes before any table is read
// or written.
void requirePattern(const QString& pattern) {
    if (vb::PatternPlaces(pattern) < 0)
        throw db::DbError(db::NoSuchObject, QStringLiteral("小数位数的格式不正确：%1").arg(pattern));
}

// The column's name as the table holds it, or empty.
QString storedColumn(const db::ColumnList& columns, const QString& name) {
    // The wanted name is trimmed and compared ignoring case, so " 数量" finds 数量; the first match
    // wins and its stored spelling is returned.
    for (const auto& c : columns)
        if (c.name.compare(vb::Trim(name), Qt::CaseInsensitive) == 0) return c.name;
    return {};
}

QStringList checkedColumns(const db::ColumnList& columns, const QStringList& names, const QString& table) {
    QStringList out;
    for (const QString& n : names) {
        const QString s = storedColumn(columns, n);
        // Stops at the first unknown name; the names found keep the order given.
        if (s.isEmpty())
            throw db::DbError(db::NoSuchObject, QStringLiteral("数据表“%1”中没有此字段：%2").arg(table, n));
        out << s;
    }
    return out;
}

db::ColumnList scratchColumns(db::Database& db, const QString& name) {
    // PRAGMA table_info finds the temp table first, as every statement of this connection does.
    return db.columns(name);
}

} // namespace

void applyProductSumPreset(SumSpec& spec) {
    spec.groupFields = {QStringLiteral("产品名称"), QStringLiteral("规格型号"), QStringLiteral("单位")};
    spec.valueFields = {Quantity, Price, Total};
}

QString summaryTableName(const QString& table) {
    // " A " becomes "A汇总表".
    return vb::Trim(table) + QStringLiteral("汇总表");
}

QString scratchTable(const QString& name) {
    return QStringLiteral("temp.") + db::Database::quote(name);
}

bool hasScratchTable(db::Database& db, const QString& name) {
    // Matches the name ignoring case, as SQLite does for table names.
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE type='table' AND name=? "
                                    "COLLATE NOCASE"),
                     {name})
               .toInt() > 0;
}

void dropScratchTable(db::Database& db, const QString& name) {
    // IF EXISTS makes dropping an absent table no error, and the temp. prefix keeps the drop off
    // the main schema.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + scratchTable(name));
}

GroupableColumns groupableColumns(db::Database& db, const QString& table) {
    GroupableColumns g;
    // An unknown stored name falls back to the name as given; columns that are neither Text nor
    // Double are offered in neither list.
    for (const auto& c :
         db.columns(db.storedTableName(table).isEmpty() ? table : db.storedTableName(table))) {
        if (c.type == db::FieldType::Text)
            g.textColumns << c.name;
        else if (c.type == db::FieldType::Double)
            g.valueColumns << c.name;
    }
    return g;
}

BuildResult buildGroupTotals(db::Database& db, const SumSpec& spec, const QString& pattern) {
    // The pattern is checked first, so a bad one throws before any lookup.
    requirePattern(pattern);
    const QString source = db.storedTableName(vb::Trim(spec.table));
    if (source.isEmpty())
        throw db::DbError(db::NoSuchObject, QStringLiteral("没有此数据表：%1").arg(spec.table));
    const db::ColumnList columns = db.columns(source);
    const QStringList groups = checkedColumns(columns, spec.groupFields, source);
    const QStringList values = checkedColumns(columns, spec.valueFields, source);
    // The value names are checked before this, so an unknown value column is reported ahead of an
    // empty group list; an empty value list is allowed.
    if (groups.isEmpty()) throw db::DbError(db::NoSuchObject, NoGroupChosenText);

    BuildResult r;
    r.summaryTable = summaryTableName(source);
    const bool userTable = source.startsWith(UserTablePrefix);
    // Looked up in the source whether or not they were chosen as values.
    const QString quantity = storedColumn(columns, Quantity);
    const QString total = storedColumn(columns, Total);

    QStringList defs, names, groupList, selectList;
    // Every group column is declared Text and every value column Double, whatever its type in the
    // source.
    for (const QString& g : groups) {
        defs << db::Database::quote(g) + QLatin1Char(' ') + db::declaredType(db::FieldType::Text);
        groupList << db::Database::quote(g);
    }
    selectList = groupList;
    QVariantList params;
    for (const QString& v : values) {
        defs << db::Database::quote(v) + QLatin1Char(' ') + db::declaredType(db::FieldType::Double);
        const QString sum = QStringLiteral("SUM(%1)").arg(db::Database::quote(v));
        // The weighted average is used only for 单价 of a table of the books that has both 数量 and
        // 总价, chosen or not. Rows (2, 10) and (3, 20) of (数量, 总价) give 30 / 5 = 6, formatted by
        // the pattern. Books tables lacking either column fall back to a plain sum without setting
        // the note.
        if (v == Price && !userTable && !quantity.isEmpty() && !total.isEmpty()) {
            // The weighted average of the group; no average exists where the quantities add up to 0.
            const QString q = QStringLiteral("SUM(%1)").arg(db::Database::quote(quantity));
            const QString t = QStringLiteral("SUM(%1)").arg(db::Database::quote(total));
            selectList << QStringLiteral(
                              "CASE WHEN %1=0 OR %1 IS NULL THEN 0 ELSE CDbl(Format(%2/%1, ?)) END")
                              .arg(q, t);
            // The pattern's placeholder sits in the select list, ahead of the WHERE, so its value
            // goes before the condition's values.
            params << pattern;
        } else {
            if (v == Price && userTable) r.userPriceSummed = true;
            selectList << sum;
        }
    }
    // The insert's column list follows the same order as `defs` and `selectList`.
    names = groupList;
    for (const QString& v : values)
        names << db::Database::quote(v);

    const QString summary = scratchTable(r.summaryTable);
    // The drop, create, fill and count all run inside this transaction and are committed together
    // at the end.
    db::Transaction t(db);
    dropScratchTable(db, r.summaryTable);
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)")
                .arg(db::Database::quote(r.summaryTable), defs.join(u',')));
    QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM main.%4")
                      .arg(summary, names.join(u','), selectList.join(u','), db::Database::quote(source));
    // The condition's text is added as given; its values follow the pattern at the end of
    // `params`.
    if (!spec.condition.isEmpty()) sql += QStringLiteral(" WHERE ") + spec.condition.sql;
    sql += QStringLiteral(" GROUP BY ") + groupList.join(u',');
    params += spec.condition.params;
    db.exec(sql, params);
    r.groups = db.scalar(QStringLiteral("SELECT count(*) FROM ") + summary).toInt();
    t.commit();
    // With no groups there are no summed prices, so no note is shown.
    if (r.groups == 0) r.userPriceSummed = false;
    return r;
}

db::BoundSql scratchRecordSource(db::Database& db, const QString& scratch, const QString& sortColumn,
                                 bool ascending) {
    // Unsorted, the bare scratch name is the record source; `exportStatement` turns it into a
    // SELECT.
    if (sortColumn.isEmpty()) return {scratch, {}};
    // The sort name is looked up in the scratch table's columns and used in its stored spelling.
    const QString column = storedColumn(scratchColumns(db, scratch), sortColumn);
    if (column.isEmpty())
        throw db::DbError(db::NoSuchObject,
                          QStringLiteral("数据表“%1”中没有此字段：%2").arg(scratch, sortColumn));
    return {QStringLiteral("SELECT * FROM %1 ORDER BY %2 %3")
                .arg(scratchTable(scratch), db::Database::quote(column),
                     ascending ? QStringLiteral("ASC") : QStringLiteral("DESC")),
            {}};
}

db::BoundSql exportStatement(const db::BoundSql& source) {
    // After trimming, a source whose first six letters are "select" in any case is already a
    // statement; anything else is taken as a scratch table's name.
    if (vb::Trim(source.sql).left(6).compare(QStringLiteral("select"), Qt::CaseInsensitive) == 0)
        return source;
    return {QStringLiteral("SELECT * FROM ") + scratchTable(vb::Trim(source.sql)), source.params};
}

namespace {

struct KindFilter {
    QString table;
    QString kindColumn;
    QString first, second;
};

KindFilter kindFilter(MonthlySummary which, bool industrial) {
    switch (which) {
    case MonthlySummary::Purchases:
        return {core::tables::StockInLines, core::columns::StockInKind, QStringLiteral("采购入库"),
                QStringLiteral("采购退货")};
    case MonthlySummary::Requisitions:
        return {core::tables::StockOutLines, core::columns::StockOutKind, QStringLiteral("领料出库"),
                QStringLiteral("退料")};
    case MonthlySummary::Sales:
        break;
    }
    // Sales read the sales lines in the industrial layout and the stock-out lines otherwise; both
    // use the stock-out kind column.
    return {industrial ? core::tables::SalesLines : core::tables::StockOutLines, core::columns::StockOutKind,
            QStringLiteral("销售出库"), QStringLiteral("销售退回")};
}

} // namespace

db::BoundSql kindCondition(db::Database& db, MonthlySummary which, bool industrial, QString* table) {
    const KindFilter k = kindFilter(which, industrial);
    if (table) *table = k.table;
    const QString c = db.checkedColumn(k.table, k.kindColumn);
    // The two kinds are bound as values, so for purchases the condition is "(c=? OR c=?)" with
    // 采购入库 and 采购退货.
    return {QStringLiteral("(%1=? OR %1=?)").arg(c), {k.first, k.second}};
}

SumSpec monthlySummary(db::Database& db, MonthlySummary which, bool industrial, const QDate& workDate) {
    SumSpec s;
    const db::BoundSql kind = kindCondition(db, which, industrial, &s.table);
    // The date column: 进货日期, or the fourteenth column of the stock-out layouts (发货日期 / 领料日期).
    const db::ColumnList columns = db.columns(s.table);
    const QString dateColumn =
        which == MonthlySummary::Purchases ? QStringLiteral("进货日期") : columns.at(13).name;
    // The month runs from its first day up to, not including, the first day of the next;
    // `addMonths` carries December into the next year. The ISO strings compare as text.
    const QDate first(workDate.year(), workDate.month(), 1);
    const QString d = db.checkedColumn(s.table, dateColumn);
    const QVariantList month{first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate)};
    // The date values come first, then the kind values, in the order of the placeholders.
    s.condition.sql = QStringLiteral("%1>=? AND %1<? AND ").arg(d) + kind.sql;
    s.condition.params = month;
    s.condition.params += kind.params;
    // Through the date index the month's lines come in date order, one page read for each line whose
    // neighbours in the file belong to other days (a million lines of one month: 8.9 s where reading the
    // table takes 0.8 s). Lines lying together (their row ids spanning at most RowSpanPerLine times their
    // number, as where documents are entered day by day) are read as that range of row ids, in file order.
    const db::Row span =
        db.rows(QStringLiteral("SELECT count(*), min(rowid), max(rowid) FROM %1 WHERE %2>=? AND %2<?")
                    .arg(db.checkedTable(s.table), d),
                month)
            .front();
    const qint64 lines = span.at(0).toLongLong();
    // The count covers every line of the month of any kind. With 1000 lines and row ids 5000 to
    // 11000, the span is 6000 < 8000 and the range is added; a span of 9000 is not.
    if (lines > 0 && span.at(2).toLongLong() - span.at(1).toLongLong() < RowSpanPerLine * lines) {
        // The range comes first, and its two values go ahead of the rest to keep the placeholder
        // order.
        s.condition.sql = QStringLiteral("rowid BETWEEN ? AND ? AND ") + s.condition.sql;
        s.condition.params = QVariantList{span.at(1), span.at(2)} + s.condition.params;
    }
    applyProductSumPreset(s);
    return s;
}

db::BoundSql joinConditions(const db::BoundSql& user, const db::BoundSql& kind) {
    // With no user condition, the kind filter stands alone; otherwise "a OR b" becomes "(a OR b)
    // AND (kind)", with the user's values first.
    if (user.isEmpty()) return kind;
    db::BoundSql out{QStringLiteral("(") + user.sql + QStringLiteral(") AND (") + kind.sql +
                         QStringLiteral(")"),
                     user.params};
    out.params += kind.params;
    return out;
}

QString missingProfitColumnsText() {
    return QStringLiteral("求销售毛利的报表里必须要有“产品名称”、“规格型号”、“单位”字段！\r\r") +
           QString(12, QLatin1Char(' ')) + QStringLiteral("在分类求和时，请选择该三个字段！");
}

ProfitRefusal checkProfitSource(db::Database& db, const QString& summaryTable) {
    const QString t = vb::Trim(summaryTable);
    // Only the summaries of the sales lines or the stock-out lines qualify, with the trimmed names
    // compared exactly.
    if (t != summaryTableName(core::tables::SalesLines) && t != summaryTableName(core::tables::StockOutLines))
        return ProfitRefusal::NotSalesSummary;
    // A summary that no longer exists is reported as lacking columns.
    if (!hasScratchTable(db, t)) return ProfitRefusal::MissingColumns;
    const db::ColumnList c = scratchColumns(db, t);
    // 总价 is not required here: `buildProfitTable` falls back to 数量 × 单价 without it.
    for (const char* n : {"产品名称", "规格型号", "单位", "数量", "单价"})
        if (storedColumn(c, QString::fromUtf8(n)).isEmpty()) return ProfitRefusal::MissingColumns;
    return ProfitRefusal::None;
}

// Does not check the summary's columns itself; `checkProfitSource` is expected to have returned
// None.
void buildProfitTable(db::Database& db, const QString& summaryTable, const QString& pattern) {
    requirePattern(pattern);
    const QString t = vb::Trim(summaryTable);
    const db::ColumnList c = scratchColumns(db, t);
    const QString s = scratchTable(t);
    // The profit of the quantity sold at its summed value; a summary without 总价 falls back to the
    // average sale price.
    const QString sold =
        storedColumn(c, Total).isEmpty() ? QStringLiteral("S.`数量`*S.`单价`") : QStringLiteral("S.`总价`");
    db::Transaction tr(db);
    dropScratchTable(db, ProfitTable);
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 (`产品名称` %2, `规格型号` %2, `单位` %2, `销售量` %3, "
                           "`平均售价` %3, `平均进货价` %3, `销售毛利` %3)")
                .arg(db::Database::quote(ProfitTable), db::declaredType(db::FieldType::Text),
                     db::declaredType(db::FieldType::Double)));
    // The inner join leaves out products with no row in the products table. With 数量 5, 总价 30 and a
    // products 单价 of 4, 销售毛利 is 30 − 20 = 10, rounded by the pattern bound to the one placeholder.
    db.exec(QStringLiteral("INSERT INTO %1 SELECT S.`产品名称`, S.`规格型号`, S.`单位`, S.`数量`, "
                           "S.`单价`, P.`单价`, CDbl(Format(%3 - S.`数量`*P.`单价`, ?)) "
                           "FROM %2 AS S JOIN main.%4 AS P ON S.`产品名称`=P.`产品名称` AND "
                           "S.`规格型号`=P.`规格型号` AND S.`单位`=P.`单位`")
                .arg(scratchTable(ProfitTable), s, sold, db::Database::quote(core::tables::Products)),
            {pattern});
    tr.commit();
}

} // namespace stock
