#pragma once
// The start procedure and the hand-over between the windows of the start-up chain: login, company
// window (first company), working date, splash, main window.
#include <QPointer>
#include <QWidget>
#include <functional>

namespace signin {

class SplashWindow;
class LoginDialog;

// The program's entry: refuses a second copy, otherwise shows the login window.
void Main();

// Made by the program: the main window the splash shows (created at the splash's first tick).
void setMainWindowFactory(std::function<QWidget*()> factory);
QWidget* mainWindow();

// Shows the splash window (once: showing it again has no further effect).
void ShowSplash();
SplashWindow* splashWindow();
// The main window's activation unloads the splash.
void UnloadSplash();

// The login window, while it exists.
LoginDialog* loginWindow();

// Back to a fresh start (tests run several starts in one process).
void resetStartup();

} // namespace signin
