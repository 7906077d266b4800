#pragma once
// The grouped stock movements of the document tables, which the warehouse list and the grouped stock
// check both sum.
#include "platform/db/bound_sql.h"
#include "platform/db/database.h"

#include <functional>

namespace stock {

// The eight key columns, quoted, each after `alias.` when an alias is given, joined by commas.
QString productKeyList(const QString& alias = {});

// One grouped pass per document table, joined by UNION ALL: the key columns and q, Σ数量 per product of
// the rows that meet `where` (given the table's checked warehouse column), signed as it moves stock:
// receipts +, issues −, sales − (industrial companies only), transfers out −, transfers in +.
// `paramsEach` is bound once per pass, in order.
db::BoundSql stockMovements(db::Database& db, bool industrial,
                            const std::function<QString(const QString& warehouseColumn)>& where,
                            const QVariantList& paramsEach = {});

} // namespace stock
