#pragma once
// The windows and commands the launchers run. A target without an opener is a command the edition
// does not have: its menu items, buttons and chooser entries are shown disabled.
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace mainwindow {

struct Target {
    QString name;     // the window class or command
    QString formName; // the window's object name, empty for a command
    std::function<void(QWidget* owner)> open;
};

// In the targets of the current shell.
const Target* findTarget(const QString& name);

// True when the launcher exists and its target has an opener.
bool isAvailable(const QString& launcherName);

// Runs a launcher: sets its hand-over values and opens its window, owned by the main window, by nobody
// or by the opener as the launcher says. False when its target has no opener.
bool launch(const QString& launcherName, QWidget* mainWindow, QWidget* opener = nullptr);

} // namespace mainwindow
