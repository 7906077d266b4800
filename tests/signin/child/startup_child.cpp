// Starts a program's start procedure (head office, or the store with "store") as a copy of the program
// does, once a start signal (a file) appears, so that several copies start at the same moment. Prints
// "refused" and ends when the procedure ends the program, "running" when it went on to its windows; then
// runs until it is killed.
//   startup_child <program folder> <start signal file> [store]
#include "core/application.h"
#include "core/edition.h"
#include "platform/os/program.h"
#include "platform/ui/scripted_prompts.h"
#include "signin/startup.h"

#include <QApplication>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    core::Application app(argc, argv);
    if (argc != 3 && argc != 4) return 2;
    QApplication::setQuitOnLastWindowClosed(false);
    ui::ScriptedPrompts prompts;
    os::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    os::setProgramEndHandler([](int) {
        std::printf("refused\n");
        std::fflush(stdout);
        std::_Exit(0);
    });
    const bool store = argc == 4 && QByteArray(argv[3]) == "store";
    core::setEdition(store ? core::Edition::store() : core::Edition::hq());
    const QString signal = QString::fromLocal8Bit(argv[2]);
    std::printf("waiting\n");
    std::fflush(stdout);
    while (!QFile::exists(signal))
        QThread::usleep(200);
    core::Main();
    std::printf("running\n");
    std::fflush(stdout);
    return app.exec();
}
