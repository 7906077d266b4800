// Opens a company as the program's load does, from a program folder of its own, and keeps it open until
// its input ends. Prints "opened", or "ended" and the messages shown when the load ended the program.
//   company_open_child <program folder> <company>
#include "company/company_bootstrap.h"
#include "core/session.h"
#include "platform/os/program.h"
#include "platform/ui/scripted_prompts.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    ui::ScriptedPrompts prompts;
    os::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    os::setProgramEndHandler([&prompts](int) {
        std::printf("ended\n%s\n", prompts.texts().join(u'\n').toUtf8().constData());
        std::fflush(stdout);
        std::_Exit(3);
    });
    auto& s = core::session();
    s.DataPath = os::programFolder() + QStringLiteral("/DATA/");
    s.CompanyName = QString::fromLocal8Bit(argv[2]);
    s.CompanyKind = core::CommercialKind;
    s.WorkDate = QDate(2026, 12, 14);
    if (!core::LoadCompanyDatabase()) return 3;
    std::printf("opened\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    s.closeDatabases();
    return 0;
}
