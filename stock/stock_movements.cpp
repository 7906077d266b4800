/*
 * Builds the SQL that the warehouse list and grouped stock check sum. productKeyList renders the
 * quoted key columns. stockMovements emits one grouped SELECT per document table through a local
 * lambda and joins them with UNION ALL, appending the caller's parameters once per pass so the
 * placeholders line up.
 */
#include "stock/stock_movements.h"

#include "core/product_key.h"
#include "core/schema_names.h"

namespace stock {

QString productKeyList(const QString& alias) {
    QStringList out;
    for (const QString& c : core::ProductKey::columns())
        out << (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + db::Database::quote(c);
    return out.join(u',');
}

db::BoundSql stockMovements(db::Database& db, bool industrial,
                            const std::function<QString(const QString& warehouseColumn)>& where,
                            const QVariantList& paramsEach) {
    const QString keys = productKeyList();
    db::BoundSql out;
    QStringList moves;
    auto move = [&](const QString& table, const QString& warehouseColumn, bool issued) {
        // A minus placed before SUM negates issues, sales and outgoing transfers, so summing q
        // over the whole union per product gives the net stock.
        moves << QStringLiteral("SELECT %1, %2SUM(数量) AS q FROM %3 WHERE %4 GROUP BY %1")
                     .arg(keys, issued ? QStringLiteral("-") : QString(), db.checkedTable(table),
                          where(db.checkedColumn(table, warehouseColumn)));
        out.params += paramsEach;
    };
    using namespace core::tables;
    using namespace core::columns;
    move(StockInLines, WarehouseName, false);
    move(StockOutLines, WarehouseName, true);
    // Only industrial companies add a sales pass; otherwise neither the pass nor its copy of the
    // parameters is added.
    if (industrial) move(SalesLines, WarehouseName, true);
    move(TransferSlips, FromWarehouse, true);
    move(TransferSlips, ToWarehouse, false);
    out.sql = moves.join(QStringLiteral(" UNION ALL "));
    return out;
}

} // namespace stock
