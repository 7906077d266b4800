#include "signin/startup.h"

#include "core/edition.h"
#include "signin/login_dialog.h"
#include "core/session.h"
#include "signin/startup_screens.h"
#include "platform/os/program.h"
#include "platform/os/settings_file.h"
#include "platform/desktop/single_instance.h"
#include "platform/prompts/prompts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>
#include <memory>

namespace signin {
namespace {
std::function<QWidget*()> factory;
QPointer<QWidget> main;
QPointer<SplashWindow> splash;
QPointer<LoginDialog> login;
bool splashShown = false;
desktop::SingleInstance* instance = nullptr;
QString qtTranslationsFolder;
Q_LOGGING_CATEGORY(startLog, "numora.start")
} // namespace

bool loadQtTranslations(const QString& folder) {
    static QPointer<QTranslator> installed;
    auto t = std::make_unique<QTranslator>(qApp);
    if (!t->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                 folder))
        return false;
    delete installed.data(); // takes itself out of the application
    QCoreApplication::installTranslator(t.get());
    installed = t.release();
    return true;
}

void setQtTranslationsFolder(const QString& folder) {
    qtTranslationsFolder = folder;
}

void Main() {
    const QString qtTexts = qtTranslationsFolder.isEmpty()
                                ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                : qtTranslationsFolder;
    const bool translated = loadQtTranslations(qtTexts);
    const core::Edition& e = core::edition();
    if (!instance) instance = new desktop::SingleInstance(e.name, e.instanceCaptions(), qApp);
    if (!instance->claim()) {
        prompts::prompts().message(e.alreadyRunningText, prompts::Icon::Question, e.alreadyRunningTitle);
        instance->raiseOtherCopy();
        os::endProgram(0);
        return;
    }
    // Read once, before any file is made or opened: a file is made or opened only with a password the
    // settings file holds as written, and the program keeps it to its end whatever the file holds later.
    if (const QString problem = os::readSettingsAtStart(); !problem.isEmpty()) {
        prompts::prompts().message(problem, prompts::Icon::Error, core::session().AppTitle);
        os::endProgram(1);
        return;
    }
    login = new LoginDialog;
    // Told once the login has found the data folder, where the log is.
    if (!translated) qCWarning(startLog).noquote() << "Qt's Chinese texts not found in" << qtTexts;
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
