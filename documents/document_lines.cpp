/*
 * Builds the SQL that every rule over a document's lines runs. Statements about one document go
 * through LinesOfNumber's trimmed-number condition and its three parameters, and writes put their
 * own value ahead of those. Table and column names reach the SQL either quoted or checked against
 * the schema, and values go as bound parameters. The close clean-up and the damaged-line search
 * work over the whole table rather than one number.
 */
#include "documents/document_lines.h"

#include "core/schema_names.h"
#include "platform/db/db_error.h"
#include "platform/vb/vb.h"

namespace documents {

namespace {

// The table's name and the given columns' names, checked and quoted, from one look at the schema.
QStringList checkedNames(db::Database& db, const QString& table, const QStringList& columns) {
    // The result holds the table's name first and then the columns in the order given, so callers
    // read n[0] as the table and n[1] onwards as the columns.
    return db.checkedNames(table, columns);
}

} // namespace

NumberCondition LinesOfNumber(const DocumentTable& t, const QString& number) {
    // Equal after trimming: the number followed by blanks sorts between n and n + "!", one with leading
    // blanks before "0"; both ranges come from the index, the trim decides. Kept in a subquery of rowids
    // so that an outer ORDER BY rowid does not turn it into a walk over the table.
    const QString n = vb::Trim(number);
    // The name is only quoted here, because this function has no database to check it against.
    const QString col = db::Database::quote(t.number);
    return {QStringLiteral("rowid IN (SELECT rowid FROM %1 WHERE ((%2 >= ? AND %2 < ?) OR %2 < '0') AND "
                           "Trim(%2) = ?)")
                .arg(db::Database::quote(t.table), col),
            {n, n + u'!', n}};
}

// The condition's parameters pass through unchanged, and the rows come back in rowid order.
db::BoundSql LinesStatement(const DocumentTable& t, const QString& number) {
    const NumberCondition c = LinesOfNumber(t, number);
    return {
        QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY rowid").arg(db::Database::quote(t.table), c.where),
        c.params};
}

// LIMIT 1 stops at the first matching line, and whether any row came back is the answer.
bool NumberExists(db::Database& db, const DocumentTable& t, const QString& number) {
    const NumberCondition c = LinesOfNumber(t, number);
    return !db.rows(
                  QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(db.checkedTable(t.table), c.where),
                  c.params)
                .empty();
}

namespace {

int writeLines(db::Database& db, const DocumentTable& t, const QString& field, const QVariant& value,
               const QString& number) {
    const NumberCondition c = LinesOfNumber(t, number);
    // The SET placeholder comes before the WHERE's three, so the value is bound first and the
    // condition's parameters follow it.
    QVariantList params{value};
    params += c.params;
    const QStringList n = checkedNames(db, t.table, {field});
    // n[0] is the checked table and n[1] the checked field.
    return db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(n[0], n[1], c.where), params);
}

} // namespace

int WriteHeaderField(db::Database& db, const DocumentTable& t, const QString& field, const QString& value,
                     const QString& number) {
    // A field outside the description's header list throws NoSuchObject before any SQL runs.
    if (!t.header.contains(field)) throw db::DbError(db::NoSuchObject, field);
    return writeLines(db, t, field, value, number);
}

int WriteDocumentDate(db::Database& db, const DocumentTable& t, const QDate& date, const QString& number) {
    // The date column comes from the description itself, so it is not checked against the header
    // list.
    return writeLines(db, t, t.date, date, number);
}

int WriteLineText(db::Database& db, const DocumentTable& t, qint64 rowId, const QString& field,
                  const QString& text) {
    // A field outside the description's free-text list throws NoSuchObject before any SQL runs.
    // The update targets the single row by rowid, not the document's number condition.
    if (!t.freeText.contains(field)) throw db::DbError(db::NoSuchObject, field);
    return db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                       .arg(db.checkedTable(t.table), db.checkedColumn(t.table, field)),
                   {vb::BlankIfEmpty(text), rowId});
}

