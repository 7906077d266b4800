/*
 * Builds the signed-in company's file and folder paths from the session's DataPath and trimmed
 * CompanyName, and tells whether a name can be used in them.
 */
#include "core/company_paths.h"

#include "core/edition.h"
#include "core/session.h"
#include "platform/vb/vb.h"

namespace core {

bool isSafeCompanyName(const QString& name) {
    if (vb::Trim(name).isEmpty() || name.contains(QLatin1String(".."))) return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control) return false;
        switch (c.unicode()) {
        case u'/':
        case u'\\':
        case u'\'':
        case u'"':
        case u'[':
        case u']':
            return false;
        default:
            break;
        }
    }
    return true;
}

QString companyDatabaseName() {
    return vb::Trim(session().CompanyName) + edition().companyDbSuffix;
}

QString companyDatabasePath() {
    // The whole path is trimmed, so leading spaces of DataPath and trailing ones after the file
    // name are dropped.
    return vb::Trim(session().DataPath + companyDatabaseName());
}

QString companyFolder(const QString& suffix) {
    return session().DataPath + vb::Trim(session().CompanyName) + suffix;
}

} // namespace core
