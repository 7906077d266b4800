/*
 * Lets the operator design a new table in a two-row grid bound to the scratch design table held in
 * the hand-over's `FieldDefDb`: the first row takes field names, the second takes type words. A
 * cell's button or a double click opens a text box for a name or a pick list for a type, and the
 * result is written back into that cell. Saving commits the edit, reads and checks the design,
 * moves to any refused cell and says why. It then asks for a table name, creates the prefixed
 * table and, if the operator agrees, closes and opens the table browser on it. `Form_Load` must
 * succeed before the dialog is shown.
 */
#include "masterdata/user_table_designer.h"
#include "core/error_messages.h"

#include "company/disk_guard.h"
#include "core/hand_over.h"
#include "core/skipped_steps.h"
#include "dialogs/pick_list.h"
#include "dialogs/pick_list_dialog.h"
#include "core/session.h"
#include "dialogs/text_entry_box.h"
#include "core/ui/value_target.h"
#include "masterdata/base_data_browser.h"
#include "masterdata/user_tables.h"
#include "platform/os/settings_file.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/window_setup.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace masterdata {
namespace {

// Grid rows in the order `PrepareFieldDesign` inserts them: the first holds field names, the
// second their type words; column k is field k.
constexpr int NameRow = 0;
constexpr int TypeRow = 1;

} // namespace

UserTableDesigner::UserTableDesigner(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("数据表设计"));

    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->addButton(QStringLiteral("append1"), QStringLiteral("保存"), QStringLiteral("保存表"));
    Toolbar1->addButton(QStringLiteral("append2"), QStringLiteral("退出"));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar1_ButtonClick(k); });

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(true);
    // A double click opens the cell's helper instead of editing the cell in place.
    DBGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->horizontalHeader()->setDefaultSectionSize(90);
    connect(DBGrid1, &ui::DataGrid::buttonClick, this, [this](int c) { DBGrid1_ButtonClick(c); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1_DblClick(); });
    connect(DBGrid1, &ui::DataGrid::rowResize, this, [this] { DBGrid1_RowResize(); });
    // Every column shows its cell button when one of its cells is current.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) { DBGrid1->setButtonColumn(i.isValid() ? i.column() : -1); });

    Label1 = new QLabel(QStringLiteral("字段名称："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("字段类型："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The labels stand beside the grid's two rows.
    auto* labels = new QVBoxLayout;
    labels->setSpacing(0);
    // A space as tall as the grid's header and frame, so each label sits level with its grid row.
    labels->addSpacing(DBGrid1->horizontalHeader()->minimumHeight() + DBGrid1->frameWidth());
    for (QLabel* l : {Label1, Label2}) {
        l->setFixedHeight(DBGrid1->fixedRowHeight());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels->addWidget(l);
    }
    labels->addStretch();

    auto* body = new QHBoxLayout;
    body->addLayout(labels);
    body->addWidget(DBGrid1, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Toolbar1);
    v->addLayout(body, 1);
    // The grid is as high as its header, its two rows and its scroll bar.
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->setFixedHeight(DBGrid1->horizontalHeader()->minimumHeight() + 2 * DBGrid1->fixedRowHeight() +
                            DBGrid1->horizontalScrollBar()->sizeHint().height() + 2 * DBGrid1->frameWidth());
    // The height comes from the layout's size hint, which is taken after the grid's fixed height
    // is set.
    setFixedSize(620, sizeHint().height());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::centreOnScreen(this);
}

bool UserTableDesigner::Form_Load() {
    // A failed disk check returns before the grid is bound, so the caller does not show the
    // dialog.
    if (!company::CheckDiskSpace()) return false;
    bindGrid();
    return true;
}

void UserTableDesigner::bindGrid() {
    // A scratch table that cannot be read leaves the grid empty; saving then refuses the design.
    auto& scratch = core::handOver().FieldDefDb;
    try {
        // The scratch file is opened here only when the hand-over holds no handle; after
        // `NewUserTableCommand` it is already open.
        if (!scratch)
            scratch = db::Database::open(FieldDesignPath(core::session().DataPath), os::databasePassword());
        DBGrid1->setRecordset(scratch->table(FieldDesignTable));
    } catch (const db::DbError& e) {
        core::SkipFailedStep("user table design: scratch table", e);
        DBGrid1->setRecordset(db::Recordset());
    }
    goTo(NameRow, 0);
}

void UserTableDesigner::goTo(int row, int column) {
    // On an empty grid, nothing is moved.
    if (DBGrid1->rowCount() == 0) return;
    DBGrid1->setCurrentRow(row, column);
    DBGrid1->setButtonColumn(DBGrid1->currentColumn());
}

void UserTableDesigner::say(const QString& text) {
    prompts::prompts().message(text, prompts::Icon::Question, core::session().AppTitle);
}

void UserTableDesigner::DBGrid1_ButtonClick(int) {
    const int row = DBGrid1->currentRow();
    // The target is taken before the helper opens, so the chosen value goes back into this cell.
    const core::ui::ValueTarget cell = core::ui::ValueTarget::currentCell(DBGrid1);
    if (row == NameRow) {
        // The cell's current text is handed over as the text box's starting text.
        core::handOver().EntryText = DBGrid1->text(row, DBGrid1->currentColumn());
        dialogs::ShowTextEntryBox(this, cell);
    } else if (row == TypeRow) {
        // The pick list takes its choices from `TypeListSource`, given as both its table and its
        // field.
        core::handOver().SourceTable = dialogs::TypeListSource;
        core::handOver().SourceField = dialogs::TypeListSource;
        dialogs::ShowPickList(this, cell);
    }
}

void UserTableDesigner::DBGrid1_DblClick() {
    // A double click acts as the current column's cell button.
    DBGrid1_ButtonClick(DBGrid1->currentColumn());
}

void UserTableDesigner::DBGrid1_RowResize() {
    say(QStringLiteral("不能改变行的高度！"));
}

void UserTableDesigner::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("append1"))
        save();
    else if (key == QLatin1String("append2"))
        reject();
}

