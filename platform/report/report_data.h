#pragma once
// The rows a report reads: column names and the rows in the order of its query.
#include "platform/db/bound_sql.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace db {
class Database;
}

namespace report {

struct ReportData {
    QStringList fields;
    std::vector<QVariantList> rows;

    int fieldIndex(const QString& name) const; // -1 when absent (names compared ignoring case)
    // The total of a column over the rows of those indexes (all rows when null); an empty value adds
    // nothing.
    double sum(int column, const std::vector<int>* of = nullptr) const;

    // Runs a statement with its bound values; a bare table name reads the whole table in table order.
    // Throws db::DbError when the engine refuses it.
    static ReportData read(db::Database& db, const db::BoundSql& source);
};

} // namespace report
