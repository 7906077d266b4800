#pragma once
// Stock per warehouse, computed on demand from the document tables, and the check that the warehouse
// figures of a product add up to its stock total.
#include "company/journal.h"
#include "core/product_key.h"
#include "platform/db/bound_sql.h"
#include "platform/db/database.h"

#include "platform/db/recordset.h"

#include <optional>
#include <vector>

namespace stock {

struct WarehouseStock {
    QString warehouse;
    double quantity = 0;
};

// Receipts − issues − industrial sales − transfers out + transfers in of one product, for every
// warehouse of 仓库档案 in the order of the grouped list (warehouses without movements at 0).
std::vector<WarehouseStock> WarehouseStockFormula(db::Database& db, const core::ProductKey& key,
                                                  bool industrial);

// The answer of a rebuild: true when it ran through; otherwise the error of the statement that failed.
struct [[nodiscard]] DistributionRebuild {
    std::optional<db::DbError> failure;
    explicit operator bool() const { return !failure; }
};

// Replaces 商品分布 with the distribution of one product, valued at its 单价. When a statement fails its
// own writes are undone (a savepoint inside a caller's transaction) and the caller decides.
DistributionRebuild RebuildStockDistribution(db::Database& db, const core::ProductKey& key);

using DistributionCheck = company::StockCheckResult;
// Every product of the set in order: the warehouse figures must add up to 产品明细.数量 (within half a
// unit of the decimal pattern's last place). An empty set, a product without a 产品明细 row, or a figure
// that cannot be read, differs.
// The products' keys are read from rows holding the eight key columns by name.
[[nodiscard]] DistributionCheck CheckStockDistribution(db::Database& db,
                                                       const std::vector<core::ProductKey>& products);

// The products a guarded change checks with CheckStockDistribution.
company::ProductsToCheck productsToCheck(std::vector<core::ProductKey> keys);

// The same check for every product of 产品明细 that meets a condition on its key columns ("二级类型=?", values
// bound): one grouped pass per document table restricted by the same condition, instead of one rebuild
// of 商品分布 per product (which is left alone). No product under the condition, or no warehouse, agrees.
// Throws db::DbError.
[[nodiscard]] DistributionCheck CheckStockDistributionWhere(db::Database& db,
                                                            const db::BoundSql& productCondition);

// The keys of rows that hold the eight key columns (a null field gives the empty text).
std::vector<core::ProductKey> keysOf(db::Database& db, const QString& sql, const QVariantList& params = {});

} // namespace stock
