// Numorahq: the head-office edition.
#include "core/edition.h"
#include "core/startup.h"
#include "mainwindow/main_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Numorahq"));
    QApplication::setQuitOnLastWindowClosed(false);
    core::setEdition(core::Edition::hq());
    // The splash window's first tick makes the main window; its load shows it.
    core::setMainWindowFactory([] {
        auto* w = new mainwindow::MainWindow;
        w->MDIForm_Load();
        return w;
    });
    core::Main();
    return app.exec();
}
