#pragma once
// The windows and commands the launchers run. A target without an opener is a command the edition
// does not have: its menu items, buttons and chooser entries are shown disabled.
#include <QString>
#include <functional>

class QWidget;

namespace mainwindow {

struct Target {
    QString name;     // the window class or command
    QString formName; // the window's object name, empty for a command
    std::function<void(QWidget* owner)> open;
};

} // namespace mainwindow
