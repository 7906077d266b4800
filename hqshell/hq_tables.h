#pragma once
// The head office's main window as tables: its menu tree, navigation panels, launchers (every command
// that opens a working window or runs a system command, with the hand-over values it sets first) and the
// windows and commands they run. The shell lookups over them are mainwindow/'s.
#include "mainwindow/launcher.h"
#include "mainwindow/menu_tree.h"
#include "mainwindow/navigation_panels.h"
#include "mainwindow/target.h"

#include <QStringList>
#include <vector>

namespace hqshell {

// The head office's menu tree.
const std::vector<mainwindow::MenuItemDef>& menuTree();

// The head office's panels, in the order of the navigation buttons 0 to 5.
const std::vector<mainwindow::PanelDef>& navigationPanels();

// The head office's launchers.
const std::vector<mainwindow::Launcher>& launchers();

// The summary, report-list and query commands, each a launcher and a target named after its menu item.
const QStringList& reportCommands();

// The name of a chooser entry's launcher: "Form36:销售退回".
QString chooserEntry(const QString& formName, const QString& entry);

// The head office's targets.
const std::vector<mainwindow::Target>& targets();

// Makes every window of the head office's table known by its name to the shared dialogs that open
// windows of folders above theirs (`core::openRegisteredWindow`): the table is the one list of openers. The
// head office's shell becomes the current one.
void registerWindows();

} // namespace hqshell
