/*
 * Works out stock per warehouse from the document tables and checks it against the totals in 产品明细.
 * WarehouseStockFormula sums each movement table per warehouse. RebuildStockDistribution writes
 * that result for one product into 商品分布, replacing whatever was there. CheckStockDistribution
 * rebuilds and compares product by product, so 商品分布 ends up holding the last product rebuilt.
 * CheckStockDistributionWhere makes the same comparison for a whole condition in one query over
 * stockMovements and leaves 商品分布 alone. keysOf reads product keys out of any row set for these
 * checks.
 */
#include "stock/stock_distribution.h"

#include "core/schema_names.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "platform/vb/vb.h"
#include "stock/stock_movements.h"

#include <map>

namespace stock {
namespace {

// Sum of 数量 per warehouse column of one table for one product.
void addSums(db::Database& db, const QString& table, const QString& warehouseColumn,
             const core::ProductKey& key, double sign, std::map<QString, double, std::less<>>& into,
             const QStringList& warehouses) {
    // Rows are grouped by the warehouse column under the product key's condition, with
    // key.values() bound in the condition's order.
    const auto rows =
        db.rows(QStringLiteral("SELECT %1, SUM(数量) FROM %2 WHERE %3 GROUP BY %1")
                    .arg(warehouseColumn, db.checkedTable(table), core::ProductKey::condition()),
                key.values());
    for (const auto& r : rows) {
        const QString w = r.value(0).toString();
        // Warehouse names compare as the engine compares text: ignoring case.
        for (const QString& known : warehouses)
            if (known.compare(w, Qt::CaseInsensitive) == 0) into[known] += sign * r.value(1).toDouble();
    }
}

} // namespace

std::vector<WarehouseStock> WarehouseStockFormula(db::Database& db, const core::ProductKey& key,
                                                  bool industrial) {
    const QStringList warehouses =
        db.column(QStringLiteral("SELECT 仓库名称 FROM %1 GROUP BY 仓库名称").arg(core::tables::Warehouses));
    std::map<QString, double, std::less<>> stock;
    for (const QString& w : warehouses)
        stock[w] = 0;
    using namespace core::tables;
    using namespace core::columns;
    addSums(db, StockInLines, WarehouseName, key, +1, stock, warehouses);
    addSums(db, StockOutLines, WarehouseName, key, -1, stock, warehouses);
    // Sales lines draw on warehouse stock only in the industrial books.
    if (industrial) addSums(db, SalesLines, WarehouseName, key, -1, stock, warehouses);
    // A transfer takes from its source column and adds to its target. Example: a receipt of 10
    // into A, an issue of 3 from A and a transfer of 4 from A to B give A = 10−3−4 = 3 and B = 4.
    addSums(db, TransferSlips, FromWarehouse, key, -1, stock, warehouses);
    addSums(db, TransferSlips, ToWarehouse, key, +1, stock, warehouses);
    std::vector<WarehouseStock> out;
    out.reserve(warehouses.size());
    for (const QString& w : warehouses)
        out.push_back({w, stock[w]});
    return out;
}

DistributionRebuild RebuildStockDistribution(db::Database& db, const core::ProductKey& key) {
    try {
        db::Transaction t(db);
        // Every row is cleared, not only this product's, because 商品分布 holds one product at a time.
        db.exec(QStringLiteral("DELETE FROM ") + core::tables::StockDistribution);
        // A product without a catalogue row is still distributed, valued at 0.
        const double price = db.scalar(QStringLiteral("SELECT 单价 FROM %1 WHERE %2 ORDER BY rowid LIMIT 1")
                                           .arg(core::tables::Products, core::ProductKey::condition()),
                                       key.values())
                                 .toDouble();
        // Figures at the decimal pattern, as 产品明细 holds them: a sum of 0.1 + 0.2 − 0.3 is no stock.
        const vb::Decimals d(core::session().DecimalPattern);
        for (const WarehouseStock& w : WarehouseStockFormula(db, key, core::session().isIndustrial())) {
            // 总价 is rounded from the price times the already rounded quantity: 单价 2.5 × 3 gives
            // 7.5.
            const double quantity = d.rounded(w.quantity);
            db.exec(QStringLiteral("INSERT INTO ") + core::tables::StockDistribution +
                        QStringLiteral(" (仓库名称, 库存量, 平均进价, 总价) VALUES (?,?,?,?)"),
                    {w.warehouse, quantity, price, d.rounded(price * quantity)});
        }
        t.commit();
        return {};
    } catch (const db::DbError& e) {
        // Only db::DbError is caught, and the transaction never reaches commit.
        DistributionRebuild failed;
        failed.failure = e;
        return failed;
    }
}

DistributionCheck CheckStockDistribution(db::Database& db, const std::vector<core::ProductKey>& products) {
    // An empty set never agrees.
    if (products.empty()) return DistributionCheck::Differs;
    const vb::Decimals d(core::session().DecimalPattern);
    bool agrees = true;
    for (const core::ProductKey& key : products) {
        // A failed rebuild stops the whole check at once, and later products are not examined.
        if (const DistributionRebuild rebuilt = RebuildStockDistribution(db, key); !rebuilt) {
            // Told as the failed operation; its cause goes to the log.
            core::SkipFailedStep("stock distribution: fill", *rebuilt.failure);
            return DistributionCheck::RebuildFailed;
        }
        try {
            const auto total = db.rows(QStringLiteral("SELECT 数量 FROM %1 WHERE %2 ORDER BY rowid LIMIT 1")
                                           .arg(core::tables::Products, core::ProductKey::condition()),
                                       key.values());
            // A product missing from 产品明细 differs and ends the loop.
            if (total.empty()) return DistributionCheck::Differs;
            const QVariant sum =
                db.scalar(QStringLiteral("SELECT SUM(库存量) FROM ") + core::tables::StockDistribution);
            if (sum.isNull()) continue; // no warehouse: nothing to disagree with
            // A total held as text is damage and agrees with nothing.
            const QVariant q = total.front().value(0);
            if (q.typeId() == QMetaType::QString) return DistributionCheck::Differs;
            // A disagreement does not stop the loop: later products are still rebuilt, and a later
            // missing row or failure still decides the answer.
            if (!d.equal(sum.toDouble(), q.toDouble())) agrees = false;
        } catch (const db::DbError& e) {
            core::SkipFailedStep("stock distribution: check", e);
            return DistributionCheck::Differs;
        }
    }
    return agrees ? DistributionCheck::Agrees : DistributionCheck::Differs;
}

company::ProductsToCheck productsToCheck(std::vector<core::ProductKey> keys) {
    // Pairs the keys with CheckStockDistribution so the guard can run it later.
    return {std::move(keys), CheckStockDistribution};
}

DistributionCheck CheckStockDistributionWhere(db::Database& db, const db::BoundSql& productCondition) {
    const vb::Decimals d(core::session().DecimalPattern);
    // With no warehouse at all every product agrees, before any movement query runs.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + core::tables::Warehouses).toInt() == 0)
        return DistributionCheck::Agrees;
    QStringList join;
    for (const QString& c : core::ProductKey::columns())
        join << QStringLiteral("S.%1=P.%1").arg(db::Database::quote(c));
    const QString keyList = productKeyList();
    // An empty condition becomes "1", which matches every product.
    const QString cond = productCondition.sql.isEmpty() ? QStringLiteral("1") : productCondition.sql;
    // Σ数量 per product of the rows of each table whose warehouse column names a warehouse of 仓库档案.
    const db::BoundSql moves = stockMovements(
        db, core::session().isIndustrial(),
        [&](const QString& column) {
            return QStringLiteral("(%1) AND %2 IN (SELECT 仓库名称 FROM %3)")
                .arg(cond, column, core::tables::Warehouses);
        },
        productCondition.params);
    // The movement parameters come first because the movements CTE precedes the outer WHERE (%4)
    // in the statement text.
    QVariantList params = moves.params;
    params += productCondition.params;
    // The first catalogue row of each product holds its total, as the per-product check reads it.
    const QString sql =
        QStringLiteral("WITH m AS (%1), S AS (SELECT %2, SUM(q) AS q FROM m GROUP BY %2) "
                       "SELECT P.数量, COALESCE(S.q, 0) FROM %5 AS P LEFT JOIN S ON %3 "
                       "WHERE P.rowid IN (SELECT MIN(rowid) FROM %5 WHERE (%4) GROUP BY %2)")
            .arg(moves.sql, keyList, join.join(QStringLiteral(" AND ")), cond, core::tables::Products);
    for (const auto& r : db.rows(sql, params))
        if (!d.equal(r.value(1).toDouble(), r.value(0).toDouble())) return DistributionCheck::Differs;
    return DistributionCheck::Agrees;
}

std::vector<core::ProductKey> keysOf(db::Database& db, const QString& sql, const QVariantList& params) {
    db::Recordset rs = db.query(sql, params);
    std::vector<int> idx;
    for (const QString& c : core::ProductKey::columns())
        idx.push_back(rs.findField(c));
    std::vector<core::ProductKey> out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // The fields are taken in ProductKey::columns() order, so positions 0 to 7 line up with
        // the key's fields.
        auto f = [&](int i) { return idx[i] < 0 ? QString() : rs.value(idx[i]).toString(); };
        out.push_back({f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7)});
    }
    return out;
}

} // namespace stock
