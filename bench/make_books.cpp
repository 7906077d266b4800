// Makes a head-office program folder holding one company with the scaling benchmarks' books, for timing
// the real program (bench/real_program_open.sh):
//   numora_make_books <program folder> <company> <lines> <operator> <password>
// The folder must not hold a company of that name yet. The company is commercial; its books are
// bench::fillScalingBooks(lines).
#include "bench/bench_company.h"
#include "company/company_bootstrap.h"
#include "company/parameter_database.h"
#include "core/edition.h"
#include "core/session.h"
#include "platform/os/program.h"

#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <program folder> <company> <lines> <operator> <password>\n", argv[0]);
        return 2;
    }
    bench::needApplication();
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString company = QString::fromLocal8Bit(argv[2]);
    const int lines = QString::fromLocal8Bit(argv[3]).toInt();
    core::setEdition(core::Edition::hq());
    os::setProgramFolder(folder);
    auto& s = core::session();
    s.DataPath = folder + u'/' + core::edition().dataFolderName + u'/';
    QDir().mkpath(s.DataPath);
    try {
        auto parameters = company::openParameterDatabase();
        if (company::companyExists(*parameters, company)) {
            std::fprintf(stderr, "%s already holds that company\n", argv[1]);
            return 1;
        }
        company::createCompany(*parameters, company, QString::fromLocal8Bit(argv[4]),
                               QString::fromLocal8Bit(argv[5]), core::CommercialKind);
        parameters.reset();
        s.CompanyName = company;
        s.CompanyKind = core::CommercialKind;
        s.WorkDate = QDate::currentDate();
        if (!company::LoadCompanyDatabase()) {
            std::fprintf(stderr, "the company could not be made\n");
            return 1;
        }
        bench::fillScalingBooks(*s.Db, lines);
        s.closeDatabases();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
