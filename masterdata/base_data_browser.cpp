/*
 * A modal browser over one master-data table. It lists the rows in a data grid and lets the user
 * add, change, delete, search, sort, print and export them; in pick mode the user can also choose
 * a row, and its value is written to a target. BrowserOptions decides which commands exist:
 * headOffice reads its table from the hand-over, and store fixes the rest. The constructor builds
 * the toolbar, context menu, tabs and grid, then calls load. Data1Source is the query the grid
 * shows and CurrentSource the unsorted one a sort starts from; each partner tab has a query of its
 * own. Adding and changing go through RecordEntryDialog by way of the shared hand-over values, and
 * the rows are reread afterwards; done restores the customer filter that load saved.
 */
#include "masterdata/base_data_browser.h"
#include "core/error_messages.h"
#include "core/window_openers.h"

#include "company/disk_guard.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "dialogs/form_helpers.h"
#include "dialogs/pick_list.h"
#include "dialogs/search_row.h"
#include "masterdata/customer_contacts.h"
#include "masterdata/master_tables.h"
#include "masterdata/record_entry.h"
#include "masterdata/record_entry_dialog.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/focus.h"
#include "platform/ui/hint_arrow.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/type_ahead.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "reports/condition_query_dialog.h"
#include "reports/excel_export_runner.h"
#include "reports/print_field_chooser.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>

namespace masterdata {
namespace {

// Client size in twips; ui::twips turns twips into pixels, and the client loses 300 twips of
// height when the tabs are hidden.
constexpr int ClientWidth = 8790;
constexpr int ClientHeight = 5655;
// The grid frame's top with the tab strip shown; FrameTopWithoutTabs is the higher top it moves to
// when the tabs are hidden.
constexpr int FrameTop = 1200;
constexpr int FrameTopWithoutTabs = 800;
// The hint arrow starts at HintTop and climbs 10 twips a tick; on reaching HintHighest it goes
// back to HintTop.
constexpr int HintTop = 2600;
constexpr int HintHighest = 2300;
const QString& ContactsColumn = core::columns::ContactPerson;
const QString& PartnerNameColumn = core::columns::PartnerName;

using core::tell;

// Reports a database error by its code only, leaving out its message.
void unknownError(const db::DbError& e) {
    core::ShowUnknownError(e.code(), false);
}

} // namespace

// Options for the head office: the table and whether the browser was opened from the menu come
// from the hand-over, and every other option keeps its default.
BrowserOptions BrowserOptions::headOffice() {
    const auto& h = core::handOver();
    BrowserOptions o;
    o.table = h.BaseTableName;
    o.fromMenu = h.OpenedFromMenu;
    return o;
}

// Options for the store: no partner tabs, find button or delete command. A pick command writes
// into target, adds to the receivable settlements table are refused, and changes need no menu.
BrowserOptions BrowserOptions::store(const QString& table, bool pickMode, core::ui::ValueTarget target) {
    BrowserOptions o;
    o.table = table;
    o.fromMenu = true;
    o.partnerTabs = false;
    o.findButton = false;
    o.deleteCommand = false;
    o.printKey = QStringLiteral("Print");
    o.refusedAdds = {core::tables::ReceivableSettlements};
    o.pickCommand = true;
    o.pickMode = pickMode;
    o.pickTarget = std::move(target);
    o.changeNeedsMenu = false;
    o.hintFromOneRow = true;
    o.entry = RecordEntryOptions::store(core::session().WorkDate);
    return o;
}

// Gives the column whose value a pick writes out: the trimmed table name is matched against four
// tables, and any other table gives an empty name, so the pick writes nothing.
QString PickFieldOf(const QString& table) {
    const QString t = vb::Trim(table);
    if (t == core::tables::Partners) return core::columns::PartnerName;
    if (t == core::tables::Staff) return core::columns::PersonName;
    if (t == core::tables::BankAccounts) return core::columns::BankName;
    if (t == core::tables::ReceivableSettlements) return core::columns::SettlementMethod;
    return QString();
}

BaseDataBrowser::BaseDataBrowser(QWidget* parent, BrowserOptions options)
    : QDialog(parent), options_(std::move(options)) {
    // Toolbar1_ButtonClick dispatches on these keys. The find and pick buttons exist only when the
    // options ask for them, and the gap before the print button takes another key when there is a
    // pick button.
    Toolbar1 = ui::startToolbarWindow(this, QStringLiteral("Form10"), QStringLiteral("Open_Table"));
    Toolbar1->addGap(QStringLiteral("append0"));
    Toolbar1->addButton(QStringLiteral("append1"), QStringLiteral("保存"), QStringLiteral("保存新输入内容"),
                        QStyle::SP_DialogSaveButton);
    Toolbar1->addButton(QStringLiteral("append2"), QStringLiteral("增加"), QStringLiteral("增加内容"),
                        QStyle::SP_FileDialogNewFolder);
    if (options_.findButton)
        Toolbar1->addButton(QStringLiteral("app"), QStringLiteral("查找"), QStringLiteral("条件查找"),
                            QStyle::SP_FileDialogContentsView);
    Toolbar1->addButton(QStringLiteral("Mod"), QStringLiteral("修改"), QStringLiteral("修改表格中当前内容"),
                        QStyle::SP_FileDialogDetailedView);
    if (options_.pickCommand)
        Toolbar1->addButton(QStringLiteral("This_Get"), QStringLiteral("选入"), QString(),
                            QStyle::SP_DialogApplyButton);
    Toolbar1->addGap(options_.pickCommand ? QStringLiteral("Lie1") : QStringLiteral("app1"));
    Toolbar1->addButton(options_.printKey, QStringLiteral("打印"), QStringLiteral("打印表格内容"),
                        QStyle::SP_FileIcon);
    // The export action is kept so the drop-down menu below can be attached to it.
    QAction* toExcel = Toolbar1->addButton(QStringLiteral("ToExcel"), QStringLiteral("导出"), QString(),
                                           QStyle::SP_ArrowDown);
    Toolbar1->addButton(QStringLiteral("help_10"), QStringLiteral("帮助"), QStringLiteral("帮助"),
                        QStyle::SP_DialogHelpButton);
    Toolbar1->addButton(QStringLiteral("append3"), QStringLiteral("退出"), QStringLiteral("退出"),
                        QStyle::SP_DialogCloseButton);
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &BaseDataBrowser::Toolbar1_ButtonClick);

