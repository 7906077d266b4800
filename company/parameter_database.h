#pragma once
// The parameter database: one operator table per company, named after the company. Listing companies
// and operators, checking a sign-in, creating companies, adding operators and changing passwords.
#include "platform/db/database.h"
#include "platform/db/table_def.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace company {

// "<DataPath><parameter database name>".
QString parameterDbPath();
// Opens the parameter database, creating it when the file is missing.
std::unique_ptr<db::Database> openParameterDatabase();

// Names of the operator tables, in the order the database lists them; names beginning "MSys" left out.
QStringList companyNames(const db::Database& db);
// The first operator table whose columns are not the edition's (单位名称, 操作人员, 密码, head office's
// 单位属性, 级别, all text) by name, in order and by kind of value (db::firstLayoutDifference); none when
// every one is whole. Reads the schema only.
std::optional<db::LayoutDifference> operatorTableDifference(const db::Database& db);
// The 操作人员 value of every row of the company's table, first row to last.
QStringList operatorNames(db::Database& db, const QString& company);

struct [[nodiscard]] LoginCheck {
    enum Result { Ok, NoOperator, WrongPassword } result = NoOperator;
    QString level; // trimmed 级别
    QString kind;  // trimmed 单位属性
};
// Looks for the first row whose trimmed 操作人员 equals the operator and tests the password exactly as
// typed. A password still kept in plain text is replaced by its hash on success.
LoginCheck checkLogin(db::Database& db, const QString& company, const QString& operatorName,
                      const QString& typedPassword);

// Why a trimmed company name cannot be used as a table and folder name, or an empty text.
QString unusableCompanyNameReason(const QString& name);
// True when a table of that name (ignoring case), or a name the engine keeps for itself, exists.
bool companyExists(db::Database& db, const QString& name);
// The company's three folders (those missing), its operator table and its first operator.
void createCompany(db::Database& db, const QString& name, const QString& operatorName,
                   const QString& password, const QString& kind);
// The folders made for a company: journal, exit backup and the other backup folder.
QStringList companyFolders(const QString& name);

bool operatorExists(db::Database& db, const QString& company, const QString& operatorName);
void addOperator(db::Database& db, const QString& company, const QString& operatorName,
                 const QString& password, const QString& kind);
// Sets the hash of the new password on every row of the operator (trimmed names compared).
void changePassword(db::Database& db, const QString& company, const QString& operatorName,
                    const QString& newPassword);

} // namespace company
