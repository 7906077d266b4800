#pragma once
// The project material list: the issued lines of one project (发出存货.所属项目) and their total.
#include "core/schema_names.h"
#include "platform/db/bound_sql.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace accounts {

inline const QString& IssueTable = core::tables::StockOutLines;
inline const QString& ProjectTable = core::tables::Projects;

// The lines of the project, the name compared whole; no rows while no project is chosen.
db::BoundSql ProjectRowsStatement(const std::optional<QString>& project);
// Whether 发出存货 has 所属项目: the sales layout has none. Throws db::DbError.
bool IssuesHaveProjects(db::Database& db);
// The sum of 总价 over the project's lines as plain text; "" when it has none. Throws db::DbError (also
// when 发出存货 has no 所属项目).
QString ProjectTotalText(db::Database& db, const QString& project);

} // namespace accounts