    M1 = new QMenu(QStringLiteral("【表格菜单】"), this);
    M1->setObjectName(QStringLiteral("M1"));
    find1 = M1->addAction(QStringLiteral("查找"));
    find1->setObjectName(QStringLiteral("find1"));
    Modify = M1->addAction(QStringLiteral("修改数据"));
    Modify->setObjectName(QStringLiteral("Modify"));
    Add = M1->addAction(QStringLiteral("增加联系人"));
    Add->setObjectName(QStringLiteral("Add"));
    line1 = M1->addSeparator();
    line1->setObjectName(QStringLiteral("line1"));
    Dele = M1->addAction(QStringLiteral("删除这一行"));
    Dele->setObjectName(QStringLiteral("Dele"));
    connect(find1, &QAction::triggered, this, &BaseDataBrowser::find1_Click);
    connect(Modify, &QAction::triggered, this, &BaseDataBrowser::Modify_Click);
    connect(Add, &QAction::triggered, this, &BaseDataBrowser::Add_Click);
    connect(Dele, &QAction::triggered, this, &BaseDataBrowser::Dele_Click);
    // The delete item and its separator show only where the options allow deleting.
    line1->setVisible(options_.deleteCommand);
    Dele->setVisible(options_.deleteCommand);

    Menu_ToExcel = new QMenu(QStringLiteral("导出"), this);
    Menu_ToExcel->setObjectName(QStringLiteral("Menu_ToExcel"));
    Menu_To_Z = Menu_ToExcel->addAction(QStringLiteral("直接导出"));
    Menu_To_Z->setObjectName(QStringLiteral("Menu_To_Z"));
    Menu_To_Line1 = Menu_ToExcel->addSeparator();
    Menu_To_Line1->setObjectName(QStringLiteral("Menu_To_Line1"));
    Menu_To_If = Menu_ToExcel->addAction(QStringLiteral("条件导出"));
    Menu_To_If->setObjectName(QStringLiteral("Menu_To_If"));
    connect(Menu_To_Z, &QAction::triggered, this, &BaseDataBrowser::Menu_To_Z_Click);
    connect(Menu_To_If, &QAction::triggered, this, &BaseDataBrowser::Menu_To_If_Click);
    Toolbar1->setDropDownMenu(toExcel, Menu_ToExcel);

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setExpanding(false);
    // Each tab stores its key as data; PartnerTabQuery and PartnerTabOf work in tab indexes.
    for (const PartnerTab& t : PartnerTabs())
        TabStrip1->setTabData(TabStrip1->addTab(t.caption), t.key);
    TabPane = new QFrame(this);
    TabPane->setObjectName(QStringLiteral("TabPane"));
    TabPane->setFrameShape(QFrame::StyledPanel);
    TabPane->setFrameShadow(QFrame::Raised);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    DBGrid1 = new ui::DataGrid(Frame1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const dialogs::SearchRow search = dialogs::AddSearchRow(Frame1, 30, 3660, 2925, true);
    Label3 = search.Label3;
    Combo1 = search.Combo1;
    Command1 = search.Command1;
    Label4 = search.Label4;
    Combo2 = search.Combo2;
    Text2 = new QLineEdit(QStringLiteral("在上面表格里点击鼠标右键！操作相关选项！"), Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setFrame(false);
    Text2->setFocusPolicy(Qt::NoFocus);
    Text2->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = Text2->font();
    bold.setBold(true);
    Text2->setFont(bold);
    Text2->setStyleSheet(QStringLiteral("background: palette(window);"));
    Picture2 = new QLabel(Frame1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setPixmap(ui::hintArrow());
    Picture2->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ticks every 50 ms: at 10 twips a tick the arrow climbs from 2600 to 2310 in 29 ticks and is
    // back at 2600 on the 30th, a 1.5 s cycle.
    Timer2.setInterval(50);

    Toolbar1->setGeometry(0, 0, ui::twips(ClientWidth), ui::twips(615));
    const int tabHeight = TabStrip1->sizeHint().height();
    TabStrip1->setGeometry(ui::twips(210), ui::twips(750), ui::twips(8325), tabHeight);
    // The pane overlaps the strip's last pixel row, and its bottom is 750+4545 twips from the top,
    // whatever the strip's height.
    TabPane->setGeometry(ui::twips(210), ui::twips(750) + tabHeight - 1, ui::twips(8325),
                         ui::twips(4545) - tabHeight + 1);
    Frame1->setGeometry(ui::twipsRect(330, FrameTop, 8115, 4035));
    DBGrid1->setGeometry(ui::twipsRect(30, 50, 8025, 3500));
    Text2->setGeometry(ui::twipsRect(2490, 3045, 4005, 270));
    Picture2->setGeometry(ui::twipsRect(3780, HintTop, 480, 480));
    // Hint text and arrow sit above the grid and let mouse events pass through to it.
    Text2->raise();
    Picture2->raise();
    TabPane->lower();

    // tabBarClicked comes before the tab changes, so the index is set first for the handler to
    // read; a click on the current tab also reloads its rows.
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int i) {
        TabStrip1->setCurrentIndex(i);
        TabStrip1_Click();
    });
    connect(DBGrid1, &ui::DataGrid::headClick, this, &BaseDataBrowser::DBGrid1_HeadClick);
    connect(DBGrid1, &ui::DataGrid::buttonClick, this, &BaseDataBrowser::DBGrid1_ButtonClick);
    connect(DBGrid1, &ui::DataGrid::keyTyped, this, &BaseDataBrowser::DBGrid1_KeyPress);
    connect(DBGrid1, &ui::DataGrid::rowResize, this, &BaseDataBrowser::DBGrid1_RowResize);
    connect(DBGrid1, &ui::DataGrid::rightButtonUp, this, &BaseDataBrowser::DBGrid1_MouseUp);
    // Double-click picks only when the browser has a pick command.
    if (options_.pickCommand)
        connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &BaseDataBrowser::DBGrid1_DblClick);
    connect(Command1, &QPushButton::clicked, this, &BaseDataBrowser::Command1_Click);
    connect(&Timer2, &QTimer::timeout, this, &BaseDataBrowser::Timer2_Timer);
    new ui::FocusSteps(Combo1, [this] { Combo1_GotFocus(); });
    // A type-ahead choice that is taken runs the same row search as the search button.
    typeAhead_ = new ui::DropDownTypeAhead(Combo1, [this](bool taken) {
        if (taken) rowSearch();
    });

