#pragma once
// Where the signed-in company's database file and its backup folders live: always inside the data folder.
#include <QString>

namespace company {

// "<company>进销存数据.mdb"
QString companyDatabaseName();
// `DataPath` + "<company>进销存数据.mdb"
QString companyDatabasePath();
// `DataPath` + company + suffix, the folder without a closing "/".
QString companyFolder(const QString& suffix);
// The same for another company (one being created).
QString companyFolder(const QString& company, const QString& suffix);

} // namespace company
