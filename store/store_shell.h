#pragma once
// The store's main window as data: its menu tree, toolbar, flow diagrams, launchers and targets, and the
// status bar of the signed-in shop. Every command whose window is not part of the program yet is shown
// disabled.
#include "mainwindow/shell.h"

namespace store {

const mainwindow::Shell& storeShell();

// Makes the store's main window and runs its load: the factory the splash window's first tick calls.
mainwindow::MainWindow* MakeStoreMainWindow();

// The status bar's shop panel: "门店名称：" and the shop's warehouse (the first row of 仓库档案);
// empty while the shop is bound to none.
QString ShopPanelText(const QString& warehouse);

} // namespace store