    setFixedSize(ui::twips(ClientWidth), ui::twips(ClientHeight));
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    // The size is fixed before load, which shrinks the height and moves the frame up when there
    // are no tabs.
    load();
}

bool BaseDataBrowser::isPartnerTable() const {
    return table_ == PartnerTable;
}

// Tabs appear only for the partner table, and only where the options want them.
bool BaseDataBrowser::partnerTabs() const {
    return options_.partnerTabs && isPartnerTable();
}

void BaseDataBrowser::load() {
    auto& h = core::handOver();
    // Saved before the disk check, so done can restore it even when load stops there.
    SavedCustomerFilter = h.CustomerFilter; // put back on closing, also after a program end here
    if (!company::CheckDiskSpace()) return;
    fromMenu_ = options_.fromMenu;
    Modify->setEnabled(fromMenu_);
    Menu_To_If->setEnabled(fromMenu_);
    // Change is on only when opened from the menu and never in pick mode; setModifyEnabled may
    // turn it off by row count.
    Toolbar1->button(QStringLiteral("Mod"))->setEnabled(fromMenu_ && !options_.pickMode);

    setWindowTitle(options_.table);
    table_ = vb::Trim(options_.table);
    Data1Source = db::ListQuery{table_};
    auto& db = core::session().Db;
    // With no database, no query is opened. A table the database lacks throws, the error is shown,
    // and load goes on.
    try {
        // On its last row without counting first: a long table is counted in the background. The
        // partner table is shown by its tab below.
        if (db && partnerTabs())
            DBGrid1->setRecordset(Data1Source.open(*db));
        else if (db)
            DBGrid1->setRecordsetAtEnd(Data1Source.open(*db));
    } catch (const db::DbError& e) {
        // A table that the database does not hold is refused.
        prompts::prompts().message(e.message(), prompts::Icon::Error, core::session().AppTitle);
    }
    if (fromMenu_) setModifyEnabled();
    // The search-by list takes each grid column's trimmed caption in order, and the first is
    // selected when there is any.
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        Combo2->addItem(vb::Trim(DBGrid1->columnCaption(c)));
    Combo2->setCurrentIndex(Combo2->count() > 0 ? 0 : -1);

    if (partnerTabs()) {
        // A kind that names no tab lists every partner, on the tab that says so.
        const int tab = PartnerTabOf(h.CustomerFilter);
        // PartnerTabOf gives a negative index for a filter that names no tab, which falls back to
        // tab 3.
        TabStrip1->setCurrentIndex(tab < 0 ? 3 : tab);
        TabStrip1_Click();
    } else {
        TabStrip1->hide();
        TabPane->hide();
        Frame1->move(Frame1->x(), ui::twips(FrameTopWithoutTabs));
        // Without tabs, the frame moves up from 1200 to 800 twips and the dialog's height drops
        // from 5655 to 5355 twips.
        setFixedSize(width(), ui::twips(ClientHeight - 300));
    }
    putCellButton();
    if (DBGrid1->knownRowCount() > 0) DBGrid1->moveLast();
    // Until its count comes a long table shows a whole page, more rows than any the hint is for.
    const int rows = DBGrid1->knownRowCount();
    // Store browsers judge the hint by the after-change rule and head-office ones by the load
    // rule; both use the rows known so far.
    showHint(options_.hintFromOneRow ? HintAfterChange(rows) : HintAtLoad(rows));
    CurrentSource = Data1Source;
    // One flag per column plus one, all false, indexed by column+1; the header click toggles them.
    SortAscending.assign(DBGrid1->columnCount() + 1, false);
    DBGrid1->setFocus();
}