void UserTableDesigner::save() {
    auto& s = core::session();
    // Without a company database, saving does nothing, not even committing the edit.
    if (!s.Db) return;
    // The cell being typed is written first, so the refresh and the read see it.
    DBGrid1->commitEdit();
    DesignCheck check;
    try {
        DBGrid1->refresh();
        goTo(NameRow, DBGrid1->currentColumn());
        auto& scratch = core::handOver().FieldDefDb;
        // With no scratch handle the cells are empty, and `CheckFieldDesign` refuses them with
        // field -1, so the message shows without selecting any cell.
        check = CheckFieldDesign(scratch ? ReadFieldDesign(*scratch) : FieldDesignCells());
    } catch (const db::DbError& e) {
        // A design that cannot be read is no wrong name: the user is told what failed.
        core::ShowUnknownError(e.code());
        return;
    }
    if (!check.ok()) {
        // A refusal names its field, which is also the grid column, and its row, so the offending
        // cell becomes current before the message.
        if (check.field >= 0) goTo(check.row == DesignCheck::Row::Types ? TypeRow : NameRow, check.field);
        return say(check.refusal);
    }
    // A cancelled prompt gives an empty reply, which `NewTableNameRefusal` refuses.
    const QString reply =
        prompts::prompts().input(QStringLiteral("请输入新建表的名称!"), NewTableTitle).value_or(QString());
    const QString table = UserTableName(reply);
    try {
        if (const QString refusal = NewTableNameRefusal(*s.Db, reply); !refusal.isEmpty())
            return say(refusal);
        CreateUserTable(*s.Db, table, check.columns);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    // Declining leaves the designer open over a table that now exists; saving again under the same
    // name is refused as an existing table.
    if (!prompts::prompts().question(QStringLiteral("表已建立，现在输入数据吗？"), s.AppTitle)) return;
    auto& h = core::handOver();
    h.OpenedFromMenu = true;
    h.BaseTableName = table;
    // The designer closes before the browser opens, so the browser is parented to the designer's
    // owner; the hand-over fields naming the new table are set first.
    accept();
    BaseDataBrowser browser(parentWidget());
    ui::showModal(&browser);
}

} // namespace masterdata
#include "moc_user_table_designer.cpp"
