/*
 * Two modal dialogs list queryableTables. The query picker hands the chosen table to the condition
 * dialog through the hand-over. The export picker offers either a direct export, through ExportSql
 * and the export window, or a conditional one, through QueryExportMode and the condition dialog.
 * The Show functions build a dialog on the stack, fill its list with Form_Load and then run it
 * modally, because the constructors leave the list empty.
 */
#include "reports/table_pickers.h"

#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "reports/condition_query_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

namespace reports {
namespace {

const QString ExportWindow = QStringLiteral("ExcelExportRunner");
const QString PrintWindow = QStringLiteral("PrintFieldChooser");

// The change logs are compared by the name as stored and the other tests by the trimmed name.
// Sales lines are hidden for a non-industrial company.
bool hidden(const QString& stored, bool industrial) {
    const QString t = vb::Trim(stored);
    using namespace core::tables;
    static const QStringList never = {RequiredFields, InputSources, QueryInputSources, DataTypes};
    if (never.contains(t)) return true;
    if (t.endsWith(QStringLiteral("结算方式")) || t.endsWith(QStringLiteral("汇总表")) ||
        t.startsWith(QStringLiteral("MSys")) || t.startsWith(QStringLiteral("sqlite_")))
        return true;
    if (stored == MasterDataChangeLog || stored == PendingChangeLog) return true;
    return t == SalesLines && !industrial;
}

// Clearing first means a repeated Form_Load does not add the tables twice.
void fill(QListWidget* list) {
    auto& s = core::session();
    list->clear();
    list->addItems(queryableTables(*s.Db, s.isIndustrial()));
}

// Sizes are given in twips and converted by ui::twips. The dialog is fixed at that size and
// centred on the screen.
void layOut(QDialog* w, QLabel* label, QListWidget* list, ui::KeyedToolBar* a, ui::KeyedToolBar* b, double width,
            double height) {
    auto* v = new QVBoxLayout(w);
    v->addWidget(label);
    v->addWidget(list, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(a);
    bottom->addWidget(b);
    bottom->addStretch();
    v->addLayout(bottom);
    w->setFixedSize(ui::twips(width), ui::twips(height));
    ui::centreOnScreen(w);
}

// A current item can exist without being selected, and only a selected one counts. Otherwise the
// result is empty, and the caller shows its message.
QString selected(QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace

QStringList queryableTables(db::Database& db, bool industrial) {
    QStringList out;
    for (const QString& t : db.tables())
        if (!hidden(t, industrial)) out << t;
    return out;
}

QueryTablePicker::QueryTablePicker(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form42"));
    setWindowTitle(QStringLiteral("其他查询"));
    Label1 = new QLabel(QStringLiteral("请选以下要查询的表："), this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // The filter turns Enter in the list into the query button.
    List1->installEventFilter(this);
    Toolbar1 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar1"), QStringLiteral("OK"),
                                            QStringLiteral("查询"));
    Toolbar2 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar2"), QStringLiteral("OK"),
                                            QStringLiteral("退出"));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, [this](const QString& k) { Toolbar1_ButtonClick(k); });
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, [this](const QString&) { reject(); });
    // A double-click acts like the query button on the clicked row, which has just become current.
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Toolbar1_ButtonClick(QStringLiteral("OK")); });
    layOut(this, Label1, List1, Toolbar1, Toolbar2, 3825, 4395);
}

void QueryTablePicker::Form_Load() {
    fill(List1);
}

// The picker stays open behind the condition dialog, which is opened with the picker as owner, so
// the operator can pick again.
void QueryTablePicker::Toolbar1_ButtonClick(const QString&) {
    const QString table = selected(List1);
    if (table.isEmpty()) {
        prompts::prompts().message(QStringLiteral("请正确选择要查询的表！"), prompts::Icon::Exclamation,
                                   core::session().AppTitle);
        return;
    }
    core::handOver().QueryTable = table;
    ShowConditionQuery(this);
}

bool QueryTablePicker::eventFilter(QObject* o, QEvent* e) {
    if (o == List1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Toolbar1_ButtonClick(QStringLiteral("OK"));
            // Returning true consumes the key, so it goes no further after the query has run.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

ExportTablePicker::ExportTablePicker(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form40"));
    setWindowTitle(QStringLiteral("资料导出到Excel！"));
    Label1 = new QLabel(QStringLiteral("请选以下要导出的表："), this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Toolbar1 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar1"), QStringLiteral("OK"),
                                            QStringLiteral("导出"));
    Toolbar2 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar2"), QStringLiteral("OK"),
                                            QStringLiteral("退出"));
    Menu_TO = new QMenu(QStringLiteral("导出"), this);
    Menu_1 = Menu_TO->addAction(QStringLiteral("直接导出"));
    Menu_1->setObjectName(QStringLiteral("Menu_1"));
    Menu_TO->addSeparator();
    Menu_TO2 = Menu_TO->addAction(QStringLiteral("条件导出"));
    Menu_TO2->setObjectName(QStringLiteral("Menu_TO2"));
    // Both exports end in windows of their own; without them the entries stay off.
    Menu_1->setEnabled(core::hasWindowOpener(ExportWindow));
    Menu_TO2->setEnabled(core::hasWindowOpener(PrintWindow));
    connect(Menu_1, &QAction::triggered, this, [this] { Menu_1_Click(); });
    connect(Menu_TO2, &QAction::triggered, this, [this] { Menu_TO2_Click(); });
    // The button's face does nothing; its arrow drops the menu.
    Toolbar1->setDropDownMenu(Toolbar1->button(QStringLiteral("OK")), Menu_TO);
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, [this](const QString&) { reject(); });
    layOut(this, Label1, List1, Toolbar1, Toolbar2, 3750, 4425);
}

void ExportTablePicker::Form_Load() {
    fill(List1);
}

void ExportTablePicker::Menu_1_Click() {
    auto& s = core::session();
    const QString table = selected(List1);
    if (table.isEmpty()) {
        prompts::prompts().message(QStringLiteral("请正确选择要导出的表！"), prompts::Icon::Exclamation,
                                   s.AppTitle);
        return;
    }
    try {
        // The table name is checked again because it may be gone since the list was filled. The
        // export statement carries no parameters.
        core::handOver().ExportSql = {QStringLiteral("select * from ") + s.Db->checkedTable(table), {}};
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code()); // a table gone since the list was made
        return;
    }
    core::openRegisteredWindow(ExportWindow, this);
}

void ExportTablePicker::Menu_TO2_Click() {
    const QString table = selected(List1);
    if (table.isEmpty()) {
        prompts::prompts().message(QStringLiteral("请正确选择要导出的表！"), prompts::Icon::Exclamation,
                                   core::session().AppTitle);
        return;
    }
    auto& h = core::handOver();
    // The export flag and the table are both set before ShowConditionQuery, which reads them from
    // the hand-over.
    h.QueryExportMode = true;
    h.QueryTable = table;
    ShowConditionQuery(this);
}

// The dialog lives on the stack and is destroyed when showModal returns.
void ShowQueryTablePicker(QWidget* owner) {
    QueryTablePicker w(owner);
    w.Form_Load();
    ui::showModal(&w);
}

void ShowExportTablePicker(QWidget* owner) {
    ExportTablePicker w(owner);
    w.Form_Load();
    ui::showModal(&w);
}

} // namespace reports
