#pragma once
// The query a condition dialog or a report command hands to the results window, the print window or the
// grouped totals: the table, its condition (the text after WHERE, with its values) and the statement.
#include "platform/db/bound_sql.h"

#include <QString>

namespace core {

struct QueryParts {
    QString table;
    db::BoundSql condition; // the text after WHERE, with its values
    db::BoundSql statement; // SELECT * FROM table WHERE condition

    bool isEmpty() const { return statement.isEmpty(); }
};

} // namespace core
