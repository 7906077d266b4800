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

std::vector<exchange::LogEntry> productRenameLog(int count) {
    std::vector<exchange::LogEntry> log;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        log.push_back(
            {QString::number(i + 1).rightJustified(8, u'0'), QStringLiteral("销售出货"),
             QStringLiteral("UPDATE 销售出货 SET 产品名称='产品%1''' WHERE 一级类型='类%2' AND "
                            "二级类型=' ' AND 三级类型=' ' AND 四级类型=' ' AND 五级类型=' ' AND "
                            "产品名称='产品%1' AND 规格型号='规格' AND 单位='个'")
                 .arg(n, QString::number(i % 10))});
    }
    return log;
}

} // namespace bench
