#pragma once
// One program at a time on a company file. The crash journal counts on one writer per file: a second
// program on the same file (another user, or another program folder over the same data folder) would
// put its journal copy back over the first one's work. The lock is a file beside the company file,
// held from the load until the company is closed; whoever holds it, the system lets it go at the end.
#include <QString>

namespace company {

// "<company file>.lock"
QString CompanyLockPath(const QString& databasePath);
// The refusal of a second program, naming the file.
QString CompanyFileInUseText(const QString& databasePath);

// Takes the lock of `session().DatabasePath` (kept until `Session::closeDatabases`). When another program
// holds it (or it cannot be taken) the user is told, the program ends and nothing is touched: false.
[[nodiscard]] bool LockCompanyFile();
// True while this program holds its company file's lock.
bool CompanyFileLocked();

} // namespace company