qint64 AddLine(db::Database& db, const DocumentTable& t, const QVariantMap& header, const QDate& date) {
    QStringList names, marks;
    QVariantList values;
    // Every column the database reports for the table gets a value, so the INSERT names all of
    // them.
    for (const db::ColumnDef& c : db.columns(t.table)) {
        QVariant v;
        // Double and Long columns default to 0.0, Date columns to the given date, and every other
        // type to a single blank.
        switch (c.type) {
        case db::FieldType::Double:
        case db::FieldType::Long:
            v = 0.0;
            break;
        case db::FieldType::Date:
            v = date;
            break;
        default:
            v = QStringLiteral(" ");
        }
        // A header entry overrides the type default. Header keys that match no column are ignored,
        // because the loop runs over the table's columns.
        if (header.contains(c.name)) v = header.value(c.name);
        names << db::Database::quote(c.name);
        marks << QStringLiteral("?");
        values << v;
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(db.checkedTable(t.table), names.join(u','), marks.join(u',')),
            values);
    return db.lastInsertRowId();
}

bool HasWaitingLine(db::Database& db, const DocumentTable& t, const QString& number) {
    const NumberCondition c = LinesOfNumber(t, number);
    // A waiting line has a product name of exactly one blank; the value is not trimmed, and an
    // empty name does not match.
    return !db.rows(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3 = ' ' LIMIT 1")
                        .arg(db.checkedTable(t.table), c.where,
                             db.checkedColumn(t.table, DocumentTable::productName())),
                    c.params)
                .empty();
}

std::optional<double> DocumentTotal(db::Database& db, const DocumentTable& t, const QString& number,
                                    const QString& decimalPattern) {
    const NumberCondition c = LinesOfNumber(t, number);
    const QVariant sum =
        db.scalar(QStringLiteral("SELECT sum(%1) FROM %2 WHERE %3")
                      .arg(db.checkedColumn(t.table, t.total), db.checkedTable(t.table), c.where),
                  c.params);
    // SQL sum over no rows is NULL, so none means the document has no lines. It is also none when
    // every total on the lines is NULL.
    if (sum.isNull()) return std::nullopt;
    // The sum is rounded at the decimal pattern before it is returned.
    return vb::Decimals(decimalPattern).rounded(sum.toDouble());
}

int DeleteBlankLines(db::Database& db, const DocumentTable& t) {
    const QStringList n = checkedNames(
        db, t.table, {DocumentTable::productName(), DocumentTable::specification(), DocumentTable::unit()});
    // All three columns must be exactly one blank. The DELETE has no number condition, so it
    // covers every document in the table.
    const QString where = QStringLiteral(" WHERE %1 = ' ' AND %2 = ' ' AND %3 = ' '").arg(n[1], n[2], n[3]);
    // Without a blank line nothing is written, so a close that changed nothing keeps the journal copy
    // current.
    if (db.rows(QStringLiteral("SELECT 1 FROM ") + n[0] + where + QStringLiteral(" LIMIT 1")).empty())
        return 0;
    // Returns the count of rows deleted.
    return db.exec(QStringLiteral("DELETE FROM ") + n[0] + where);
}

std::optional<DamagedLine> FindDamagedLine(db::Database& db, const DocumentTable& t) {
    const QStringList n =
        checkedNames(db, t.table, {t.number, DocumentTable::productName(), DocumentTable::level1()});
    const auto rows =
        db.rows(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ' ' LIMIT 1").arg(n[1], n[2], n[0], n[3]));
    if (rows.empty()) return std::nullopt;
    // The number and product are trimmed for display in the failure text.
    return DamagedLine{vb::Trim(rows.front().value(0).toString()),
                       vb::Trim(rows.front().value(1).toString())};
}

QString PlainNumber(double value) {
    // Fifteen significant digits in 'g' form drop trailing zeros, so 1234.50 gives "1234.5". Very
    // large or very small values switch to exponent form, for example 1e20 gives "1e+20".
    return QString::number(value, 'g', 15);
}

std::optional<ProductStatus> ReadProductStatus(db::Database& db, const core::ProductKey& key) {
    // The key's values are bound in the order of ProductKey::condition's placeholders, and only
    // the first matching catalogue row is read.
    const auto rows =
        db.rows(QStringLiteral("SELECT 数量, 最低库存量 FROM ") + core::tables::Products +
                    QStringLiteral(" WHERE ") + core::ProductKey::condition() + QStringLiteral(" LIMIT 1"),
                key.values());
    if (rows.empty()) return std::nullopt;
    return ProductStatus{rows.front().value(0).toDouble(), rows.front().value(1).toDouble()};
}

} // namespace documents
