#pragma once
// One value read from the first row of a table, as the store's return slip reads the shop's own warehouse
// and head office's main warehouse.
#include "platform/db/database.h"

#include <QString>

namespace company {

// The value of `field` in the first row (table order) of `table`, as text; "" when the table has no rows.
// A table or field the database does not have throws db::DbError, for the caller to report.
QString FirstFieldValue(db::Database& db, const QString& table, const QString& field);

} // namespace company
