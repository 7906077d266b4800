#pragma once
// Every command that opens a working window or runs a system command, with the hand-over values it
// sets first: the main menu, the pop-up menus, the toolbars, the picture panels and the choosers.
#include "mainwindow/launcher.h"

#include <QStringList>
#include <vector>

namespace mainwindow {

// The head office's launchers.
const std::vector<Launcher>& launchers();
// In the launchers of the current shell.
const Launcher* findLauncher(const QString& name);

// The summary, report-list and query commands, each a launcher and a target named after its menu item.
const QStringList& reportCommands();

// The name of a chooser entry's launcher: "Form36:销售退回".
QString chooserEntry(const QString& formName, const QString& entry);

// Sets the launcher's hand-over values (and `StockOutTable` by its rule and the company kind).
void applyHandOver(const Launcher& l);

} // namespace mainwindow
