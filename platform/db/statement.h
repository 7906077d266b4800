#pragma once
// A query read row by row without holding its rows: for exports and reports of any size.
#include "platform/db/field_type.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct sqlite3_stmt;

namespace db {

class Database;

class Statement {
  public:
    // Prepares the query with its values bound in order; throws DbError as Database::rows does.
    Statement(const Database& db, const QString& sql, const QVariantList& params = {});
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int columnCount() const { return static_cast<int>(names_.size()); }
    const QStringList& names() const { return names_; }
    // The declared type of a column of a table; Other for an expression.
    FieldType type(int i) const { return types_.at(i); }

    // Moves to the next row; false after the last. Throws DbError when the engine fails on the way.
    bool next();

    enum class Storage { Null, Integer, Real, Text, Blob };
    Storage storage(int i) const;
    double number(int i) const;
    // The value's text as the engine holds it, UTF-8, valid until the next call of next().
    const char* utf8(int i) const;
    int utf8Size(int i) const;
    // The value converted as Database::rows converts it.
    QVariant value(int i) const;

    // Runs `insert` on `to`, a connection to another file, once for each remaining row of this query: its
    // parameters take the row's columns in order, each value bound as the engine holds it (as an INSERT …
    // SELECT would take it), so neither file's schema is ever loaded in the other's connection. Returns
    // the rows inserted; throws DbError.
    qint64 insertEach(Database& to, const QString& insert);

  private:
    const Database& db_;
    QString sql_;
    sqlite3_stmt* st_ = nullptr;
    QStringList names_;
    std::vector<FieldType> types_;
};

} // namespace db
