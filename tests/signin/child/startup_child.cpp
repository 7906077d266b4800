// Starts a program's start procedure (head office, or the store with "store") as a copy of the program
// does, once a start signal (a file) appears, so that several copies start at the same moment. Prints
// "refused" and ends when the procedure ends the program, "running" when it went on to its windows; then
// runs until it is killed, or until the line "close" comes on its input: then it is closed as a user
// closes it, by a click on 退出 of the window it shows, and ends as the program ends.
//   startup_child <program folder> <start signal file> [store]
#include "core/ui/application.h"
#include "core/edition.h"
#include "platform/os/program.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/scripted_prompts.h"
#include "signin/startup.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The 退出 button of the start-up window on the screen (the login, or the first company's window).
QWidget* quitButton() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        for (auto* bar : w->findChildren<ui::KeyedToolBar*>())
            if (QAction* no = bar->button(QStringLiteral("NO"))) return bar->widgetForAction(no);
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    core::ui::Application app(argc, argv);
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
    signin::Main();
    std::printf("running\n");
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char line[64] = {};
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        if (QByteArray(line).trimmed() != "close") return;
        os::setProgramEndHandler({}); // the program's own end from here on
        if (QWidget* quit = quitButton()) QTest::mouseClick(quit, Qt::LeftButton);
        std::printf("not closed\n");
        std::fflush(stdout);
    });
    return app.exec();
}
