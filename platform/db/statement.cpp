/*
 * Wraps one prepared statement from Database::prepare. The constructor reads the column names and
 * declared types once. next() then steps through the rows, and the accessors read the current row.
 * insertEach drains the remaining rows into another connection. The destructor gives the statement
 * back through Database::release.
 */
#include "platform/db/statement.h"

#include "platform/db/database.h"

#include <sqlite3.h>

namespace db {

Statement::Statement(const Database& db, const QString& sql, const QVariantList& params)
    : db_(db), sql_(sql), st_(db.prepare(sql, params)) {
    if (!st_) throw DbError(mapEngineCode(SQLITE_MISUSE), QStringLiteral("没有语句"));
    const int n = sqlite3_column_count(st_);
    for (int i = 0; i < n; ++i) {
        names_ << QString::fromUtf8(sqlite3_column_name(st_, i));
        const char* decl = sqlite3_column_decltype(st_, i);
        // sqlite3_column_decltype gives null for a column that is an expression rather than a
        // table column, so such a column maps to Other.
        types_.push_back(decl ? fieldTypeOf(QString::fromUtf8(decl)) : FieldType::Other);
    }
}

Statement::~Statement() {
    db_.release(st_);
}

bool Statement::next() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_.fail(rc, sql_);
}

Statement::Storage Statement::storage(int i) const {
    // This is the storage class of the current row's value, so it can change from row to row; the
    // default case covers SQLITE_TEXT.
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_NULL:
        return Storage::Null;
    case SQLITE_INTEGER:
        return Storage::Integer;
    case SQLITE_FLOAT:
        return Storage::Real;
    case SQLITE_BLOB:
        return Storage::Blob;
    default:
        return Storage::Text;
    }
}

double Statement::number(int i) const {
    return sqlite3_column_double(st_, i);
}

const char* Statement::utf8(int i) const {
    const unsigned char* t = sqlite3_column_text(st_, i);
    // For a NULL value the engine returns a null pointer, so an empty string is returned instead
    // and callers never get null.
    return t ? reinterpret_cast<const char*>(t) : "";
}

// This is the byte length of the value's text, without the terminator; read it after utf8(i) so
// both describe the same text.
int Statement::utf8Size(int i) const {
    return sqlite3_column_bytes(st_, i);
}

QVariant Statement::value(int i) const {
    return fromColumn(st_, i, types_.at(i));
}

qint64 Statement::insertEach(Database& to, const QString& insert) {
    const int n = columnCount();
    // Prepared as every statement of `to` is; each row's values are bound over the placeholders' nulls.
    struct Released {
        const Database& db;
        sqlite3_stmt* st;
        ~Released() { db.release(st); }
    } g{to, to.prepare(insert, QVariantList(n))};
    sqlite3_stmt* st = g.st;
    int rc = SQLITE_OK;
    qint64 rows = 0;
    while (next()) {
        for (int i = 0; i < n; ++i)
            if ((rc = sqlite3_bind_value(st, i + 1, sqlite3_column_value(st_, i))) != SQLITE_OK)
                to.fail(rc, insert);
        if ((rc = sqlite3_step(st)) != SQLITE_DONE) to.fail(rc, insert);
        // Reset lets the same insert run again for the next row; the old bindings stay, but the
        // loop overwrites all n of them.
        sqlite3_reset(st);
        ++rows;
    }
    return rows;
}

} // namespace db
