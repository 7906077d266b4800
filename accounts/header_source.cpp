/*
 * Finds the registry row saying where a header box takes its values, after recording the table and
 * field in the shared hand-over state; on a miss it inserts the fallback source and looks up once
 * more.
 */
#include "accounts/header_source.h"

#include "core/hand_over.h"
#include "platform/db/database.h"

namespace accounts {

std::optional<dialogs::InputSource> HeaderSource(db::Database& db, const QString& table, const QString& field,
                                                 const dialogs::InputSource& fallback) {
    auto& h = core::handOver();
    h.AttrTable = table;
    h.AttrField = field;
    if (auto found = dialogs::LookupInputSource(db, table, field)) return found;
    db.exec(QStringLiteral("INSERT INTO ") + db.checkedTable(dialogs::RegistryTable) +
                QStringLiteral(" (表名, 字段名, 调入表, 调入字段) VALUES (?,?,?,?)"),
            {table, field, fallback.table, fallback.field});
    return dialogs::LookupInputSource(db, table, field);
}

} // namespace accounts
