// Numorahq: the head-office edition.
#include "core/ui/application.h"
#include "core/edition.h"
#include "hqshell/hq_shell.h"
#include "mainwindow/main_window.h"
#include "signin/startup.h"

int main(int argc, char** argv) {
    core::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Numorahq"));
    // Closing the last window does not end the program, so closing the sign-in windows leaves the
    // event loop running.
    QApplication::setQuitOnLastWindowClosed(false);
    core::setEdition(core::Edition::hq());
    mainwindow::setShell(hqshell::hqShell());
    // The edition, shell and main-window factory are all set before signin::Main runs.
    signin::setMainWindowFactory(hqshell::MakeMainWindow);
    signin::Main();
    return app.exec();
}
