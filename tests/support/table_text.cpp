/*
 * Turns a database's tables into plain text for before-and-after comparison: a layout line of
 * column names with one-letter type codes, then one line per row in rowid order.
 */
#include "tests/support/table_text.h"

namespace testing_support {

QString layoutText(const db::ColumnList& columns) {
    QStringList out;
    for (const auto& c : columns) {
        // A type outside these five is written as "?", so it still shows in a comparison.
        const char* code = c.type == db::FieldType::Text     ? "T"
                           : c.type == db::FieldType::Double ? "D"
                           : c.type == db::FieldType::Date   ? "A"
                           : c.type == db::FieldType::Memo   ? "M"
                           : c.type == db::FieldType::Long   ? "L"
                                                             : "?";
        out << c.name + u' ' + QLatin1String(code);
    }
    return out.join(u',');
}

QStringList rowsText(db::Database& db, const QString& table) {
    QStringList out;
    for (const auto& r :
         db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db.checkedTable(table)))) {
        QStringList cells;
        for (const auto& v : r)
            cells << v.toString();
        out << cells.join(u'|');
    }
    return out;
}

QMap<QString, QStringList> tablesText(db::Database& db) {
    QMap<QString, QStringList> out;
    for (const QString& t : db.tables())
        out[t] = QStringList{layoutText(db.columns(t))} + rowsText(db, t);
    return out;
}

} // namespace testing_support