void BaseDataBrowser::putCellButton() {
    // Only the partner table with more than three columns gets a cell button, in column 3, which
    // opens the contacts; -1 removes the button.
    DBGrid1->setButtonColumn(isPartnerTable() && DBGrid1->columnCount() > 3 ? 3 : -1);
}

void BaseDataBrowser::setModifyEnabled() {
    if (!options_.changeNeedsMenu) return; // on while not picking, rows or not
    // With no rows there is nothing to change, so the button goes off even when opened from the
    // menu.
    Toolbar1->button(QStringLiteral("Mod"))->setEnabled(fromMenu_ && DBGrid1->knownRowCount() > 0);
}

// Three ways to refresh: keepRow rereads the open recordset, atEnd reopens the query at its last
// row, and otherwise the query is reopened without moving to the end.
void BaseDataBrowser::showRows(bool keepRow, bool atEnd) {
    auto& db = core::session().Db;
    if (!db) return;
    // A failing read leaves the list with what it showed.
    core::SkipIfFails("table browser: rows", [&] {
        if (keepRow)
            DBGrid1->reread();
        else if (atEnd)
            DBGrid1->setRecordsetAtEnd(Data1Source.open(*db));
        else
            DBGrid1->setRecordset(Data1Source.open(*db));
    });
    // The cell button is placed again after every refresh, since a new recordset may bring other
    // columns.
    putCellButton();
}

