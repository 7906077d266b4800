#include "core/session.h"

#include "core/company_file_lock.h"
#include "platform/db/recordset.h"

#include "platform/prompts/program_title.h"
#include "platform/vb/vb.h"

namespace core {

namespace {
Session& theSession() {
    static Session s;
    return s;
}
} // namespace

Session& session() {
    // The messages of the parts below the session (grids, print preview) carry its title as well.
    static const bool titled = [] {
        prompts::setProgramTitleReader([] { return theSession().AppTitle; });
        return true;
    }();
    (void)titled;
    return theSession();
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
