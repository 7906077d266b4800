#pragma once
// A change statement of the change log for the shops: one UPDATE of one table, setting columns to
// literal texts in the rows whose key columns equal literal texts. The log keeps it as text (that is what
// travels in the exchange files); `render` writes that text and `parseChangeStatement` reads back only
// texts of exactly that shape, so a replay can run the parsed form with bound values.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace db {
class Database;
struct BoundSql;
} // namespace db

namespace exchange {

// One "column='value'" item of a set list or a key list.
struct ColumnValue {
    QString column;
    QString value;
    bool operator==(const ColumnValue&) const = default;
};

struct ChangeStatement {
    QString table;
    std::vector<ColumnValue> set;  // joined by ","
    std::vector<ColumnValue> keys; // joined by " AND " after " WHERE "; none: no WHERE
    bool trailingBlank = false;    // the category writers end their text with one blank

    // "UPDATE t SET a='x',b='y' WHERE k='o''k' AND l='z'" (+ " " when trailingBlank); a quote inside a
    // value is written twice.
    QString render() const;
    // The same update with checked, quoted names and the values bound in order (set list, then keys).
    db::BoundSql bound(const db::Database& db) const;

    bool operator==(const ChangeStatement&) const = default;
};

// Columns paired with their values as text, in order (as many pairs as the shorter list holds).
std::vector<ColumnValue> columnValues(const QStringList& columns, const QVariantList& values);

// A value between single quotes, a quote inside written twice.
QString sqlLiteral(const QString& value);

// The statement of a text that `render` could have written: "UPDATE ", a name, " SET ", one or more
// name='literal' joined by ",", " WHERE " and one or more name='literal' joined by " AND ", at most one
// trailing blank, nothing else. Names are letters, digits and "_". Anything else (another keyword, a
// subquery, a second statement, a literal that does not close, no key list) gives none.
std::optional<ChangeStatement> parseChangeStatement(const QString& text);

} // namespace exchange