void BaseDataBrowser::showHint(bool on) {
    Text2->setVisible(on);
    Picture2->setVisible(on);
    // Each show or hide puts the arrow back at its starting height.
    movePicture(HintTop);
    if (on)
        Timer2.start();
    else
        Timer2.stop();
}

bool BaseDataBrowser::hintShown() const {
    return !Text2->isHidden() && !Picture2->isHidden() && Timer2.isActive();
}

void BaseDataBrowser::movePicture(int top) {
    // The height is kept in twips, and the widget is moved to its pixel value.
    pictureTop_ = top;
    Picture2->move(Picture2->x(), ui::twips(top));
}

void BaseDataBrowser::Timer2_Timer() {
    const int top = pictureTop_ - 10;
    // From 2310 the next step reaches 2300, the highest allowed, and the arrow jumps back to 2600.
    movePicture(top <= HintHighest ? HintTop : top);
}

void BaseDataBrowser::TabStrip1_Click() {
    const int tab = TabStrip1->currentIndex();
    if (tab < 0) return;
    // A tab switch replaces both sources, which drops any header sort.
    Data1Source = PartnerTabQuery(table_, tab);
    CurrentSource = Data1Source;
    showRows();
    if (fromMenu_) setModifyEnabled();
    DBGrid1->setFocus();
    showHint(HintAfterChange(DBGrid1->rowCount()));
}

