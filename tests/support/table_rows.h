#pragma once
// Fixture rows written by column name, never by position: a test names the columns it cares about.
#include "platform/db/database.h"

#include <QVariant>
#include <utility>
#include <vector>

namespace testing_support {

// Column name and value: {{core::columns::ProductName, "螺丝"}, {core::columns::Quantity, 5}}.
using Cells = std::vector<std::pair<QString, QVariant>>;

// Inserts one row into `table`, each value into the column it names (names checked against the table);
// the columns not named stay empty (NULL). Returns the new row's rowid.
qint64 insertRow(db::Database& db, const QString& table, const Cells& cells);

// The same, with every column not named filled as the windows fill a new row: text " ", numbers 0;
// a date column not named stays empty.
qint64 insertFilledRow(db::Database& db, const QString& table, const Cells& cells);

// Damaged books: `table` made again with `column` under the name `newName`, its rows kept (the engine has
// no RENAME COLUMN).
void renameColumn(db::Database& db, const QString& table, const QString& column, const QString& newName);

} // namespace testing_support
