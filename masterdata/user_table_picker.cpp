/*
 * Lists the operator-built tables by their short names, without the prefix, when the hand-over
 * mode is 编辑. The OK button, a double click or Return opens the selected table in the table
 * browser over the picker. The delete button needs full rights, a selection and a confirmation; it
 * drops the table and then lists the tables again. `Form_Load` fills the list and must succeed
 * before the dialog is shown.
 */
#include "masterdata/user_table_picker.h"
#include "core/error_messages.h"

#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/session.h"
#include "masterdata/base_data_browser.h"
#include "masterdata/user_tables.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace masterdata {
namespace {

// Must equal the mode that `EditUserTableCommand` writes.
const QString EditMode = QStringLiteral("编辑");

void showDbError(const db::DbError& e) {
    core::ShowUnknownError(e.code());
}

QString selectedLine(const QListWidget* list) {
    const auto items = list->selectedItems();
    // The text of the first selected item; empty when nothing is selected.
    return items.isEmpty() ? QString() : items.first()->text();
}

} // namespace

UserTablePicker::UserTablePicker(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form19"));
    setWindowTitle(QStringLiteral("选择自建表"));

    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->addButton(QStringLiteral("append1"), QStringLiteral("删除"));
    Toolbar1->addButton(QStringLiteral("append3"), QStringLiteral("退出"));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar1_ButtonClick(k); });

    Label1 = new QLabel(QStringLiteral("请选择下列表："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->installEventFilter(this);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

    Toolbar2 = new ui::KeyedToolBar(this);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Toolbar2->addButton(QStringLiteral("OK"), QStringLiteral("确定"));
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar2_ButtonClick(k); });
    Toolbar3 = new ui::KeyedToolBar(this);
    Toolbar3->setObjectName(QStringLiteral("Toolbar3"));
    Toolbar3->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Toolbar3->addButton(QStringLiteral("NO"), QStringLiteral("退出"));
    connect(Toolbar3, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar3_ButtonClick(k); });

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Toolbar2);
    bottom->addWidget(Toolbar3);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Toolbar1);
    v->addWidget(Label1);
    v->addWidget(List1, 1);
    v->addLayout(bottom);
    setFixedSize(280, 340);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::centreOnScreen(this);
}

bool UserTablePicker::Form_Load() {
    return fillList();
}

bool UserTablePicker::fillList() {
    List1->clear();
    // Outside 编辑 mode the list stays empty, yet loading still succeeds.
    if (core::handOver().UserTableMode != EditMode) return true;
    auto& db = core::session().Db;
    // Without a company database, `Form_Load` fails and the dialog is not shown.
    if (!db) return false;
    try {
        List1->addItems(UserTableNames(*db));
    } catch (const db::DbError& e) {
        showDbError(e);
        return false;
    }
    return true;
}

void UserTablePicker::say(const QString& text) {
    prompts::prompts().message(text, prompts::Icon::Question, core::session().AppTitle);
}

void UserTablePicker::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("append1"))
        deleteTable();
    else if (key == QLatin1String("append3"))
        reject();
}

void UserTablePicker::deleteTable() {
    // Rights are checked before the selection, so a limited operator sees the rights message even
    // with no table chosen.
    if (!core::requireFullRights(QStringLiteral("你的权限不能操作此功能！"))) return;
    const QString line = selectedLine(List1);
    if (line.isEmpty()) return say(QStringLiteral("请选择要删除的表！"));
    if (!prompts::prompts().question(QStringLiteral("你确定删除吗？删除后该数据将不能恢复！"),
                                     core::session().AppTitle))
        return;
    try {
        // The shown name is trimmed; `DropUserTable` adds the prefix back.
        DropUserTable(*core::session().Db, vb::Trim(line));
    } catch (const db::DbError& e) {
        showDbError(e);
    }
    // A list that cannot be read again has shown why; the window stays with the list empty.
    (void)fillList();
}

void UserTablePicker::Toolbar2_ButtonClick(const QString&) {
    // A line of spaces counts as no selection.
    const QString line = vb::Trim(selectedLine(List1));
    if (line.isEmpty()) return say(QStringLiteral("请正确选择上面的表"));
    auto& h = core::handOver();
    // Both fields hold the full prefixed name; for example, the line 客户 becomes the prefix
    // followed by 客户.
    h.AttrTable = UserTableName(line);
    h.OpenedFromMenu = true;
    h.BaseTableName = h.AttrTable;
    BaseDataBrowser browser(this);
    // The picker stays open under the browser, and its list is not refreshed afterwards.
    ui::showModal(&browser);
}

void UserTablePicker::Toolbar3_ButtonClick(const QString&) {
    reject();
}

void UserTablePicker::List1_DblClick() {
    // A double click, Return and Enter all go through `Toolbar2`'s OK button.
    Toolbar2->press(QStringLiteral("OK"));
}

bool UserTablePicker::eventFilter(QObject* o, QEvent* e) {
    if (o == List1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Return and the keypad's Enter are consumed here, so neither the list nor the dialog
        // handles them as well.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            List1_DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace masterdata
#include "moc_user_table_picker.cpp"
