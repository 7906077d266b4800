#pragma once
// The rules of table printing and of the export of chosen fields: which fields a table offers, how wide
// each printed column is, the limits of the page, and the statement that exports the chosen fields.
#include "platform/db/bound_sql.h"

#include <QStringList>
#include <vector>

namespace db {
class Database;
}

namespace reports {

inline constexpr int MaxPrintFields = 14;
inline constexpr int TwipsPerWidthUnit = 104;
inline constexpr int PaperWidthTwips = 10940; // a wider selection does not fit the page

// The fields of the table in table order, without the five category levels ("…级类型").
QStringList PrintableFields(const db::Database& db, const QString& table);

// The width of each chosen field in width units: the larger of the longest value anywhere in the table and
// two and a half times the field name's length, plus 2 for a number or date field and for a text field
// named like a telephone number. Names are checked against the table (throws db::DbError otherwise).
std::vector<double> ColumnWidths(db::Database& db, const QString& table, const QStringList& fields);
// The printed width of the columns in twips.
int TotalTwips(const std::vector<double>& widths);

// The export of the chosen fields of a list: the list's statement with its select list replaced by the
// chosen fields (checked against the table, quoted), the FROM, WHERE and ORDER BY parts and the bound
// values unchanged; a bare table name becomes a statement over that table.
db::BoundSql ExportStatement(const db::Database& db, const QString& table, const db::BoundSql& printSql,
                             const QStringList& fields);

} // namespace reports
