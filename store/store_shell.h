#pragma once
// The store's main window as data: its menu tree, toolbar, flow diagrams, launchers and targets, and the
// status bar of the signed-in shop.
#include "mainwindow/shell.h"
#include "stock/group_totals.h"

#include <QDate>

namespace store {

const mainwindow::Shell& storeShell();

// Makes the shop's windows known by name to the shared windows that open them (the print and export
// windows, the cash journal with its options, the grouped totals): what the program does before it makes
// the main window.
void registerStoreWindows();

// Makes the store's main window and runs its load: the factory the splash window's first tick calls.
mainwindow::MainWindow* MakeStoreMainWindow();

// "本月销售报表": the month of the working date in 销售出货, by 销售日期, of the kinds 销售出库 and 销售退回,
// grouped by product (产品名称, 规格型号, 单位; 数量, 单价, 总价).
stock::SumSpec MonthlySalesReport(db::Database& db, const QDate& workDate);
// "自定义销售报表": the kind filter the condition dialog adds to the user's condition.
db::BoundSql SalesKindsCondition(db::Database& db);

// The status bar's shop panel: "门店名称：" and the shop's warehouse (the first row of 仓库档案);
// empty while the shop is bound to none.
QString ShopPanelText(const QString& warehouse);

} // namespace store