void BaseDataBrowser::DBGrid1_HeadClick(int column) {
    auto& db = core::session().Db;
    // Sorting needs a query, a database and an open recordset; a column with no caption or of memo
    // type is left unsorted.
    if (CurrentSource.table.isEmpty() || !db || !DBGrid1->recordset().isOpen()) return;
    const QString caption = DBGrid1->columnCaption(column);
    if (caption.isEmpty() || DBGrid1->recordset().fieldType(column) == db::FieldType::Memo) return;
    try {
        if (static_cast<int>(SortAscending.size()) <= column + 1) SortAscending.resize(column + 2, false);
        // Each click flips the column's direction, so the first click on a column sorts ascending,
        // the next descending, and so on.
        SortAscending[column + 1] = !SortAscending[column + 1];
        // The sort starts from CurrentSource, so only one column sorts at a time. The sorted query
        // becomes Data1Source, so refresh, print and export keep the sort.
        db::ListQuery sorted = CurrentSource;
        sorted.sortColumn = caption;
        sorted.ascending = SortAscending[column + 1];
        DBGrid1->setRecordset(sorted.open(*db));
        Data1Source = sorted;
        // After a sort, the cursor goes to the first row in the clicked column.
        DBGrid1->setCurrentRow(0, column);
        putCellButton();
    } catch (const db::DbError& e) {
        unknownError(e);
    }
}

void BaseDataBrowser::DBGrid1_ButtonClick(int) {
    openContacts();
}

void BaseDataBrowser::DBGrid1_KeyPress() {
    // Typing in the grid brings a message only where changes need the menu; which message depends
    // on whether the browser came from the menu.
    if (!options_.changeNeedsMenu) return;
    tell(fromMenu_ ? QStringLiteral("你想要修改该数据吗？请点击上面的“修改”按钮！")
                   : QStringLiteral("些时禁止修改数据！请从主界面的“基础资料”进入后再操作！"));
}

void BaseDataBrowser::DBGrid1_RowResize() {
    tell(QStringLiteral("不能改变行的高度！"));
}

void BaseDataBrowser::prepareGridMenu() {
    // The find item names the current column, and the add-contact item shows only for the partner
    // table.
    find1->setText(QStringLiteral("根据：") + DBGrid1->columnCaption(DBGrid1->currentColumn()) +
                   QStringLiteral("查找"));
    Add->setVisible(isPartnerTable());
    if (isPartnerTable()) {
        const QString name = vb::Trim(DBGrid1->currentText(PartnerNameColumn));
        // A partner name longer than 30 characters is cut to its first 20 plus an ellipsis, so a
        // 35-character name shows as 20 characters and '...'.
        Add->setText(QStringLiteral("增加：“") +
                     (name.size() > 30 ? vb::Left(name, 20) + QStringLiteral("...") : name) +
                     QStringLiteral("”的联系人！"));
    }
}

void BaseDataBrowser::DBGrid1_MouseUp(const QPoint& globalPos) {
    // No menu on an empty grid.
    if (DBGrid1->knownRowCount() == 0) return;
    prepareGridMenu();
    M1->popup(globalPos);
}

void BaseDataBrowser::keyPressEvent(QKeyEvent* e) {
    // As a dialog reads its default button's Enter: no modifier, or the keypad's Enter.
    const bool enter = (e->key() == Qt::Key_Return && e->modifiers() == Qt::NoModifier) ||
                       (e->key() == Qt::Key_Enter && (e->modifiers() & ~Qt::KeypadModifier) == 0);
    // In pick mode, Enter presses the pick button; otherwise Enter goes to QDialog's default
    // handling.
    if (enter && options_.pickCommand && options_.pickMode) {
        Toolbar1->press(QStringLiteral("This_Get"));
        return;
    }
    QDialog::keyPressEvent(e);
}

