#pragma once
// One command of the main window, a panel or a chooser: the hand-over values it sets and the window
// or command it then runs.
#include "core/hand_over.h"

#include <QString>

namespace mainwindow {

// Who owns the opened window.
enum class Owner { MainWindow, None, Opener };

// How a command sets `StockOutTable`.
enum class StockOutRule { Keep, WhenIndustrial, Always };

struct Launcher {
    QString name;   // menu item, toolbar key, window ("Form36") or chooser entry ("Form36:销售退回")
    QString target; // the window class or command that runs, looked up in the target table
    Owner owner = Owner::MainWindow;

    core::HandOverValues handOver;   // what the command sets in `core::handOver()` before it runs
    core::HandOverValues afterClose; // what it sets back once its window has closed, however it closed
    QString StockOutTable;
    StockOutRule stockOutRule = StockOutRule::Keep;
};

// Sets the launcher's hand-over values (and `StockOutTable` by its rule and the company kind).
void applyHandOver(const Launcher& l);

} // namespace mainwindow
