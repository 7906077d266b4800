#include "company/company_paths.h"

#include "core/edition.h"
#include "core/session.h"
#include "platform/vb/vb.h"

namespace company {

QString companyDatabaseName() {
    return vb::Trim(core::session().CompanyName) + core::edition().companyDbSuffix;
}

QString companyDatabasePath() {
    return vb::Trim(core::session().DataPath + companyDatabaseName());
}

QString companyFolder(const QString& suffix) {
    return companyFolder(core::session().CompanyName, suffix);
}

QString companyFolder(const QString& company, const QString& suffix) {
    return core::session().DataPath + vb::Trim(company) + suffix;
}

} // namespace company
