#pragma once
// The look-ups in the current shell (`shell()`): its menu items, panels, launchers and targets, and running
// a launcher. With no shell set they find nothing.
#include "mainwindow/launcher.h"
#include "mainwindow/menu_tree.h"
#include "mainwindow/navigation_panels.h"
#include "mainwindow/target.h"

#include <QString>
#include <vector>

class QWidget;

namespace mainwindow {

const MenuItemDef* findMenuItem(const QString& name);
// The items under a menu, in order.
std::vector<const MenuItemDef*> childrenOf(const QString& parent);

const PanelDef* findPanelByArray(const QString& arrayName);
const PanelButtonDef* findPanelButton(const QString& arrayName, int index);

const Launcher* findLauncher(const QString& name);

const Target* findTarget(const QString& name);

// True when the launcher exists and its target has an opener.
bool isAvailable(const QString& launcherName);

// Runs a launcher: sets its hand-over values and opens its window, owned by the main window, by nobody
// or by the opener as the launcher says. False when its target has no opener.
bool launch(const QString& launcherName, QWidget* mainWindow, QWidget* opener = nullptr);

} // namespace mainwindow
