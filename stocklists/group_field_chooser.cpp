/*
 * Lets the user tick which text columns of the hand-over's SumTable to group by, then opens the
 * group-totals window. Form_Load must run before the dialog is shown: it refills SumValueFields
 * and the list. The OK button writes the ticked names to SumGroupFields, which the totals window
 * reads from the same hand-over. ShowGroupFieldChooser keeps this order.
 */
#include "stocklists/group_field_chooser.h"
#include "core/window_openers.h"

#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/check_box_columns.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/ui/window_setup.h"
#include "stock/group_totals.h"
#include "stocklists/group_totals_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace stocklists {

GroupFieldChooser::GroupFieldChooser(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("分组求和"));
    Label1 = new QLabel(QStringLiteral("请选择要分组的项目："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // Tick boxes in three columns.
    ui::checkBoxColumns(List1, 150);
    std::tie(Toolbar1, Toolbar2) = ui::KeyedToolBar::okAndNo(
        this, QStringLiteral("确定"), QStringLiteral("退出"),
        [this](const QString& k) { Toolbar1_ButtonClick(k); },
        [this](const QString& k) { Toolbar2_ButtonClick(k); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Toolbar1);
    bottom->addWidget(Toolbar2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(List1, 1);
    v->addLayout(bottom);
    setFixedSize(480, 300);
    ui::centreOnScreen(this);
}

bool GroupFieldChooser::Form_Load() {
    auto& h = core::handOver();
    auto& s = core::session();
    // Cleared first so that a failed or refused load leaves no value columns from an earlier
    // table.
    h.SumValueFields.clear();
    stock::GroupableColumns columns;
    try {
        columns = stock::groupableColumns(*s.Db, h.SumTable);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        // Returning false keeps the dialog from being shown.
        return false;
    }
    if (!columns.usable()) {
        prompts::prompts().message(stock::NotGroupableText, prompts::Icon::Error, s.AppTitle);
        return false;
    }
    // Only text columns are offered, all starting unticked. The value columns are not listed; all
    // of them are summed.
    for (const QString& c : columns.textColumns) {
        auto* item = new QListWidgetItem(c, List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    h.SumValueFields = columns.valueColumns;
    return true;
}

void GroupFieldChooser::Toolbar1_ButtonClick(const QString&) {
    auto& h = core::handOver();
    // Rebuilt on each press in list order, so ticking the third item and then the first gives them
    // as first, third.
    h.SumGroupFields.clear();
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked) h.SumGroupFields << List1->item(i)->text();
    // With nothing ticked, the dialog stays open after the message.
    if (h.SumGroupFields.isEmpty()) {
        prompts::prompts().message(stock::NoGroupChosenText, prompts::Icon::Question,
                                   core::session().AppTitle);
        return;
    }
    // The chooser is the owner of the totals window and stays open beneath it.
    core::openRegisteredWindow(core::windows::GroupTotalsWindow, this);
}

void GroupFieldChooser::Toolbar2_ButtonClick(const QString&) {
    reject();
}

void ShowGroupFieldChooser(QWidget* owner) {
    GroupFieldChooser w(owner);
    // The modal loop runs only after a successful load. The dialog lives on the stack until it
    // closes.
    if (w.Form_Load()) ui::showModal(&w);
}

} // namespace stocklists
