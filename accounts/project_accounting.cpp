/*
 * Shows one project's issued stock-out lines in a read-only grid, with their summed amount below
 * it, laid out in twips. The constructor ends with Form_Load, which shows the no-rows statement,
 * so the grid starts empty. Choosing a project, through Command1 or a double click on the name
 * field, runs showProject. showProject runs both queries before it changes anything shown, then
 * keeps the statement in Data1Source. Print and export hand that same statement on through the
 * shared hand-over state. When showProject fails, Command1_Click puts back the name and total that
 * were shown before the choice.
 */
#include "accounts/project_accounting.h"

#include "accounts/account_window_parts.h"
#include "accounts/account_windows.h"
#include "accounts/project_rules.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "dialogs/pick_list_dialog.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace accounts {
namespace {

// The client size in twips, converted by ui::twips. The toolbar spans the full width, and the
// lowest labels end at 4770 + 360 = 5130, inside the 5295 height.
constexpr int ClientWidth = 8160;
constexpr int ClientHeight = 5295;

} // namespace

ProjectAccounting::ProjectAccounting(QWidget* owner) : QDialog(owner) {
    Toolbar1 = ui::startToolbarWindow(this, QStringLiteral("Form12"), QStringLiteral("项目核算"));
    // The export button's key "ToExcel_12" must match the key tested in Toolbar1_ButtonClick.
    AddPrintAndExport(Toolbar1, "ToExcel_12");
    AddIconButton(Toolbar1, "add", "计算", "调出计算器", QStyle::SP_ComputerIcon);
    AddIconButton(Toolbar1, "Quit", "退出", "退出", QStyle::SP_DialogCloseButton);
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &ProjectAccounting::Toolbar1_ButtonClick);

    Label1 = new QLabel(QStringLiteral("项目名称："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1[0] = new QLineEdit(this);
    Text1[0]->setObjectName(QStringLiteral("Text1_0"));
    // The field is read only, so a name reaches it only through the pick list that Command1_Click
    // opens.
    Text1[0]->setReadOnly(true);
    // The filter lets eventFilter turn a double click on this field into Command1_Click.
    Text1[0]->installEventFilter(this);
    ui::installFocusColours(Text1[0]);
    ui::setBackground(Text1[0], Qt::white);
    Command1 = new QPushButton(QStringLiteral("→"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("选择项目"));
    Command1->setFocusPolicy(Qt::NoFocus);
    connect(Command1, &QPushButton::clicked, this, &ProjectAccounting::Command1_Click);

    Label4 = new QLabel(QStringLiteral("该项目用料明细如下表："), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: darkblue"));
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));

    QFont total(QStringLiteral("宋体"));
    total.setPointSize(12);
    Label2 = new QLabel(QStringLiteral("该项目合计金额："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    for (QLabel* l : {Label2, Label3}) {
        l->setFont(total);
        l->setStyleSheet(QStringLiteral("color: darkred"));
    }

    Toolbar1->setGeometry(0, 0, ui::twips(ClientWidth), ui::twips(615));
    Label1->setGeometry(ui::twipsRect(240, 810, 1000, 255));
    Text1[0]->setGeometry(ui::twipsRect(1240, 750, 4000, 315));
    Command1->setGeometry(ui::twipsRect(5280, 750, 375, 315));
    Label4->setGeometry(ui::twipsRect(240, 1230, 4000, 255));
    DBGrid1->setGeometry(ui::twipsRect(240, 1500, 7680, 3150));
    Label2->setGeometry(ui::twipsRect(240, 4770, 2200, 360));
    Label3->setGeometry(ui::twipsRect(2440, 4770, 4000, 360));

    resize(ui::twips(ClientWidth), ui::twips(ClientHeight));
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    // Runs last, so the grid and labels that showProject fills already exist.
    Form_Load();
}

// showProject(nullopt) binds the "WHERE 1>2" statement, so the grid opens with no rows and Label3
// is blank.
void ProjectAccounting::Form_Load() {
    (void)showProject(std::nullopt); // a failure is told; the window opens with an empty list
}

bool ProjectAccounting::showProject(const std::optional<QString>& name) {
    db::Database* db = database();
    // With no database nothing changes and true is returned, so Command1_Click keeps the newly
    // picked name.
    if (!db) return true;
    try {
        // A sales-layout 发出存货 has no 所属项目: no project has lines or a total there.
        const bool projects = name && IssuesHaveProjects(*db);
        const db::BoundSql statement = ProjectRowsStatement(projects ? name : std::nullopt);
        // Both queries run before any member is touched, so a DbError leaves Data1Source, the grid
        // and Label3 as they were.
        db::Recordset rows = db->query(statement.sql, statement.params);
        const QString total = projects ? ProjectTotalText(*db, *name) : QString();
        Data1Source = statement;
        DBGrid1->setRecordset(std::move(rows));
        Label3->setText(total);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return false;
    }
    // Outside the try block, so the layout is reapplied only after a new recordset was set
    // successfully.
    ApplyProjectGridLayout();
    return true;
}

void ProjectAccounting::ApplyProjectGridLayout() {
    // Hides columns 1 through 4. With ten columns, column 0 and columns 5–9 stay visible.
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, c >= 1 && c <= 4);
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentRow(DBGrid1->currentRow() < 0 ? 0 : DBGrid1->currentRow(), 5);
}

void ProjectAccounting::Command1_Click() {
    Text1[0]->setFocus();
    auto& h = core::handOver();
    // The pick list is told through the shared hand-over state where its choices come from; the
    // table and the field are both the project table name.
    h.SourceTable = ProjectTable;
    h.SourceField = ProjectTable;
    // The shown name and total are saved before the picker may change them, so a failed query can
    // restore them.
    const QString shownName = Text1[0]->text();
    const QString shownTotal = Label3->text();
    Label3->clear();
    dialogs::ShowPickList(this, core::ui::ValueTarget::of(Text1[0]));
    const QString name = Text1[0]->text();
    // When the field comes back empty, nothing is queried and Label3 stays blank.
    if (name.isEmpty()) return;
    if (showProject(name)) return;
    // Told: the window shows what it showed before the choice.
    Text1[0]->setText(shownName);
    Label3->setText(shownTotal);
}

bool ProjectAccounting::eventFilter(QObject* o, QEvent* e) {
    if (o == Text1[0] && e->type() == QEvent::MouseButtonDblClick) {
        Command1_Click();
        // The double click is consumed so the line edit does not also handle it.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void ProjectAccounting::Toolbar1_ButtonClick(const QString& key) {
    auto& h = core::handOver();
    if (key == QLatin1String("Print")) {
        // The print window receives the table and Data1Source as they are, so printing before a
        // choice prints no rows.
        h.PrintTable = IssueTable;
        h.PrintSql = Data1Source;
        core::openRegisteredWindow(PrintWindowName, this);
    } else if (key == QLatin1String("ToExcel_12")) {
        h.ExportSql = Data1Source;
        core::openRegisteredWindow(ExportWindowName, this);
    } else if (key == QLatin1String("add")) {
        dialogs::RunCalculator();
    } else if (key == QLatin1String("Quit")) {
        // Closes the dialog, which ends the modal run in OpenProjectAccounting.
        reject();
    }
}

// Here rather than beside the other openers, so that an edition without the project list does not link it.
void OpenProjectAccounting(QWidget* owner) {
    // The dialog is a stack object, so it is destroyed when this function returns.
    ProjectAccounting w(owner);
    ui::showModal(&w);
}

} // namespace accounts

// The window's meta-object in its own object file: an edition that does not open the window does not link it.
#include "moc_project_accounting.cpp"
