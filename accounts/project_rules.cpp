/*
 * Builds the statement for one project's 发出存货 lines and reads their 总价 sum, comparing 所属项目 to the
 * name as a bound parameter.
 */
#include "accounts/project_rules.h"

#include "platform/db/database.h"

namespace accounts {

db::BoundSql ProjectRowsStatement(const std::optional<QString>& project) {
    const QString select = QStringLiteral("SELECT * FROM ") + db::Database::quote(IssueTable);
    // 1>2 is never true, so the statement gives the table's columns with zero rows and binds no
    // parameters.
    if (!project) return {select + QStringLiteral(" WHERE 1>2"), {}};
    return {select + QStringLiteral(" WHERE 所属项目 = ?"), {*project}};
}

bool IssuesHaveProjects(db::Database& db) {
    // The column check ignores case.
    return db.columnNames(IssueTable).contains(core::columns::Project, Qt::CaseInsensitive);
}

QString ProjectTotalText(db::Database& db, const QString& project) {
    const QVariant sum = db.scalar(QStringLiteral("SELECT SUM(总价) AS 总价汇总 FROM ") +
                                       db.checkedTable(IssueTable) + QStringLiteral(" WHERE 所属项目 = ?"),
                                   {project});
    // SUM over no matching rows is NULL, which gives "".
    if (sum.isNull()) return {};
    // Uses 15 significant digits with trailing zeros dropped, so a sum of 1234.50 reads "1234.5".
    return QString::number(sum.toDouble(), 'g', 15);
}

} // namespace accounts
