#pragma once
// Where the signed-in company's database file and its backup folders live: always inside the data folder.
// Every path made from a company name is listed here once, so that what the engine has to open can be
// measured against its limit before a company is made or its books are opened. The engine measures a path
// as it is handed (platform/db/path_limit.h): the text itself, made absolute from the current folder when
// relative, nothing cleaned, no link among its folders followed; so the data folder counts as it is
// written, a link in it or of its own name leading to a deep or a short folder alike.
#include <QString>

namespace company {

// "<company>进销存数据.mdb"
QString companyDatabaseName();
// The same for another company.
QString companyDatabaseName(const QString& company);
// `DataPath` + "<company>进销存数据.mdb"
QString companyDatabasePath();
// `DataPath` + company + suffix, the folder without a closing "/".
QString companyFolder(const QString& suffix);
// The same for another company (one being created).
QString companyFolder(const QString& company, const QString& suffix);
// The exit copy kept from the exit before: "<company>进销存数据_上一次.mdb".
QString previousExitCopyName(const QString& company);
// The name a new exit copy is written under until it is checked: "<company>进销存数据.mdb.new".
QString freshExitCopyName(const QString& company);

// The most bytes (UTF-8) a company name may take so that every file and folder named after it fits in
// one name of the file system.
int companyNameByteLimit();

// How the paths made from a company name fit in a data folder.
struct CompanyPathRoom {
    // The bytes of the longest path the engine opens that is made from the name in the folder: the books,
    // the journal copy, the exit copies, each under the name it is written under first.
    qsizetype longest = 0;
    // The most bytes of a name whose paths all fit in the folder (companyNameByteLimit at most; 0 or less
    // when not even an empty name would fit).
    int nameBytesAllowed = 0;
    bool fits() const;
};
// For a data folder ("/" at its end) and a company name: whether every path fits the engine's limit, and
// how long a name the folder allows. Each path is measured as the engine is handed it, no link of its
// folders followed and nothing cleaned.
CompanyPathRoom companyPathRoom(const QString& dataFolder, const QString& company);

// A new company whose paths would not fit in the data folder: how long a name this folder allows.
QString CompanyNameTooLongText(const CompanyPathRoom& room);
// Books whose paths do not fit in the data folder the program runs from, refused at the sign-in.
QString DataFolderTooLongText(const QString& dataFolder, const QString& company, const CompanyPathRoom& room);
// Tells DataFolderTooLongText when the signed-in company's paths do not fit its data folder; true then.
[[nodiscard]] bool ToldFolderTooLong();

} // namespace company
