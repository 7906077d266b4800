// Numorastore: the store edition, run by a shop.
#include "core/edition.h"
#include "mainwindow/main_window.h"
#include "signin/startup.h"
#include "store/store_shell.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Numorastore"));
    QApplication::setQuitOnLastWindowClosed(false);
    core::setEdition(core::Edition::store());
    core::setMainWindowFactory(store::MakeStoreMainWindow);
    core::Main();
    return app.exec();
}
