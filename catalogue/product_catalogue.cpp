/*
 * Runs the product catalogue window: the constructor builds two keyed toolbars, their drop-down
 * menus, the list and tree pop-up menus, the category tree, the product grid, the search row and
 * two bouncing hint pictures, then calls load. load reads the window's role from the shared
 * hand-over record, fills the tree and the list, and enables each command only where the window it
 * opens is registered. Pressing Enter on the tree, releasing a mouse button over it, clicking a
 * grid header or entering the search box all lead to ShowCategoryProducts, which rebuilds the
 * path, condition, grid contents, ListSource and search values for the tree's current node. done
 * clears the hand-over role flags exactly once.
 */
#include "catalogue/product_catalogue.h"

#include "catalogue/product_commands.h"
#include "catalogue/product_pick.h"
#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/messages.h"
#include "core/product_key.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "dialogs/group_tree.h"
#include "dialogs/search_row.h"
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
#include "stocklists/scratch_list.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace catalogue {
namespace {

// Sizes and positions in this file are in twips and pass through ui::twips or ui::twipsRect before
// reaching Qt.
constexpr int ClientWidth = 11760;
constexpr int ClientHeight = 7260;
// HintTop is where both hint pictures start and restart; HintHighest is the height at which the
// bounce wraps back to HintTop.
constexpr int HintTop = 4700;
constexpr int HintHighest = 4400;
constexpr int ManyCategories = 11;   // from this many rows of 产品分类 on, the category hint is not shown
constexpr int FirstFigureColumn = 8; // 数量
constexpr int LastFigureColumn = 10; // 总价
constexpr int NameColumn = 5;        // 产品名称
constexpr int SpecColumn = 6;        // 规格型号
// Used by fillSearchValues when the field box is blank, and chosen in load; if no column has this
// name, findText gives -1 and the field box is left without a selection.
const QString DefaultSearchField = QStringLiteral("规格型号");

// Shown by warnFigures only when the grid's current column is one of the figure columns 8 to 10.
const QString FiguresText = QStringLiteral(
    "在这里不能直接修改“数量”、“单价”、“总价”\n"
    "  你只能修改“建帐期初数”、“采购入库”、“其他方式”入库；“销售出库”、“其他方式”出库等单据，"
    "从而达到修改的目的！\n\n"
    "  如果不想修改上述的“入库单”、“出库单”,你可以通过填制“盘点损失”单、“盘点盈余”单来达到修改目的！");

using core::tell;

// Adds a captioned action and names it, so every menu entry can be looked up by its object name.
QAction* item(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

QAction* separator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

// The node's texts from the top level down.
QStringList nodeTexts(const QTreeWidgetItem* node) {
    // Walks up through the parents, prepending each text: a node "B" under "A" gives ["A", "B"]; a
    // null node gives an empty list.
    QStringList texts;
    for (const QTreeWidgetItem* n = node; n; n = n->parent())
        texts.prepend(n->text(0));
    return texts;
}

// Keeps at most `keep` characters: with keep 12, a 15-character name becomes its first 12 plus the
// tail, while one of exactly 12 stays whole.
QString cut(const QString& text, int keep, const QString& tail) {
    return text.size() > keep ? text.left(keep) + tail : text;
}

} // namespace

// The widgets are created, placed and given their filters first; Timer1 starts and load runs last,
// because load reads and hides these widgets and may stop Timer1 again.
ProductCatalogue::ProductCatalogue(QWidget* parent, core::DocumentLineTarget* line)
    : QDialog(parent), line_(line) {
    Toolbar1 = ui::startToolbarWindow(this, QStringLiteral("Form11"), QStringLiteral("产品名称"));
    Toolbar1->addGap(QStringLiteral("append0"));
    Toolbar1->addButton(QStringLiteral("append2"), QStringLiteral("增加"),
                        QStringLiteral("增加分类或产品名称"), QStyle::SP_FileDialogNewFolder);
    Toolbar1->addButton(QStringLiteral("MOD_11"), QStringLiteral("修改"), QStringLiteral("修改表格当前内容"),
                        QStyle::SP_FileDialogDetailedView);
    Toolbar1->addGap(QStringLiteral("a"));
    Toolbar1->addButton(QStringLiteral("And_or_tool"), QStringLiteral("选入"),
                        QStringLiteral("选入当前表格内容"), QStyle::SP_DialogApplyButton);
    Toolbar1->addButton(QStringLiteral("Print"), QStringLiteral("打印"), QStringLiteral("打印表格内容"),
                        QStyle::SP_FileIcon);
    Toolbar1->addButton(QStringLiteral("Form11_ToExcel"), QStringLiteral("导出"),
                        QStringLiteral("表格中的数据导出到EXCEL"), QStyle::SP_ArrowDown);
    Toolbar1->addSeparator()->setObjectName(QStringLiteral("Line1_11"));
    Toolbar1->addButton(QStringLiteral("add"), QStringLiteral("计算"), QStringLiteral("调出计算器"),
                        QStyle::SP_ComputerIcon);
    Toolbar1->addButton(QStringLiteral("Dis_Ware"), QStringLiteral("分布"),
                        QStringLiteral("查看表格中当前产品在各仓库中的库存量"), QStyle::SP_DriveHDIcon);
    Toolbar1->addButton(QStringLiteral("Ware_House"), QStringLiteral("仓库"),
                        QStringLiteral("查看选定的仓库中的存货明细"), QStyle::SP_DirHomeIcon);
    Toolbar1->addButton(QStringLiteral("help_11"), QStringLiteral("帮助"), QStringLiteral("帮助"),
                        QStyle::SP_DialogHelpButton);
    Toolbar1->addButton(QStringLiteral("append3"), QStringLiteral("退出"), QStringLiteral("退出"),
                        QStyle::SP_DialogCloseButton);
    // Every Toolbar1 button reaches Toolbar1_ButtonClick with its key.
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &ProductCatalogue::Toolbar1_ButtonClick);

