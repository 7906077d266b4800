#include "bench/bench_company.h"
#include "core/application.h"

#include "company/company_bootstrap.h"
#include "core/session.h"
#include "platform/os/program.h"

#include <QApplication>
#include <QDir>

namespace bench {

void needApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "numora_bench";
    static char* argv[] = {name, nullptr};
    new core::Application(argc, argv);
}

BenchCompany::BenchCompany(const QString& company, const QString& companyKind, const QDate& date,
                           const QString& pattern, Windows windows)
    : name(company), kind(companyKind), workDate(date), decimalPattern(pattern) {
    if (windows == Windows::Yes) needApplication();
    os::setProgramFolder(dir.path());
    QDir().mkpath(dir.path() + QStringLiteral("/DATA"));
    open();
}

bool BenchCompany::open() {
    auto& s = core::session();
    s.reset();
    s.DataPath = dir.path() + QStringLiteral("/DATA/");
    s.CompanyName = name;
    s.CompanyKind = kind;
    s.WorkDate = workDate;
    if (!decimalPattern.isEmpty()) s.DecimalPattern = decimalPattern;
    return core::LoadCompanyDatabase();
}

} // namespace bench
