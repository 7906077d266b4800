/*
 * Builds the per-warehouse stock table and provides what the stock list and the pickers need
 * around it. BuildWarehouseStockList forms one statement: it sums the stock movements per product
 * key, takes each product's price from its lowest-rowid catalogue row, and replaces the table's
 * contents inside one transaction. categoryCondition and warehouseStockStatement together form the
 * list's filtered SELECT. WriteProductIntoLine writes a picked product key into a document line
 * after the line's earlier stock effect is given back.
 */
#include "stock/warehouse_stock.h"

#include "core/document_line_target.h"
#include "platform/vb/vb.h"
#include "stock/stock_movements.h"

namespace stock {
int BuildWarehouseStockList(db::Database& db, const QString& warehouse, bool industrial,
                            const QString& decimalPattern) {
    // Every pass is restricted to the warehouse, bound once as ?1; the pattern is ?2.
    if (vb::PatternPlaces(decimalPattern) < 0)
        throw db::DbError(db::NoSuchObject, QStringLiteral("小数位数的格式不正确：%1").arg(decimalPattern));
    // The callback turns each warehouse column into column=?1, so every pass of the movement query
    // shares the single warehouse value bound first.
    const db::BoundSql moves =
        stockMovements(db, industrial, [](const QString& column) { return column + QStringLiteral("=?1"); });
    QStringList join;
    // IS rather than = lets two null key columns match, so a product with empty key fields still
    // joins to its summed stock.
    for (const QString& c : core::ProductKey::columns())
        join << QStringLiteral("S.%1 IS P.%1").arg(db::Database::quote(c));
    // %1 is the movement query, %2 the key list, %3 the key list qualified by P, %4 the join, %5
    // the catalogue and %6 the target. Starting from p with a LEFT JOIN gives every catalogue
    // product a row, with quantity 0 through COALESCE when it has no movements. The value is the
    // rounded quantity times 单价, rounded again. ORDER BY P.r keeps catalogue order.
    const QString sql =
        QStringLiteral("WITH m AS (%1), s AS (SELECT %2, SUM(q) AS q FROM m GROUP BY %2), "
                       "p AS (SELECT %2, 单价, rowid AS r FROM %5 WHERE rowid IN "
                       "(SELECT MIN(rowid) FROM %5 GROUP BY %2)) "
                       "INSERT INTO %6 (%2, 数量, 平均进价, 总价) "
                       "SELECT %3, CDbl(Format(COALESCE(S.q, 0), ?2)), P.单价, "
                       "CDbl(Format(CDbl(Format(COALESCE(S.q, 0), ?2)) * P.单价, ?2)) "
                       "FROM p AS P LEFT JOIN s AS S ON %4 ORDER BY P.r")
            .arg(moves.sql, productKeyList(), productKeyList(QStringLiteral("P")),
                 join.join(QStringLiteral(" AND ")), core::tables::Products, WarehouseStockTable);
    // The delete and the insert share the transaction, and commit is reached only when both
    // succeed.
    db::Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM ") + WarehouseStockTable);
    // n is the number of inserted rows, one for each product.
    const int n = db.exec(sql, {warehouse, decimalPattern});
    t.commit();
    return n;
}

// An empty text is skipped without using up a level, so {"A", "", "B"} gives 一级类型=? AND 二级类型=?
// bound to A and B. Texts after the fifth used level add nothing.
db::BoundSql categoryCondition(const QStringList& pathFromTop) {
    static const QString levels = QStringLiteral("一二三四五");
    db::BoundSql c;
    QStringList parts;
    int n = 0;
    for (const QString& text : pathFromTop) {
        if (text.isEmpty() || n >= 5) continue;
        parts << QStringLiteral("%1级类型=?").arg(levels.at(n++));
        c.params << text;
    }
    c.sql = parts.join(QStringLiteral(" AND "));
    return c;
}

db::BoundSql warehouseStockStatement(const db::BoundSql& category, const QString& table) {
    const QString from = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ");
    // With no category, only the nonzero-stock condition applies and no parameters are bound.
    if (category.isEmpty()) return {from + QStringLiteral("数量<>0"), {}};
    return {from + category.sql + QStringLiteral(" AND 数量<>0"), category.params};
}

QString warehouseCaption(const QString& warehouse) {
    // Names of up to 15 characters are shown whole. A 20-character name shows as its first 14
    // characters plus "...".
    const QString name = warehouse.size() <= 15 ? warehouse : warehouse.left(14) + QStringLiteral("...");
    return QStringLiteral("仓库：") + name + QStringLiteral("  的存货明细如下");
}

// Column and table names pass through checkedColumn and checkedTable before they are spliced into
// the SQL, while the values stay bound. takeBackLine runs in the same transaction before the
// update, so the reversal and the new key commit together. An update that touches anything but
// exactly one row throws 3021 before commit.
void WriteProductIntoLine(db::Database& db, core::DocumentLineTarget& line, qint64 rowId,
                          const core::ProductKey& key) {
    const QString table = line.lineTable();
    QStringList sets;
    QVariantList values;
    const QVariantList keyValues = key.values();
    for (int i = 0; i < core::ProductKey::columns().size(); ++i) {
        sets << db.checkedColumn(table, core::ProductKey::columns().at(i)) + QStringLiteral("=?");
        const QString v = keyValues.at(i).toString();
        // A null key field is stored as a single space, never as NULL.
        values << (v.isNull() ? QStringLiteral(" ") : v);
    }
    for (const QString& figure : line.figuresClearedByPick())
        sets << db.checkedColumn(table, figure) + QStringLiteral("=0");
    values << rowId;
    db::Transaction t(db);
    line.takeBackLine(db, rowId);
    const int n =
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(db.checkedTable(table), sets.join(u',')),
                values);
    if (n != 1) throw db::DbError(3021, QStringLiteral("no current record"));
    t.commit();
}

} // namespace stock
