#pragma once
// The start procedure and the hand-over between the windows of the start-up chain: login, company
// window (first company), working date, splash, main window.
#include <QPointer>
#include <QWidget>
#include <functional>

namespace signin {

class SplashWindow;
class LoginDialog;

// The program's entry: puts Qt's own texts in Chinese, refuses a second copy, otherwise shows the login
// window. Qt's texts not found, the program starts with them in English and says so in its log.
void Main();

// Qt's own texts (its dialogs, the print dialog and preview, a text box's menu) in Chinese, from the
// "qtbase" translation in `folder`, in place of any loaded before; false when it is not there.
bool loadQtTranslations(const QString& folder);
// The folder `Main` reads Qt's translations from: Qt's own unless set (empty puts Qt's back).
void setQtTranslationsFolder(const QString& folder);

// Made by the program: the main window the splash shows (created at the splash's first tick).
void setMainWindowFactory(std::function<QWidget*()> factory);
QWidget* mainWindow();

// Shows the splash window (once: showing it again has no further effect).
void ShowSplash();
SplashWindow* splashWindow();
// The main window's show unloads the splash.
void UnloadSplash();

// The login window, while it exists.
LoginDialog* loginWindow();

// Back to a fresh start (tests run several starts in one process).
void resetStartup();

} // namespace signin
