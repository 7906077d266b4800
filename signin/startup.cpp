#include "signin/startup.h"

#include "core/edition.h"
#include "signin/login_dialog.h"
#include "core/session.h"
#include "signin/startup_screens.h"
#include "platform/os/program.h"
#include "platform/desktop/single_instance.h"
#include "platform/prompts/prompts.h"

#include <QApplication>

namespace signin {
namespace {
std::function<QWidget*()> factory;
QPointer<QWidget> main;
QPointer<SplashWindow> splash;
QPointer<LoginDialog> login;
bool splashShown = false;
desktop::SingleInstance* instance = nullptr;
} // namespace

void Main() {
    const core::Edition& e = core::edition();
    if (!instance) instance = new desktop::SingleInstance(e.name, e.instanceCaptions(), qApp);
    if (!instance->claim()) {
        prompts::prompts().message(e.alreadyRunningText, prompts::Icon::Question, e.alreadyRunningTitle);
        instance->raiseOtherCopy();
        os::endProgram(0);
        return;
    }
    login = new LoginDialog;
    if (!core::session().FirstCompanyMode) login->show();
}

void setMainWindowFactory(std::function<QWidget*()> f) {
    factory = std::move(f);
}

QWidget* mainWindow() {
    if (!main && factory) main = factory();
    return main;
}

void ShowSplash() {
    if (splashShown) return;
    splashShown = true;
    splash = new SplashWindow;
    splash->show();
    splash->raise();
}

SplashWindow* splashWindow() {
    return splash;
}

void UnloadSplash() {
    if (splash) splash->Unload();
}

LoginDialog* loginWindow() {
    return login;
}

void resetStartup() {
    if (splash) delete splash.data();
    if (login) delete login.data();
    if (main) delete main.data();
    splashShown = false;
    delete instance;
    instance = nullptr;
}

} // namespace signin
