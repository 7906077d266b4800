// Numorahq: the head-office edition.
#include "core/edition.h"
#include "core/session.h"
#include "core/startup.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>

namespace {
// The main window: its caption is the program title; its activation ends the splash.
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
        QObject::connect(qApp, &QApplication::lastWindowClosed, qApp, &QApplication::quit);
        return w;
    });
    core::Main();
    return app.exec();
}
