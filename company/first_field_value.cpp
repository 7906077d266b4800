/*
 * Reads one column of the row with the lowest rowid in a table, as text, after the database checks
 * the table and column names; a table with no rows gives an empty string.
 */
#include "company/first_field_value.h"

namespace company {

QString FirstFieldValue(db::Database& db, const QString& table, const QString& field) {
    const QString t = db.checkedTable(table);
    const QString f = db.checkedColumn(table, field);
    const auto rows = db.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1").arg(f, t));
    return rows.empty() ? QString() : rows.front().value(0).toString();
}

} // namespace company
