#pragma once
// Where the signed-in company's database file and its backup folders live: always inside the data folder.
#include <QString>

namespace core {

// Refusal of a company name that could not safely name files and folders.
inline const QString UnsafeCompanyNameText =
    QStringLiteral("单位名称不能含有“/”、“\\”、“..”、引号、方括号或控制字符！");

// False when the name is empty after trimming or holds a path separator, "..", a control character, a
// quote or a square bracket: such a name would lead a path out of the data folder or into a statement.
bool isSafeCompanyName(const QString& name);

// "<company>进销存数据.mdb"
QString companyDatabaseName();
// `DataPath` + "<company>进销存数据.mdb"
QString companyDatabasePath();
// `DataPath` + company + suffix, the folder without a closing "/".
QString companyFolder(const QString& suffix);

} // namespace core
