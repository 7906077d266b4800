#pragma once
// What the account windows do alike: the toolbar's buttons, the status
// panels, the date box, the remark of a grid row entered through the text entry box, and the clean-up of
// rows left without amounts on closing.
#include "core/messages.h"
#include "platform/db/db_error.h"

#include <QString>
#include <QStringList>
#include <QStyle>
#include <functional>
#include <optional>
#include <span>

class QAction;
class QDateEdit;
class QDialog;
class QLabel;
class QStatusBar;
class QWidget;

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace db {
class Database;
}

namespace accounts {

// A message with the question icon, and a yes/no question, under the program's title.
// The session's company database; null while none is open.
db::Database* database();

// A button with a standard icon of the toolbar's window.
QAction* AddIconButton(ui::KeyedToolBar* toolbar, const char* key, const char* caption, const char* tip,
                       QStyle::StandardPixmap icon);
// 打印 and 导出 (under `exportKey`, with the tool tip `exportTip`), offered once their windows are part
// of the program.
void AddPrintAndExport(ui::KeyedToolBar* toolbar, const char* exportKey, const char* exportTip = "");
// The buttons of the ledgers and of the cash journal: 保存 增加 删除 计算 打印 导出 帮助 退出.
void AddJournalButtons(ui::KeyedToolBar* toolbar, const char* exportKey, const char* exportTip = "");

// StatusBar1 with one panel per entry of `panels`, named Panel1, Panel2, ...; the panel at `stretching`
// takes the spare width (none with -1).
QStatusBar* MakeStatusBar(QWidget* window, std::span<QLabel*> panels, int stretching = -1);
// The texts in the panels, each panel as wide as its text.
void ShowStatusPanels(QStatusBar* bar, std::span<QLabel* const> panels, const QStringList& texts);

// On closing: `drop` deletes the rows still waiting for their amounts; a failure is shown. A browsing
// operator writes nothing.
void DropWaitingRows(const std::function<void(db::Database&)>& drop);

// DTPicker1: a date with its calendar, shown as "2024年3月5日".
QDateEdit* MakeDatePicker(QWidget* window);

// Asks for the remark of the grid's current row in the text entry box, which starts from `current`
// trimmed, and writes the answer with `write`; after a write the grid reads its rows again. A failed
// write's error is handed back for the window to report.
[[nodiscard]] std::optional<db::DbError> EnterRemark(QWidget* window, ui::DataGrid* grid,
                                                     const QString& current,
                                                     const std::function<void(const QString&)>& write);

} // namespace accounts
