#pragma once
// The head office's main window as data: its menu tree, toolbars, panels, launchers and targets, and the
// caption, hidden items and status bar of the signed-in company.
#include "mainwindow/shell.h"

namespace hqshell {

const mainwindow::Shell& hqShell();

// Makes the head office's main window and runs its load: the factory the splash window's first tick
// calls.
mainwindow::MainWindow* MakeMainWindow();

} // namespace hqshell
