/*
 * Writes and reads the text form of the change log's UPDATE statements, and turns a parsed one
 * into SQL with checked names and bound values. render quotes values through sqlLiteral.
 * parseChangeStatement walks the text with Reader, which only moves forward and accepts exactly
 * the words and items render emits. bound builds the placeholder SQL and its parameter list in the
 * same order: set list, then keys.
 */
#include "exchange/change_statement.h"

#include "core/product_key.h"
#include "core/schema_names.h"
#include "platform/db/bound_sql.h"
#include "platform/db/database.h"

#include <QStringList>
#include <algorithm>

namespace exchange {
namespace {

// The items {a, "x"} and {b, "o'k"} joined with "," give a='x',b='o''k'.
QString joined(const std::vector<ColumnValue>& items, const QString& separator) {
    QStringList parts;
    for (const ColumnValue& i : items)
        parts << i.column + u'=' + sqlLiteral(i.value);
    return parts.join(separator);
}

// Reads the text from left to right; every step either takes what it expects or fails.
class Reader {
  public:
    explicit Reader(const QString& text) : t_(text) {}

    // parseChangeStatement checks this last, so the whole text must be used.
    bool atEnd() const { return i_ == t_.size(); }

    // This is an exact, case-sensitive match at the current position. On a miss the position stays
    // put, so the caller can test for another word.
    bool take(QLatin1StringView word) {
        if (!QStringView(t_).mid(i_).startsWith(word)) return false;
        i_ += word.size();
        return true;
    }

    // QChar::isLetterOrNumber is Unicode-aware, so Chinese table and column names are read. An
    // empty name fails.
    std::optional<QString> name() {
        const qsizetype start = i_;
        while (i_ < t_.size() && (t_.at(i_).isLetterOrNumber() || t_.at(i_) == u'_'))
            ++i_;
        if (i_ == start) return std::nullopt;
        return t_.mid(start, i_ - start);
    }

    // A doubled quote inside stands for one, so 'o''k' reads as o'k. The literal ends at the first
    // quote that is not followed by another.
    std::optional<QString> literal() {
        if (!take(QLatin1StringView("'"))) return std::nullopt;
        QString v;
        while (i_ < t_.size()) {
            const QChar c = t_.at(i_++);
            if (c != u'\'') {
                v += c;
                continue;
            }
            if (i_ < t_.size() && t_.at(i_) == u'\'') {
                v += c;
                ++i_;
                continue;
            }
            return v;
        }
        return std::nullopt; // the literal does not close
    }

    // There must be no blanks around "=", which matches what render writes.
    std::optional<ColumnValue> item() {
        auto column = name();
        if (!column || !take(QLatin1StringView("="))) return std::nullopt;
        auto value = literal();
        if (!value) return std::nullopt;
        return ColumnValue{*column, *value};
    }

  private:
    // Only a reference is held, so the text must outlive the Reader. parseChangeStatement's
    // parameter does.
    const QString& t_;
    qsizetype i_ = 0;
};

} // namespace

std::vector<ColumnValue> columnValues(const QStringList& columns, const QVariantList& values) {
    std::vector<ColumnValue> out;
    // Pairing stops at the shorter list, and the extra columns or values are dropped.
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i)
        out.push_back({columns.at(i), values.at(i).toString()});
    return out;
}

QString sqlLiteral(const QString& value) {
    QString v = value;
    // This doubling mirrors Reader::literal, so a value written here and read back comes out
    // unchanged.
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

QString ChangeStatement::render() const {
    QString s =
        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + joined(set, QStringLiteral(","));
    // With no keys there is no WHERE. parseChangeStatement refuses such a text, because it
    // requires " WHERE ".
    if (!keys.empty()) s += QStringLiteral(" WHERE ") + joined(keys, QStringLiteral(" AND "));
    if (trailingBlank) s += u' ';
    return s;
}

db::BoundSql ChangeStatement::bound(const db::Database& db) const {
    db::BoundSql b;
    // Each name is checked against db before it enters the SQL. Values are bound as parameters and
    // never spliced into the text.
    const QString t = db.checkedTable(table);
    QStringList sets, tests;
    for (const ColumnValue& i : set) {
        sets << db.checkedColumn(table, i.column) + QStringLiteral("=?");
        b.params << i.value;
    }
    // A product's key: the engine keeps no statistics and would find the rows through a level's index, which
    // every product of the category shares (10,000 product renames over 200,000 lines ran for minutes). A
    // unary "+" keeps the level's collation and takes its index out of the choice, so the rows are found
    // through the index of the product's name.
    const bool productKey = std::any_of(keys.begin(), keys.end(), [](const ColumnValue& i) {
        return i.column == core::columns::ProductName;
    });
    const QStringList levels = core::ProductKey::columns().mid(0, 5);
    for (const ColumnValue& i : keys) {
        // Keys of the five levels plus 产品名称 and the other product columns give "+一级类型=? AND … AND
        // 产品名称=?". Without 产品名称 among the keys, no "+" is added.
        const bool level = productKey && levels.contains(i.column);
        tests << (level ? QStringLiteral("+") : QString()) + db.checkedColumn(table, i.column) +
                     QStringLiteral("=?");
        b.params << i.value;
    }
    b.sql = QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + sets.join(u',');
    if (!tests.isEmpty()) b.sql += QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" AND "));
    return b;
}

std::optional<ChangeStatement> parseChangeStatement(const QString& text) {
    Reader r(text);
    ChangeStatement s;
    if (!r.take(QLatin1StringView("UPDATE "))) return std::nullopt;
    auto table = r.name();
    if (!table || !r.take(QLatin1StringView(" SET "))) return std::nullopt;
    s.table = *table;
    // The do-while needs at least one item in each list before it looks for a separator.
    do {
        auto i = r.item();
        if (!i) return std::nullopt;
        s.set.push_back(*i);
    } while (r.take(QLatin1StringView(",")));
    if (!r.take(QLatin1StringView(" WHERE "))) return std::nullopt;
    do {
        auto i = r.item();
        if (!i) return std::nullopt;
        s.keys.push_back(*i);
    } while (r.take(QLatin1StringView(" AND ")));
    // At most one trailing blank is taken. A second blank stays unread, and atEnd then fails.
    s.trailingBlank = r.take(QLatin1StringView(" "));
    if (!r.atEnd()) return std::nullopt;
    return s;
}

} // namespace exchange
