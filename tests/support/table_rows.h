#pragma once
// Fixture rows written by column name, never by position: a test names the columns it cares about.
#include "core/schema_names.h"
#include "platform/db/database.h"

#include <QDate>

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

// One line of a transfer slip (调拔单号) or of the shop's return slip (退库单号 as `numberColumn`), 五金, by
// its number, date, warehouses, product and quantity; the rest as the windows fill a new line.
struct SlipLine {
    QString number;
    QDate date;
    QString from;
    QString to;
    QString product;
    double quantity = 0;
    QString handledBy = QStringLiteral("张三");
    QString sent = QStringLiteral("0");
    QString numberColumn = core::columns::TransferNumber;
};
qint64 insertSlipLine(db::Database& db, const SlipLine& line);

// Damaged books: `table` made again with `column` under the name `newName`, its rows kept (the engine has
// no RENAME COLUMN).
void renameColumn(db::Database& db, const QString& table, const QString& column, const QString& newName);

} // namespace testing_support
