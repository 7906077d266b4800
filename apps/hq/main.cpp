// Numorahq: the head-office edition.
#include "core/backup_commands.h"
#include "core/company_bootstrap.h"
#include "core/edition.h"
#include "core/session.h"
#include "core/startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QMainWindow>

namespace {
// The main window: its caption is the program title; its activation ends the splash; closing it ends the
// program with the exit backup.
class MainWindow : public QMainWindow {
  public:
    MainWindow() {
        setObjectName(QStringLiteral("MDIForm1"));
        setWindowTitle(core::session().AppTitle);
        resize(1000, 700);
    }

  protected:
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::ActivationChange && isActiveWindow()) core::UnloadSplash();
        QMainWindow::changeEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        e->accept();
        core::ExitWithBackup();
    }
    void showEvent(QShowEvent* e) override {
        QMainWindow::showEvent(e);
        core::UnloadSplash();
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Numorahq"));
    QApplication::setQuitOnLastWindowClosed(false);
    core::setEdition(core::Edition::hq());
    core::setMainWindowFactory([] {
        auto* w = new MainWindow;
        // The load: the company's database is made ready before the window is used.
        core::LoadCompanyDatabase();
        QObject::connect(qApp, &QApplication::lastWindowClosed, qApp, &QApplication::quit);
        return w;
    });
    core::Main();
    return app.exec();
}
