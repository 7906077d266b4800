// Opens a company as the program's load does, from a program folder of its own, and keeps it open until
// its input ends. Prints "opened", or "ended" and the messages shown when the load ended the program.
//   company_open_child <program folder> <company>
#include "company/company_bootstrap.h"
#include "platform/ui/scripted_prompts.h"
#include "tests/support/child_company.h"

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
    auto& s = testing_support::startChildSession(argv[1], argv[2], QDate(2026, 12, 14), [&prompts](int) {
        std::printf("ended\n%s\n", prompts.texts().join(u'\n').toUtf8().constData());
        std::fflush(stdout);
        std::_Exit(3);
    });
    if (!company::LoadCompanyDatabase()) return 3;
    std::printf("opened\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    s.closeDatabases();
    return 0;
}
