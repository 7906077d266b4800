#pragma once
// The stock of every product in one warehouse (仓库商品明细), the category filter of its list, and the
// pick of one of its rows into a document line.
#include "core/product_key.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/db/bound_sql.h"
#include "platform/db/database.h"

#include <QStringList>

namespace core {
class DocumentLineTarget;
}

namespace stock {

inline const QString& WarehouseStockTable = core::tables::WarehouseStock;

// Replaces 仓库商品明细 with one row per distinct product of 产品明细: its stock in the warehouse by the
// warehouse stock formula (one grouped pass per document table), valued at the product's 单价 (of its first
// catalogue row); stock and value at the decimal pattern. One transaction; throws DbError. Returns the
// number of products.
int BuildWarehouseStockList(db::Database& db, const QString& warehouse, bool industrial,
                            const QString& decimalPattern = core::session().DecimalPattern);

// The category condition of a tree path (top level first): level n equals the n-th text, values bound.
db::BoundSql categoryCondition(const QStringList& pathFromTop);

// The list's statement: rows of `table` (仓库商品明细, or 产品明细 at a shop) with stock, optionally of one
// category.
db::BoundSql warehouseStockStatement(const db::BoundSql& category = {},
                                     const QString& table = WarehouseStockTable);

// "仓库：" + the name (14 characters and "..." past 15) + "  的存货明细如下".
QString warehouseCaption(const QString& warehouse);

// The one way a picked product goes into a document's line (the catalogue's pick and this list's): in one
// transaction the line's old stock effect is given back by the document's own rule, then the eight key
// columns (a null field as " ") and the figures the line names as cleared by a pick (0) are written by
// rowid. Throws DbError, leaving all as it was; a line that is gone is such an error.
void WriteProductIntoLine(db::Database& db, core::DocumentLineTarget& line, qint64 rowId,
                          const core::ProductKey& key);

} // namespace stock
