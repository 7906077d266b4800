#include "core/session.h"

#include "core/company_file_lock.h"
#include "platform/db/recordset.h"

#include "platform/vb/vb.h"

namespace core {

Session& session() {
    static Session s;
    return s;
}

std::unique_ptr<os::FileLock>& companyFileLock() {
    static std::unique_ptr<os::FileLock> lock;
    return lock;
}

bool Session::isIndustrial() const {
    return vb::Trim(CompanyKind) == IndustrialKind;
}

void Session::closeDatabases() {
    // A list's count on a worker connection is of no use once the books close, and a program ending or
    // a copy put back over the file waits for none.
    db::Recordset::stopBackgroundCounts();
    AdoConn.reset();
    Db.reset();
    companyFileLock().reset();
}

void Session::reset() {
    closeDatabases();
    *this = Session();
}

} // namespace core
