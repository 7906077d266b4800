#pragma once
// A statement with placeholders and the values bound to them, in order: how a window hands the query it
// shows over to another window, which runs it as it is.
#include <QString>
#include <QVariantList>

namespace db {

struct BoundSql {
    QString sql;
    QVariantList params;

    bool isEmpty() const { return sql.isEmpty(); }
    bool operator==(const BoundSql&) const = default;
};

} // namespace db
