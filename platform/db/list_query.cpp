/*
 * Builds the SQL of a ListQuery from checked, quoted names: a WHERE with one placeholder, an ORDER
 * BY and the matching parameter list. These either go to Database::table for a recordset or are
 * joined into one statement, and an unknown name throws before anything runs.
 */
#include "platform/db/list_query.h"

#include "platform/db/database.h"

namespace db {
namespace {

QString whereOf(const Database& db, const ListQuery& q) {
    // The single ? is written under the same test that makes paramsOf supply its one value, so the
    // two must change together.
    return q.filterColumn.isEmpty() ? QString()
                                    : db.checkedColumn(q.table, q.filterColumn) + QStringLiteral("=?");
}

QString orderOf(const Database& db, const ListQuery& q) {
    if (q.sortColumn.isEmpty()) return QString();
    return db.checkedColumn(q.table, q.sortColumn) +
           (q.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

QVariantList paramsOf(const ListQuery& q) {
    return q.filterColumn.isEmpty() ? QVariantList() : QVariantList{q.filterValue};
}

} // namespace

Recordset ListQuery::open(Database& db) const {
    return db.table(table, whereOf(db, *this), paramsOf(*this), orderOf(db, *this));
}

BoundSql ListQuery::statement(const Database& db) const {
    QString sql = QStringLiteral("SELECT* FROM ") + db.checkedTable(table);
    const QString where = whereOf(db, *this);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    const QString order = orderOf(db, *this);
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order;
    return {sql, paramsOf(*this)};
}

BoundSql ListQuery::recordSource(const Database& db) const {
    if (isPlain()) {
        // Called only for its check, so an unknown table throws here; the name goes back as the
        // caller wrote it, unquoted.
        db.checkedTable(table);
        return {table, {}};
    }
    return statement(db);
}

} // namespace db
