/*
 * Collects the pieces the account windows share. It adds toolbar buttons with standard icons,
 * enabling print and export only when their windows are registered. It also builds and fills the
 * status panels, makes the date picker, and gives a remark entry that returns a write failure
 * instead of throwing. The clean-up of waiting rows on closing runs only with full rights and an
 * open database.
 */
#include "accounts/account_window_parts.h"

#include "accounts/account_windows.h"
#include "core/ui/date_box.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/session.h"
#include "core/ui/value_target.h"
#include "core/window_openers.h"
#include "dialogs/text_entry_box.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>

namespace accounts {

db::Database* database() {
    return core::session().Db.get();
}

// The icon comes from the style of the toolbar's parent widget, so the toolbar must already have a
// parent.
QAction* AddIconButton(ui::KeyedToolBar* toolbar, const char* key, const char* caption, const char* tip,
                       QStyle::StandardPixmap icon) {
    QAction* a =
        toolbar->addButton(QString::fromUtf8(key), QString::fromUtf8(caption), QString::fromUtf8(tip));
    a->setIcon(toolbar->parentWidget()->style()->standardIcon(icon));
    return a;
}

// Each button is enabled only when hasWindowOpener finds its window's registry name.
void AddPrintAndExport(ui::KeyedToolBar* toolbar, const char* exportKey, const char* exportTip) {
    AddIconButton(toolbar, "Print", "打印", "打印表格内容", QStyle::SP_FileIcon)
        ->setEnabled(core::hasWindowOpener(PrintWindowName));
    AddIconButton(toolbar, exportKey, "导出", exportTip, QStyle::SP_ArrowDown)
        ->setEnabled(core::hasWindowOpener(ExportWindowName));
}

void AddJournalButtons(ui::KeyedToolBar* toolbar, const char* exportKey, const char* exportTip) {
    AddIconButton(toolbar, "Save", "保存", "保存新输入内容", QStyle::SP_DialogSaveButton);
    AddIconButton(toolbar, "App", "增加", "增加新内容", QStyle::SP_FileDialogNewFolder);
    AddIconButton(toolbar, "Table_Delete", "删除", "删除表格当前行", QStyle::SP_TrashIcon);
    AddIconButton(toolbar, "Add", "计算", "计算器", QStyle::SP_ComputerIcon);
    AddPrintAndExport(toolbar, exportKey, exportTip);
    AddIconButton(toolbar, "Help", "帮助", "帮助", QStyle::SP_DialogHelpButton);
    AddIconButton(toolbar, "Quit", "退出", "退出", QStyle::SP_DialogCloseButton);
}

// Index 0 is named Panel1. Only the panel at `stretching` gets stretch 1, so -1 matches none.
QStatusBar* MakeStatusBar(QWidget* window, std::span<QLabel*> panels, int stretching) {
    auto* bar = new QStatusBar(window);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < static_cast<int>(panels.size()); ++i) {
        panels[i] = new QLabel(bar);
        panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        bar->addWidget(panels[i], i == stretching ? 1 : 0);
    }
    return bar;
}

// `texts` must hold at least one entry per panel, since it is indexed by panel. Activating the
// layout applies the new widths at once.
void ShowStatusPanels(QStatusBar* bar, std::span<QLabel* const> panels, const QStringList& texts) {
    for (int i = 0; i < static_cast<int>(panels.size()); ++i) {
        panels[i]->setText(texts[i]);
        panels[i]->setMinimumWidth(panels[i]->sizeHint().width()); // sized to its text
    }
    if (bar->layout()) bar->layout()->activate();
}

void DropWaitingRows(const std::function<void(db::Database&)>& drop) {
    // With no full rights or no database nothing is dropped. A failure is shown rather than
    // thrown, so closing goes on.
    if (!core::hasFullRights() || !database()) return;
    try {
        drop(*database());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
}

QDateEdit* MakeDatePicker(QWidget* window) {
    auto* picker = new core::ui::DateBox(window);
    picker->setObjectName(QStringLiteral("DTPicker1"));
    picker->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    return picker;
}

std::optional<db::DbError> EnterRemark(QWidget* window, ui::DataGrid* grid, const QString& current,
                                       const std::function<void(const QString&)>& write) {
    // The entry box starts from the trimmed text handed over in EntryText.
    core::handOver().EntryText = vb::Trim(current);
    std::optional<db::DbError> failure;
    bool written = false;
    dialogs::ShowTextEntryBox(window, core::ui::ValueTarget([&](const QVariant& v) {
                                  try {
                                      write(v.toString());
                                      written = true;
                                  } catch (const db::DbError& e) {
                                      failure = e;
                                  }
                              }));
    // The grid rereads only after a write that succeeded. A cancelled entry, with no write,
    // returns no failure and no reread.
    if (!failure && written) grid->reread();
    return failure;
}

} // namespace accounts