    Toolbar2 = new ui::KeyedToolBar(this);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Toolbar2->addButton(QStringLiteral("Ware_Svalue"),
                        QStringLiteral("当前存货量小于或等于最低库存量的产品"));
    // Toolbar2's single button ignores its key; it does the same as the "所有数据" item of its own
    // drop-down menu.
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, [this] { Toolbar2_ButtonClick(); });

    // The drop-down menus of "增加", "导出" and the low-stock button.
    Tool_Add = new QMenu(QStringLiteral("增加"), this);
    Tool_Add->setObjectName(QStringLiteral("Tool_Add"));
    Add_CP = item(Tool_Add, "Add_CP", "增加产品");
    separator(Tool_Add, "Tool_Add_Line");
    Add_FN = item(Tool_Add, "Add_FN", "增加分类");
    Menu_To_Excel = new QMenu(QStringLiteral("导出"), this);
    Menu_To_Excel->setObjectName(QStringLiteral("Menu_To_Excel"));
    Menu_To_Excel_To = item(Menu_To_Excel, "Menu_To_Excel_To", "直接导出");
    separator(Menu_To_Excel, "Menu_To_Excel_Line");
    Menu_To_Excel_If = item(Menu_To_Excel, "Menu_To_Excel_If", "条件导出");
    Ware_Svalue = new QMenu(QStringLiteral("低库存"), this);
    Ware_Svalue->setObjectName(QStringLiteral("Ware_Svalue"));
    Ware_Svalue_All = item(Ware_Svalue, "Ware_Svalue_All", "所有数据");
    separator(Ware_Svalue, "Ware_Svalue_Line");
    Ware_Svalue_If = item(Ware_Svalue, "Ware_Svalue_If", "自定义");
    // The key must match a button added above, since the menu is attached to the button looked up
    // by that key.
    auto dropDown = [](ui::KeyedToolBar* bar, const QString& key, QMenu* menu) {
        bar->setDropDownMenu(bar->button(key), menu);
    };
    dropDown(Toolbar1, QStringLiteral("append2"), Tool_Add);
    dropDown(Toolbar1, QStringLiteral("Form11_ToExcel"), Menu_To_Excel);
    dropDown(Toolbar2, QStringLiteral("Ware_Svalue"), Ware_Svalue);
    connect(Add_CP, &QAction::triggered, this, &ProductCatalogue::Add_CP_Click);
    connect(Add_FN, &QAction::triggered, this, &ProductCatalogue::Add_FN_Click);
    connect(Menu_To_Excel_To, &QAction::triggered, this, &ProductCatalogue::Menu_To_Excel_To_Click);
    connect(Menu_To_Excel_If, &QAction::triggered, this, &ProductCatalogue::Menu_To_Excel_If_Click);
    connect(Ware_Svalue_All, &QAction::triggered, this, &ProductCatalogue::Toolbar2_ButtonClick);
    connect(Ware_Svalue_If, &QAction::triggered, this, &ProductCatalogue::Ware_Svalue_If_Click);

    M1 = new QMenu(QStringLiteral("【表格菜单】"), this);
    M1->setObjectName(QStringLiteral("M1"));
    and_or = item(M1, "and_or", "选入");
    Append_size = item(M1, "Append_size", "增加规格型号");
    look_lx = item(M1, "look_lx", "查看该产品分类类别");
    chang_lx = item(M1, "chang_lx", "改变产品分类类别");
    line1 = separator(M1, "line1");
    ModifyProductItem = item(M1, "ModifyProductItem", "修改内容");
    // "选入" here, the toolbar button and a double-click on the grid all run
    // PickProductIntoDocument.
    connect(and_or, &QAction::triggered, this, &ProductCatalogue::PickProductIntoDocument);
    connect(Append_size, &QAction::triggered, this, &ProductCatalogue::Append_size_Click);
    connect(look_lx, &QAction::triggered, this, &ProductCatalogue::look_lx_Click);
    connect(ModifyProductItem, &QAction::triggered, this, &ProductCatalogue::ModifyProduct);

    M2 = new QMenu(QStringLiteral("【存货分类】"), this);
    M2->setObjectName(QStringLiteral("M2"));
    append_node = item(M2, "append_node", "增加同级类型(A)");
    append_child = item(M2, "append_child", "增加下级类型(X)");
    chang_Fl = item(M2, "chang_Fl", "改变该级下所有产品的分类");
    dele_child = item(M2, "dele_child", "删除分类(D)");
    line4 = separator(M2, "line4");
    Menu_Add_CP = item(M2, "Menu_Add_CP", "增加该分类下的产品(&E)");
    Edit_1 = item(M2, "Edit_1", "修改分类(&M)");
    append_find = item(M2, "append_find", "查找");
    retuer = item(M2, "retuer", "刷新");
    connect(retuer, &QAction::triggered, this, &ProductCatalogue::retuer_Click);
    connect(append_node, &QAction::triggered, this, &ProductCatalogue::AddSiblingCategory);
    connect(append_child, &QAction::triggered, this, &ProductCatalogue::AddChildCategory);
    connect(dele_child, &QAction::triggered, this, &ProductCatalogue::DeleteCategory);
    connect(append_find, &QAction::triggered, this, &ProductCatalogue::FindCategoryNode);
    connect(Edit_1, &QAction::triggered, this, &ProductCatalogue::Edit_1_Click);
    // chang_lx belongs to the list menu M1, although it is connected among the tree menu's
    // actions.
    connect(chang_lx, &QAction::triggered, this, &ProductCatalogue::chang_lx_Click);
    connect(chang_Fl, &QAction::triggered, this, &ProductCatalogue::chang_Fl_Click);
    connect(Menu_Add_CP, &QAction::triggered, this, &ProductCatalogue::Add_CP_Click);

    Label1 = new QLabel(QStringLiteral("存货分类如下："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Label2 = new QLabel(QStringLiteral("所有存货明细如下："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The first five columns stay hidden; PickProductIntoDocument still reads them from the
    // recordset.
    for (int c = 0; c < 5; ++c)
        DBGrid1->keepColumnHidden(c);

    // The search row's widgets are taken from the returned struct into this window's members.
    const dialogs::SearchRow search = dialogs::AddSearchRow(this, 3570, 6240, 3000, false);
    Label3 = search.Label3;
    Combo1 = search.Combo1;
    Command1 = search.Command1;
    Label4 = search.Label4;
    Combo2 = search.Combo2;

    QFont bold = font();
    bold.setBold(true);
    Text1 = new QLabel(QStringLiteral("在这里点击鼠标右键！\n\n增加存货的分类！"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setFont(bold);
    Text1->setAutoFillBackground(true);
    // The hint labels let mouse events pass through, so a right-click over the hint still reaches
    // the tree underneath it.
    Text1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(ui::hintArrow());
    Picture1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Text2 = new QLabel(QStringLiteral("在上面表格里点击鼠标右键！设置“产品”的相关选项！"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setFont(bold);
    Text2->setAutoFillBackground(true);
    Text2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setPixmap(ui::hintArrow());
    Picture2->setAttribute(Qt::WA_TransparentForMouseEvents);
    // On each 50 ms tick the matching Timer slot raises its picture by 10 twips.
    Timer1.setInterval(50);
    Timer2.setInterval(50);

    // Fixed layout in twips; the hints are raised so they draw above the tree and the grid they
    // overlap.
    Toolbar1->setGeometry(0, 0, ui::twips(ClientWidth), ui::twips(660));
    Label1->setGeometry(ui::twipsRect(120, 780, 3200, 270));
    TreeView1->setGeometry(ui::twipsRect(120, 1080, 3300, 5460));
    Text1->setGeometry(ui::twipsRect(330, 5280, 2880, 840));
    Picture1->setGeometry(ui::twipsRect(1530, HintTop, 480, 480));
    Label2->setGeometry(ui::twipsRect(3570, 780, 8000, 270));
    DBGrid1->setGeometry(ui::twipsRect(3570, 1080, 8070, 4980));
    Text2->setGeometry(ui::twipsRect(5400, 5460, 4400, 300));
    Picture2->setGeometry(ui::twipsRect(7350, HintTop, 480, 480));
    Toolbar2->setGeometry(ui::twipsRect(3570, 6660, 5000, 420));
    Text1->raise();
    Picture1->raise();
    Text2->raise();
    Picture2->raise();

    connect(DBGrid1, &ui::DataGrid::headClick, this, &ProductCatalogue::DBGrid1_HeadClick);
    connect(DBGrid1, &ui::DataGrid::rowResize, this, [] { tell(QStringLiteral("不能改变行的高度！")); });
    connect(DBGrid1, &ui::DataGrid::hiddenColumnResize, this,
            [] { tell(QStringLiteral("不能改变这一列的宽度！")); });
    // Only a single typed digit can trigger the warning, and warnFigures shows it only over the
    // figure columns.
    connect(DBGrid1, &ui::DataGrid::keyTyped, this, [this](const QString& t) {
        if (t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9') warnFigures();
    });
    connect(DBGrid1, &ui::DataGrid::rightButtonUp, this, &ProductCatalogue::gridMouseUp);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &ProductCatalogue::PickProductIntoDocument);
    connect(Command1, &QPushButton::clicked, this, &ProductCatalogue::Command1_Click);
    connect(&Timer1, &QTimer::timeout, this, &ProductCatalogue::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &ProductCatalogue::Timer2_Timer);
    // Each time the search box gains focus the list is rebuilt for the current node, so the search
    // values match what the grid shows.
    new ui::FocusSteps(Combo1, [this] { Combo1_GotFocus(); });
    // When the type-ahead reports a value taken, the row search runs at once, with no press of
    // Command1.
    typeAhead_ = new ui::DropDownTypeAhead(Combo1, [this](bool taken) {
        if (taken) rowSearch();
    });
    // The tree's mouse clicks arrive at its viewport, while its keys arrive at the tree itself, so
    // both need the filter.
    DBGrid1->installEventFilter(this);
    TreeView1->installEventFilter(this);
    TreeView1->viewport()->installEventFilter(this);

    setFixedSize(ui::twips(ClientWidth), ui::twips(ClientHeight));
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    // Timer1 runs from the start, so the category hint bounces unless load or the first press on
    // the tree stops it.
    Timer1.start();
    load();
}

void ProductCatalogue::load() {
    // A failed disk check or a missing database returns early; on the disk check's return the role
    // flags are never read and stay false.
    if (!company::CheckDiskSpace()) return;
    auto& h = core::handOver();
    fromMenu_ = h.OpenedFromMenu;
    catalogueMode_ = h.CatalogueMode;
    queryMode_ = h.ProductQueryMode;
    if (catalogueMode_) {
        Text1->hide();
        Text2->hide();
        Picture1->hide();
        Picture2->hide();
        Timer1.stop();
    }
    auto& db = core::session().Db;
    if (!db) return;
    // The field list is filled only once, with the product table's column names after the first
    // five; retuer_Click's reload keeps it.
    if (Combo2->count() == 0)
        core::SkipIfFails("catalogue load: search fields",
                          [&] { Combo2->addItems(db->columnNames(ProductTable).mid(5)); });
    Combo2->setCurrentIndex(Combo2->findText(DefaultSearchField));

    fillTree();
    ShowCategoryProducts();
    // All flags start false, one per column plus one, so the first header click on column c sets
    // index c + 1 to true and asks for ascending order.
    ColumnSortAscending.assign(static_cast<size_t>(DBGrid1->columnCount()) + 1, false);
    // The first row is selected at the 产品名称 column.
    if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentRow(0, NameColumn);

    // The change follows the opener; the commands that open another window wait for it to be part of the
    // program.
    ModifyProductItem->setEnabled(fromMenu_);
    Toolbar1->button(QStringLiteral("MOD_11"))->setEnabled(fromMenu_);
    // Outside query mode picking is always allowed; in query mode it needs the results window,
    // because the pick opens that window.
    const bool pickable = !queryMode_ || core::hasWindowOpener(QueryResultsWindowName);
    and_or->setEnabled(pickable);
    Toolbar1->button(QStringLiteral("And_or_tool"))->setEnabled(pickable);
    const bool results = core::hasWindowOpener(QueryResultsWindowName);
    const bool conditions = core::hasWindowOpener(ConditionQueryWindowName);
    Toolbar1->button(QStringLiteral("Print"))->setEnabled(core::hasWindowOpener(stocklists::PrintWindowName));
    Menu_To_Excel_To->setEnabled(core::hasWindowOpener(stocklists::ExportWindowName));
    Menu_To_Excel_If->setEnabled(conditions);
    // The export button stays usable while at least one of its two menu items is.
    Toolbar1->button(QStringLiteral("Form11_ToExcel"))
        ->setEnabled(Menu_To_Excel_To->isEnabled() || Menu_To_Excel_If->isEnabled());
    Toolbar1->button(QStringLiteral("Dis_Ware"))->setEnabled(core::hasWindowOpener(DistributionWindowName));
    Toolbar1->button(QStringLiteral("Ware_House"))
        ->setEnabled(core::hasWindowOpener(WarehouseStockWindowName));
    Ware_Svalue_All->setEnabled(results);
    Ware_Svalue_If->setEnabled(conditions);
    Toolbar2->button(QStringLiteral("Ware_Svalue"))->setEnabled(results);

    int categories = 0; // a count that cannot be read leaves the hint
    core::SkipIfFails("catalogue load: category count", [&] {
        categories =
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db->checkedTable(CategoryTable)).toInt();
    });
    // With 11 or more category rows the tree is assumed to be known, and the category hint goes.
    if (categories >= ManyCategories) hideCategoryHint();
}

// Rebuilds the tree from the category table, using the first five product key columns as its
// levels.
void ProductCatalogue::fillTree() {
    auto& db = core::session().Db;
    TreeView1->clear();
    const QIcon top = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon lower = style()->standardIcon(QStyle::SP_FileDialogListView);
    const QStringList levels = core::ProductKey::columns().mid(0, 5);
    dialogs::FillGroupTree(*db, CategoryTable, levels, TreeView1, top, lower);
    // The unclassified root is added after the table's nodes, so it is the last top-level item;
    // when the table gives no nodes it is also the first, and it becomes the current item.
    auto* root = new QTreeWidgetItem(TreeView1);
    root->setText(0, UnclassifiedRoot);
    root->setIcon(0, top);
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    // clear() dropped every item, so a label edit switched on by Edit_1_Click is applied again to
    // the new ones.
    if (labelEdit_) setLabelEdit(true);
}

void ProductCatalogue::ShowCategoryProducts() {
    auto& h = core::handOver();
    const QTreeWidgetItem* node = TreeView1->currentItem();
    // With no current node the path is built from an empty list.
    h.CataloguePath = CataloguePathFor(node ? nodeTexts(node) : QStringList());
    CategoryWhere = CategoryWhereFor(h.CataloguePath);
    // When no caption is returned, Label2 keeps its previous text.
    if (const auto caption = ProductListCaption(h.CataloguePath)) Label2->setText(*caption);
    auto& db = core::session().Db;
    // A failing read leaves the list with what it showed.
    if (db)
        core::SkipIfFails("catalogue: product list", [&] {
            DBGrid1->setRecordset(OpenProductList(*db, CategoryWhere));
            ListSource = ProductListStatement(*db, CategoryWhere);
            // fillSearchValues runs inside the same guard, so a failing read of the search values
            // is skipped with the rest.
            fillSearchValues();
        });
    DBGrid1->moveFirst();
    const int rows = DBGrid1->rowCount();
    // The list hint shows only for 1 to 9 rows and never in catalogue mode; an empty or longer
    // list hides it.
    showListHint(rows >= 1 && rows <= 9 && !catalogueMode_);
}

// Refills the value box for the current condition and field, leaving it with no selection and an
// empty edit text.
void ProductCatalogue::fillSearchValues() {
    Combo1->clear();
    typeAhead_->restart(-1);
    const QString field =
        vb::Trim(Combo2->currentText()).isEmpty() ? DefaultSearchField : Combo2->currentText();
    Combo1->addItems(ProductListValues(*core::session().Db, CategoryWhere, field));
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

void ProductCatalogue::showListHint(bool on) {
    Text2->setVisible(on);
    Picture2->setVisible(on);
    // The picture goes back to HintTop whether the hint is turned on or off.
    moveHint(Picture2, picture2Top_, HintTop);
    if (on)
        Timer2.start();
    else
        Timer2.stop();
}

void ProductCatalogue::hideCategoryHint() {
    Text1->hide();
    Picture1->hide();
    moveHint(Picture1, picture1Top_, HintTop);
    Timer1.stop();
}

// True only when both the text and the picture are visible and the timer is running.
bool ProductCatalogue::categoryHintShown() const {
    return !Text1->isHidden() && !Picture1->isHidden() && Timer1.isActive();
}

bool ProductCatalogue::listHintShown() const {
    return !Text2->isHidden() && !Picture2->isHidden() && Timer2.isActive();
}

// Stores the new top in twips in the caller's field and moves the picture, keeping its x.
void ProductCatalogue::moveHint(QLabel* picture, int& top, int to) {
    top = to;
    picture->move(picture->x(), ui::twips(to));
}

// From 4700 the top steps through 4690 down to 4410; the next step would give 4400, which is at or
// above HintHighest, so it wraps to 4700: 30 positions, about 1.5 seconds per cycle.
void ProductCatalogue::Timer1_Timer() {
    const int top = picture1Top_ - 10;
    moveHint(Picture1, picture1Top_, top <= HintHighest ? HintTop : top);
}

void ProductCatalogue::Timer2_Timer() {
    const int top = picture2Top_ - 10;
    moveHint(Picture2, picture2Top_, top <= HintHighest ? HintTop : top);
}

// Refreshing repeats the whole load: the disk check, the role flags from the hand-over record, the
// tree, the list and every enabled state.
void ProductCatalogue::retuer_Click() {
    load();
}

// The list is first rebuilt for the current node, then reopened sorted by the clicked column's
// caption.
void ProductCatalogue::DBGrid1_HeadClick(int column) {
    ShowCategoryProducts();
    auto& db = core::session().Db;
    const db::Recordset& rs = DBGrid1->recordset();
    if (!db || !rs.isOpen() || column < 0 || column >= rs.fieldCount()) return;
    const QString caption = DBGrid1->columnCaption(column);
    // Columns with no caption and memo fields are not sorted.
    if (caption.isEmpty() || rs.fieldType(column) == db::FieldType::Memo) return;
    // Grows the flags when the grid now has more columns than load counted.
    if (static_cast<int>(ColumnSortAscending.size()) <= column + 1)
        ColumnSortAscending.resize(column + 2, false);
    // Each click on the same column flips its order: ascending first, then descending.
    ColumnSortAscending[column + 1] = !ColumnSortAscending[column + 1];
    try {
        DBGrid1->setRecordset(OpenProductList(*db, CategoryWhere, caption, ColumnSortAscending[column + 1]));
        ListSource = ProductListStatement(*db, CategoryWhere, caption, ColumnSortAscending[column + 1]);
        DBGrid1->setCurrentRow(0, column);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code()); // the list keeps what it showed
    }
}

void ProductCatalogue::Combo1_GotFocus() {
    ShowCategoryProducts();
}

void ProductCatalogue::Command1_Click() {
    rowSearch();
}

// Looks for the first row whose trimmed value in the chosen field equals the trimmed search text;
// an empty or closed list does nothing.
void ProductCatalogue::rowSearch() {
    const db::Recordset& rs = DBGrid1->recordset();
    if (!rs.isOpen() || rs.recordCount() == 0) return;
    const int f = rs.findField(vb::Trim(Combo2->currentText()));
    const QString wanted = vb::Trim(Combo1->currentText());
    if (f >= 0)
        for (int r = 0; r < rs.recordCount(); ++r)
            if (vb::Trim(rs.valueAt(r, f).toString()) == wanted) {
                DBGrid1->setFocus();
                DBGrid1->setCurrentRow(r, DBGrid1->columnOf(Combo2->currentText()));
                return;
            }
    // No match, or a field name the recordset lacks, leaves the grid on its last row.
    DBGrid1->moveLast();
}

void ProductCatalogue::warnFigures() {
    const int c = DBGrid1->currentColumn();
    if (c >= FirstFigureColumn && c <= LastFigureColumn) tell(FiguresText, prompts::Icon::Exclamation);
}

// The product key is built from the first eight values of the current row, hidden columns
// included.
void ProductCatalogue::PickProductIntoDocument() {
    const int row = DBGrid1->currentRow();
    if (row < 0) return;
    QVariantList values;
    for (int c = 0; c < 8; ++c)
        values << DBGrid1->recordset().valueAt(row, c);
    const core::ProductKey product = ProductKeyOfRow(values);
    if (!CheckPickable(product)) return;
    // In query mode the catalogue stays open and only hands the one-product query to the results
    // window through the hand-over record.
    if (queryMode_) {
        // The picked product's lines of the report's table, in the results window.
        auto& h = core::handOver();
        try {
            const OneProductQuery q = BuildOneProductQuery(*core::session().Db, h.ProductQueryTable, product,
                                                           h.ProductQueryCondition);
            h.QueryTable = vb::Trim(h.ProductQueryTable);
            h.QueryParts = {h.QueryTable, q.condition, q.statement};
        } catch (const db::DbError& e) {
            core::ShowUnknownError(e.code());
            return;
        }
        core::openRegisteredWindow(QueryResultsWindowName, this);
        return;
    }
    // With a document line the window hides before the pick; when the pick reports Ended it
    // returns without accepting, and otherwise the dialog is accepted.
    if (line_) {
        hide();
        auto& db = core::session().Db;
        if (db && catalogue::PickProductIntoDocument(*db, product, *line_) == PickOutcome::Ended) return;
    }
    accept();
}

// Keys not listed are ignored; "Form11_ToExcel" is among them, so the export button acts only
// through its drop-down menu.
void ProductCatalogue::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("append2")) {
        AddProduct();
    } else if (key == QLatin1String("MOD_11")) {
        ModifyProduct();
    } else if (key == QLatin1String("Print")) {
        PrintList();
    } else if (key == QLatin1String("Dis_Ware")) {
        ShowDistribution();
    } else if (key == QLatin1String("Ware_House")) {
        ShowWarehouseStock();
    } else if (key == QLatin1String("And_or_tool")) {
        PickProductIntoDocument();
    } else if (key == QLatin1String("add")) {
        dialogs::RunCalculator();
    } else if (key == QLatin1String("help_11")) {
        dialogs::ShowHelp();
    } else if (key == QLatin1String("append3")) {
        reject();
    }
}

void ProductCatalogue::prepareTreeMenu() {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    const QString text = node->text(0);
    // Names under 26 characters appear whole; longer ones are cut to 20 characters plus ".....",
    // so a 30-character name shows its first 20.
    const QString t =
        text.size() < 26 ? text + QStringLiteral("”") : text.left(20) + QStringLiteral(".....”");
    append_node->setText(QStringLiteral("增加：“") + t + QStringLiteral("的同级分类"));
    append_child->setText(QStringLiteral("增加：“") + t + QStringLiteral("的下级分类"));
    dele_child->setText(QStringLiteral("删除：“") + t + QStringLiteral("分类"));
    chang_Fl->setText(QStringLiteral("改变该级下所有产品的分类"));
    append_find->setText(QStringLiteral("查找"));
    retuer->setText(QStringLiteral("刷新"));
    // Only a top-level node bearing the unclassified text counts as the root; for it, adding a
    // child, deleting and editing are disabled, while the sibling add, moving all products and
    // find stay available.
    const bool unclassified = !node->parent() && text == UnclassifiedRoot;
    for (QAction* a : {append_child, dele_child, Edit_1})
        a->setEnabled(!unclassified);
}

void ProductCatalogue::prepareListMenu() {
    // The name is cut to 12 characters and the specification to 10 before they go into the
    // captions.
    const QString n = cut(DBGrid1->currentText(NameColumn), 12, QStringLiteral("..."));
    const QString s = cut(DBGrid1->currentText(SpecColumn), 10, QStringLiteral("..."));
    Append_size->setText(QStringLiteral("增加：“") + n + QStringLiteral("”的规格型号(&A)"));
    look_lx->setText(QStringLiteral("查看：“") + n + QStringLiteral("—") + s + QStringLiteral("”的分类类型"));
    chang_lx->setText(QStringLiteral("改变：“") + n + QStringLiteral("—") + s +
                      QStringLiteral("”的分类类型"));
    and_or->setText(QStringLiteral("选入"));
    ModifyProductItem->setText(QStringLiteral("修改内容(&E)"));
}

void ProductCatalogue::gridMouseUp(const QPoint& globalPos) {
    // An empty list opens no menu.
    if (DBGrid1->rowCount() == 0) return;
    prepareListMenu();
    M1->popup(globalPos);
}

bool ProductCatalogue::treeMouseDown(QMouseEvent* e) {
    // The first press anywhere on the tree hides the category hint for good; later presses skip
    // this.
    if (!categoryHintGone_) {
        categoryHintGone_ = true;
        hideCategoryHint();
    }
    // The right button leaves the selection where it is.
    return e->button() == Qt::RightButton;
}

// Every button release refreshes the list for the current node; a left press has already moved the
// selection, while a right press was swallowed, so the menu acts on the node selected before.
void ProductCatalogue::treeMouseUp(QMouseEvent* e) {
    ShowCategoryProducts();
    if (e->button() != Qt::RightButton || !TreeView1->currentItem()) return;
    prepareTreeMenu();
    M2->popup(e->globalPosition().toPoint());
}

bool ProductCatalogue::eventFilter(QObject* o, QEvent* e) {
    if (o == TreeView1->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) return treeMouseDown(static_cast<QMouseEvent*>(e));
        if (e->type() == QEvent::MouseButtonRelease) {
            treeMouseUp(static_cast<QMouseEvent*>(e));
            // The release is passed on so the tree still finishes its own click handling.
            return false;
        }
    } else if (o == TreeView1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter refreshes the list and is consumed, so the dialog's default button does not get
        // it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ShowCategoryProducts();
            return true;
        }
    } else if (o == DBGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Products are never deleted from this list.
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            warnFigures();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void ProductCatalogue::done(int r) {
    // Guarded so that the timers stop and the hand-over role flags are cleared only once, however
    // often done runs.
    if (!closed_) {
        closed_ = true;
        Timer1.stop();
        Timer2.stop();
        auto& h = core::handOver();
        h.OpenedFromMenu = false;
        h.CatalogueMode = false;
        h.ProductQueryMode = false;
    }
    QDialog::done(r);
}

} // namespace catalogue
#include "moc_product_catalogue.cpp"
