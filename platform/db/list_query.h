#pragma once
// What a list window shows: all fields of one table, optionally only the rows where one column equals a
// value and ordered by one column. Opens as a recordset over the table (rows known by rowid), and gives
// the same rows as a statement with bound values for printing and export.
#include "platform/db/bound_sql.h"
#include "platform/db/recordset.h"

namespace db {

class Database;

struct ListQuery {
    QString table{};        // a table of the database
    QString filterColumn{}; // empty: every row
    QVariant filterValue{};
    QString sortColumn{}; // empty: table order
    bool ascending = true;

    bool isPlain() const { return filterColumn.isEmpty() && sortColumn.isEmpty(); }
    // The rows, over the table. Names are checked against the database: throws DbError(NoSuchObject).
    Recordset open(Database& db) const;
    // "SELECT* FROM t [WHERE c=?] [ORDER BY c ASC|DESC]" with the names checked and quoted.
    BoundSql statement(const Database& db) const;
    // The record source a data control would hold: the bare table name while nothing is filtered or
    // sorted, else the statement.
    BoundSql recordSource(const Database& db) const;
};

} // namespace db
