#pragma once
// Where a header box of the ledgers and of the cash window takes its values from: the input-source
// registry's row for the box, put back with the box's own source when it is missing.
#include "dialogs/input_source.h"

#include <optional>

namespace db {
class Database;
}

namespace accounts {

// The registry row for (table, field); when there is none it is inserted with `fallback` and read
// again, once (nothing when that read fails). Throws db::DbError when the row cannot be inserted. Sets
// `AttrTable`, `AttrField`.
std::optional<dialogs::InputSource> HeaderSource(db::Database& db, const QString& table, const QString& field,
                                                 const dialogs::InputSource& fallback);

} // namespace accounts
