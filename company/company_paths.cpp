#include "company/company_paths.h"

#include "core/edition.h"
#include "core/session.h"
#include "platform/vb/vb.h"

namespace core {

QString companyDatabaseName() {
    return vb::Trim(session().CompanyName) + edition().companyDbSuffix;
}

QString companyDatabasePath() {
    return vb::Trim(session().DataPath + companyDatabaseName());
}

QString companyFolder(const QString& suffix) {
    return companyFolder(session().CompanyName, suffix);
}

QString companyFolder(const QString& company, const QString& suffix) {
    return session().DataPath + vb::Trim(company) + suffix;
}

} // namespace core
