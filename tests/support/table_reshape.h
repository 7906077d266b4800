#pragma once
// A table of a file made over in another shape, as a database tool leaves it: a column dropped, moved or
// added, the rows kept in the columns that stay.
#include "platform/db/database.h"

#include <QStringList>
#include <algorithm>

namespace testing_support {

// Rebuilds `table` with the columns named in `columns`, in that order, each of its own type (a name the
// table lacks becomes a text column); the rows stay in table order.
inline void reshapeTable(db::Database& db, const QString& table, const QStringList& columns) {
    const db::ColumnList old = db.columns(table);
    db::ColumnList made;
    QStringList kept;
    for (const QString& name : columns) {
        const auto at =
            std::find_if(old.begin(), old.end(), [&](const db::ColumnDef& c) { return c.name == name; });
        made.push_back({name, at == old.end() ? db::FieldType::Text : at->type});
        if (at != old.end()) kept << db::Database::quote(name);
    }
    const QString scratch = table + QStringLiteral("_reshaped");
    db::Transaction tr(db);
    db.createTable(scratch, made);
    if (!kept.isEmpty())
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
                .arg(db::Database::quote(scratch), kept.join(u','), db::Database::quote(table)));
    db.dropTable(table);
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                .arg(db::Database::quote(scratch), db::Database::quote(table)));
    tr.commit();
}

// Rebuilds `table` with its columns in place, `column` declared as `declared` (as a database tool writes
// it, e.g. "TEXT"); the rows stay, each value as the new declaration takes it.
inline void retypeColumn(db::Database& db, const QString& table, const QString& column,
                         const QString& declared) {
    QStringList made, names;
    for (const db::ColumnDef& c : db.columns(table)) {
        made << db::Database::quote(c.name) + u' ' + (c.name == column ? declared : db::declaredType(c.type));
        names << db::Database::quote(c.name);
    }
    const QString scratch = db::Database::quote(table + QStringLiteral("_retyped"));
    db::Transaction tr(db);
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(scratch, made.join(u',')));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
                .arg(scratch, names.join(u','), db::Database::quote(table)));
    db.dropTable(table);
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(scratch, db::Database::quote(table)));
    tr.commit();
}

// Puts a view of the same name in the place of `table`, reading its rows.
inline void replaceByView(db::Database& db, const QString& table) {
    const QString kept = db::Database::quote(table + QStringLiteral("_原表"));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(db::Database::quote(table), kept));
    db.exec(QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2").arg(db::Database::quote(table), kept));
}

// The table's column names with one left out.
inline QStringList without(db::Database& db, const QString& table, const QString& column) {
    QStringList names = db.columnNames(table);
    names.removeAll(column);
    return names;
}

// The table's column names with one moved to the end.
inline QStringList movedToEnd(db::Database& db, const QString& table, const QString& column) {
    QStringList names = without(db, table, column);
    names << column;
    return names;
}

} // namespace testing_support
