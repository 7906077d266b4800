#pragma once
// The store's forms of the shared windows: each is the head-office window opened with the store's
// options (its tables, commands and pickers), never a copy of it.
#include "company/journal.h"

#include <QString>

class QWidget;

namespace core::ui {
class ValueTarget;
}

namespace store {

// The table browser on `BaseTableName` as the master-data menu and the pick list's "增加" open it, with
// "修改" (no picker is behind it).
void OpenTableBrowser(QWidget* owner);
// The table browser opened by a picker: "选入" writes the current row's name field to `target`.
void PickFromTable(QWidget* owner, const QString& table, const core::ui::ValueTarget& target);

// The shop's stock list: to look at, or, with `ProductQueryMode` set, to track a product's sales. A slip
// line opens it through the line picker "WarehouseStockList".
void OpenStockList(QWidget* owner);

// The journal of the shop's slip windows (the sales slip, the return slip): a failed copy at an
// activation ends the program, and every failure says "操作失败".
company::JournalPolicy ShopDocumentJournal();

// Makes the store's pickers known to the shared windows (the table browser as a value picker, the stock list
// as the slips' product picker, the category dialog as the condition query's category picker).
void registerStorePickers();

} // namespace store
