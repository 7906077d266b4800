#include "core/session.h"

#include "platform/vb/vb.h"

namespace core {

Session& session() {
    static Session s;
    return s;
}

bool Session::isIndustrial() const {
    return vb::Trim(CompanyKind) == IndustrialKind;
}

void Session::closeDatabases() {
    AdoConn.reset();
    Db.reset();
}

void Session::reset() {
    closeDatabases();
    *this = Session();
}

} // namespace core
