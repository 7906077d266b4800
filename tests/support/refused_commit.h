#pragma once
// Books that refuse a commit as the engine refuses it at the commit itself: every change of a table adds a
// row whose foreign key is checked only then (DEFERRABLE INITIALLY DEFERRED) and whose parent never exists.
// The change's statements all succeed; its commit fails with the engine's constraint error and the
// transaction stays open for its rollback.
#include "platform/db/database.h"

#include <QString>

namespace testing_support {

inline void refuseCommitsChanging(db::Database& db, const QString& table) {
    db.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    db.exec(QStringLiteral("CREATE TABLE 提交核对_父 (键 TEXT PRIMARY KEY)"));
    db.exec(QStringLiteral(
        "CREATE TABLE 提交核对 (键 TEXT REFERENCES 提交核对_父 (键) DEFERRABLE INITIALLY DEFERRED)"));
    for (const char* event : {"INSERT", "UPDATE"})
        db.exec(QStringLiteral("CREATE TRIGGER 提交核对_%1 AFTER %1 ON %2 BEGIN "
                               "INSERT INTO 提交核对 VALUES ('无'); END")
                    .arg(QLatin1String(event), db.checkedTable(table)));
}

} // namespace testing_support
