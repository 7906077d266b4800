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

// The head office's targets.
const std::vector<Target>& targets();
// In the targets of the current shell.
const Target* findTarget(const QString& name);

// Makes every window of the head office's table known by its name to the shared dialogs that open
// windows of folders above theirs (`core::openRegisteredWindow`): the table is the one list of openers. The
// head office's shell becomes the current one.
void registerWindows();

// True when the launcher exists and its target has an opener.
bool isAvailable(const QString& launcherName);

// Runs a launcher: sets its hand-over values and opens its window, owned by the main window, by nobody
// or by the opener as the launcher says. False when its target has no opener.
bool launch(const QString& launcherName, QWidget* mainWindow, QWidget* opener = nullptr);

} // namespace mainwindow