void BaseDataBrowser::Combo1_GotFocus() {
    // The rows are refreshed first so the value list matches what the grid shows.
    showRows();
    Combo1->clear();
    typeAhead_->restart(-1);
    const int column = DBGrid1->columnOf(Combo2->currentText());
    if (column < 0) return;
    // Fills the drop-down with every row's text in the chosen search column, then leaves nothing
    // selected and the edit text empty.
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        Combo1->addItem(DBGrid1->text(r, column));
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

void BaseDataBrowser::Command1_Click() {
    // Nothing to search when the value list is empty.
    if (Combo1->count() == 0) return;
    rowSearch();
}

void BaseDataBrowser::rowSearch() {
    const int column = DBGrid1->columnOf(Combo2->currentText());
    if (column < 0 || DBGrid1->rowCount() == 0) return;
    // Both sides are compared trimmed, so spaces around a value do not stop a match.
    const QString wanted = vb::Trim(Combo1->currentText());
    // One pass over the field's values, not a read of every row of the grid.
    const int r = DBGrid1->recordset().findRow(
        column, [&](const QVariant& v) { return vb::Trim(ui::RecordsetModel::textOf(v)) == wanted; });
    // The first matching row is made current in the searched column.
    if (r >= 0) {
        DBGrid1->setFocus();
        DBGrid1->setCurrentRow(r, column);
        return;
    }
    // With no match, the cursor goes to the last row.
    DBGrid1->moveLast();
}

void BaseDataBrowser::Toolbar1_ButtonClick(const QString& key) {
    auto& h = core::handOver();
    if (key == QLatin1String("append1")) {
        // The save key only refreshes the rows here.
        showRows();
    } else if (key == QLatin1String("append2")) {
        addRow();
    } else if (key == QLatin1String("app")) {
        dialogs::FindRecordByInput(DBGrid1, 0, DBGrid1->recordset());
    } else if (key == QLatin1String("Mod")) {
        changeRow();
    } else if (key == QLatin1String("This_Get") && options_.pickCommand) {
        pick();
    } else if (key == options_.printKey) {
        auto& db = core::session().Db;
        if (!db) return;
        // The print chooser reads the table and the shown statement, sort included, from the
        // hand-over.
        h.PrintTable = table_;
        h.PrintSql = Data1Source.recordSource(*db);
        core::openRegisteredWindow(core::windows::PrintFieldChooser, this);
    } else if (key == QLatin1String("help_10")) {
        dialogs::ShowHelp();
    } else if (key == QLatin1String("append3")) {
        // Exit closes through reject, so done runs and restores the hand-over.
        reject();
    }
}

void BaseDataBrowser::find1_Click() {
    dialogs::FindRecordByInput(DBGrid1, DBGrid1->currentColumn(), DBGrid1->recordset());
}

void BaseDataBrowser::Modify_Click() {
    changeRow();
}

void BaseDataBrowser::Add_Click() {
    openContacts();
}

void BaseDataBrowser::Dele_Click() {
    deleteRow();
}

void BaseDataBrowser::Menu_To_Z_Click() {
    auto& db = core::session().Db;
    if (!db) return;
    // Direct export takes the statement of the shown query, sort included.
    core::handOver().ExportSql = Data1Source.statement(*db);
    core::openRegisteredWindow(core::windows::ExcelExportRunner, this);
}

void BaseDataBrowser::Menu_To_If_Click() {
    auto& h = core::handOver();
    // Conditional export hands over the table and opens the condition query in export mode.
    h.QueryExportMode = true;
    h.QueryTable = options_.table;
    reports::ShowConditionQuery(this);
}

void BaseDataBrowser::DBGrid1_DblClick() {
    pick();
}

void BaseDataBrowser::pick() {
    hide();
    const QString field = PickFieldOf(table_);
    // Writes only when the table has a pick column, a row is current and the grid holds that
    // column; otherwise the pick closes with nothing written.
    if (!field.isEmpty() && DBGrid1->currentRow() >= 0 && DBGrid1->columnOf(field) >= 0)
        options_.pickTarget.write(DBGrid1->currentText(field));
    accept();
}

void BaseDataBrowser::addRow() {
    // Refused tables stop before the rights check.
    if (options_.refusedAdds.contains(table_)) {
        prompts::prompts().message(QStringLiteral("禁止增加！"), prompts::Icon::Error,
                                   core::session().AppTitle);
        return;
    }
    if (!core::requireFullRights()) return;
    auto& h = core::handOver();
    // The current tab's trimmed caption becomes the new row's kind. On the all-partners tab the
    // user is asked which of the two kinds to use, and yes picks the first.
    h.CustomerFilter = vb::Trim(TabStrip1->tabText(TabStrip1->currentIndex()));
    h.RecordTable = table_;
    if (partnerTabs() && dialogs::PartnerKindOf(h.CustomerFilter) == AllPartnersKind)
        h.CustomerFilter =
            prompts::prompts().question(
                QStringLiteral("您增加的单位属于“销货单位”还是 “供货单位”?(销售单位选择‘是’)"), QString())
                ? QStringLiteral("销货单位")
                : QStringLiteral("供货单位");
    // Add mode: the entry dialog opens with no row id.
    h.RecordModifyMode = false;
    {
        // The dialog is scoped so it is destroyed before the rows are reread.
        RecordEntryDialog dialog(this, std::nullopt, options_.entry);
        ui::showModal(&dialog);
    }
    // The query is reopened at its end, and the hint is judged by the new known count.
    showRows(false, true);
    if (fromMenu_) setModifyEnabled();
    showHint(HintAfterChange(DBGrid1->knownRowCount()));
}

void BaseDataBrowser::changeRow() {
    // Where changes need no menu, an empty grid is refused with a message before the rights check.
    if (!options_.changeNeedsMenu && DBGrid1->rowCount() == 0) {
        prompts::prompts().message(QStringLiteral("下列表格里还没有记录！"), prompts::Icon::Error,
                                   core::session().AppTitle);
        return;
    }
    if (!core::requireFullRights()) return;
    auto& h = core::handOver();
    h.RecordModifyMode = true;
    h.RecordTable = table_;
    {
        std::optional<qint64> current;
        // The current row's id is passed when there is a current row; otherwise the dialog gets no
        // id.
        if (DBGrid1->currentRow() >= 0) current = DBGrid1->currentRowId();
        RecordEntryDialog dialog(this, current, options_.entry);
        ui::showModal(&dialog);
    }
    // Rereads the open recordset rather than reopening the query.
    showRows(true);
}

void BaseDataBrowser::deleteRow() {
    if (!options_.deleteCommand || !core::requireFullRights()) return;
    auto& db = core::session().Db;
    if (!db) return;
    // Deleting starts as refused: only a read showing the table feeds no other table lets it go
    // on.
    bool feeds = true;
    try {
        feeds = FeedsOtherTables(*db, table_);
    } catch (const db::DbError& e) {
        unknownError(e); // the registry cannot be read: nothing is deleted
        return;
    }
    if (feeds) {
        tell(CannotDeleteText);
        return;
    }
    // The user is asked first, and a row must be current; the recordset is moved to that row
    // before the delete.
    if (prompts::prompts().question(DeleteQuestion, core::session().AppTitle) && DBGrid1->currentRow() >= 0) {
        try {
            DBGrid1->recordset().moveTo(DBGrid1->currentRow());
            DBGrid1->recordset().deleteCurrent();
        } catch (const db::DbError& e) {
            unknownError(e); // nothing deleted: the user is told rather than left to guess
        }
    }
    // Rows are reread whether or not anything was deleted.
    showRows();
    DBGrid1->setFocus();
    // Unlike the other calls, this one is not gated on fromMenu_, but the button still turns on
    // only with fromMenu_ set and rows present.
    setModifyEnabled();
}

void BaseDataBrowser::openContacts() {
    // Contacts open only for a partner row; the partner's name goes through the hand-over and its
    // row id goes to the dialog.
    if (!isPartnerTable() || DBGrid1->currentRow() < 0) return;
    core::handOver().ContactCompany = DBGrid1->currentText(PartnerNameColumn);
    {
        CustomerContacts contacts(this, DBGrid1->currentRowId());
        ui::showModal(&contacts);
    }
    showRows(true); // the partner row may have taken over the first contact
}

void BaseDataBrowser::done(int r) {
    // done can run more than once, and closed_ limits the restore to the first run: the hint timer
    // stops and the filter saved at load goes back.
    if (!closed_) {
        closed_ = true;
        Timer2.stop();
        auto& h = core::handOver();
        h.OpenedFromMenu = false;
        h.CustomerFilter = SavedCustomerFilter;
    }
    QDialog::done(r);
}

} // namespace masterdata
