// Numorastore: the store edition, run by a shop.
#include "core/ui/application.h"
#include "core/edition.h"
#include "mainwindow/main_window.h"
#include "signin/startup.h"
#include "store/store_shell.h"

int main(int argc, char** argv) {
    core::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Numorastore"));
    // The application keeps running after its last window closes, so windows can close between
    // sign-in and the main window.
    QApplication::setQuitOnLastWindowClosed(false);
    core::setEdition(core::Edition::store());
    mainwindow::setShell(store::storeShell());
    // The store edition, its shell and its main-window factory are set before signin::Main starts
    // sign-in.
    signin::setMainWindowFactory(store::MakeStoreMainWindow);
    signin::Main();
    return app.exec();
}
