/*
 * Lists stock products in a modal dialog, with a category tree beside the grid, in one of two
 * modes set by StockListOptions. For a warehouse named in the hand-over it first builds the
 * warehouse-stock scratch table; shop stock lists the products table directly. Clicking a tree
 * node, or pressing Enter on it, filters the grid by the node's category path. "选取" either writes
 * the current product into the caller's document line or opens the sales lines for it. The
 * statement shown is kept so that print and export use the rows on screen, and the hand-over's
 * warehouse name is cleared when the dialog closes or is destroyed.
 */
#include "stocklists/warehouse_stock_list.h"

#include "company/disk_guard.h"
#include "core/document_line_target.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "dialogs/group_tree.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/window_setup.h"
#include "stock/warehouse_stock.h"
#include "stocklists/scratch_list.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace stocklists {
namespace {

// Added as the last top-level node after the categories; a click passes it to categoryCondition as
// a one-element path.
const QString Unclassified = QStringLiteral("未分类的产品");
const QString ResultsWindowName = QStringLiteral("QueryResultsWindow");

} // namespace

// The head-office form: delegates with the options for that document line.
WarehouseStockList::WarehouseStockList(QWidget* owner, core::DocumentLineTarget* line)
    : WarehouseStockList(owner, StockListOptions::headOffice(line)) {}

WarehouseStockList::WarehouseStockList(QWidget* owner, const StockListOptions& options)
    : QDialog(owner), options_(options), line_(options.line) {
    setObjectName(QStringLiteral("Form47"));
    setWindowTitle(QStringLiteral("仓库储存产品明况"));
    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->addButton(QStringLiteral("line1"), QString());
    Toolbar1->addButton(QStringLiteral("print"), QStringLiteral("打印"), QStringLiteral("打印表格内容"))
        ->setEnabled(core::hasWindowOpener(PrintWindowName));
    // The action is kept so the export drop-down can be attached to it; exports go through that
    // menu's two entries.
    QAction* excel = Toolbar1->addButton(QStringLiteral("TabToExcel"), QStringLiteral("导出"),
                                         QStringLiteral("导出到EXCEL"));
    Toolbar1->addButton(QStringLiteral("line3"), QString());
    Toolbar1->addButton(QStringLiteral("Get_This"), QStringLiteral("选取"));
    Toolbar1->addButton(QStringLiteral("add"), QStringLiteral("计算"), QStringLiteral("调出计算器"));
    // The help button exists only for shop stock.
    if (options_.shopStock)
        Toolbar1->addButton(QStringLiteral("Help"), QStringLiteral("帮助"), QStringLiteral("帮助"));
    Toolbar1->addButton(QStringLiteral("quit"), QStringLiteral("退出"), QStringLiteral("退出"));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar1_ButtonClick(k); });

    B_ToExcel = new QMenu(QStringLiteral("导出"), this);
    B_ToExcel->setObjectName(QStringLiteral("B_ToExcel"));
    QAction* direct = B_ToExcel->addAction(QStringLiteral("直接导出"), this, [this] { L_ToExcel_Click(); });
    direct->setObjectName(QStringLiteral("L_ToExcel"));
    // Each menu entry is enabled only when its target window is registered.
    direct->setEnabled(core::hasWindowOpener(ExportWindowName));
    B_ToExcel->addSeparator();
    QAction* conditional =
        B_ToExcel->addAction(QStringLiteral("条件导出"), this, [this] { If_ToExcel_Click(); });
    conditional->setObjectName(QStringLiteral("If_ToExcel"));
    conditional->setEnabled(core::hasWindowOpener(QStringLiteral("ConditionQueryDialog")));
    Toolbar1->setDropDownMenu(excel, B_ToExcel);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // The filter lets Enter on a tree node filter the grid like a click does.
    TreeView1->installEventFilter(this);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1_Click(); });
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("库存商品分类如下："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(false);
    // A double-click works like "选取".
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1_DblClick(); });

    auto* right = new QVBoxLayout;
    right->addWidget(Label1);
    right->addWidget(DBGrid1, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(Label2);
    left->addWidget(TreeView1, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 3);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Toolbar1);
    v->addLayout(body, 1);
    // The shop shows no warehouse name: its one warehouse is the whole stock.
    Label1->setVisible(!options_.shopStock);
    Label2->setVisible(options_.shopStock);
    setFixedSize(760, 480);
    ui::centreOnScreen(this);
}

// The destructor also covers a load that failed, where the dialog is never shown and done is never
// called.
WarehouseStockList::~WarehouseStockList() {
    core::handOver().StockListWarehouse.clear();
}

// accept and reject both end here, so every close clears the warehouse name.
void WarehouseStockList::done(int result) {
    core::handOver().StockListWarehouse.clear();
    QDialog::done(result);
}

// Shop stock reads the products table, and a warehouse reads the scratch table built on load; the
// tree filters, print title and conditional export all use this name.
QString WarehouseStockList::table() const {
    return options_.shopStock ? core::tables::Products : stock::WarehouseStockTable;
}

bool WarehouseStockList::Form_Load() {
    if (!company::CheckDiskSpace()) return false;
    auto& s = core::session();
    // Shop mode needs no warehouse name and builds no scratch table; it lists the products table
    // with an empty condition.
    if (options_.shopStock) {
        try {
            dialogs::FillGroupTree(*s.Db, core::tables::Categories, core::ProductKey::columns().mid(0, 5),
                                   TreeView1);
            new QTreeWidgetItem(TreeView1, QStringList{Unclassified});
            show(stock::warehouseStockStatement({}, table()));
        } catch (const db::DbError& e) {
            core::ShowUnknownError(e.code());
            return false;
        }
        return true;
    }
    // An empty name, for example when no caller set it, is refused before anything is built.
    const QString warehouse = core::handOver().StockListWarehouse;
    if (warehouse.isEmpty()) {
        prompts::prompts().message(QStringLiteral("请正确选择仓库名称！"), prompts::Icon::Error, s.AppTitle);
        return false;
    }
    Label1->setText(stock::warehouseCaption(warehouse));
    try {
        // The scratch table must be built before show queries it; any DbError is reported and the
        // dialog is not shown.
        stock::BuildWarehouseStockList(*s.Db, warehouse, s.isIndustrial());
        dialogs::FillGroupTree(*s.Db, core::tables::Categories, core::ProductKey::columns().mid(0, 5),
                               TreeView1);
        new QTreeWidgetItem(TreeView1, QStringList{Unclassified});
        show(stock::warehouseStockStatement());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return false;
    }
    return true;
}

void WarehouseStockList::show(const db::BoundSql& source) {
    DBGrid1->setRecordset(core::session().Db->query(source.sql, source.params));
    // source_ is assigned after the query succeeds, so a failed filter keeps the statement for the
    // rows still shown.
    source_ = source;
    // The five category levels are hidden (at a shop 单价, 总价 and 最低库存量 too); 产品名称 is the
    // current column.
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, c < 5 || (options_.shopStock && c >= 9 && c <= 11));
    // An empty result leaves no current row.
    if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentRow(0, 5);
}

void WarehouseStockList::TreeView1_Click() {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    QStringList path;
    // Walking up from the node and prepending gives the path from root to node, at most five
    // entries. For example, node C under B under A gives [A, B, C]; a deeper node keeps only
    // itself and its four nearest ancestors.
    for (const QTreeWidgetItem* n = node; n && path.size() < 5; n = n->parent())
        path.prepend(n->text(0));
    try {
        show(stock::warehouseStockStatement(stock::categoryCondition(path), table()));
    } catch (const db::DbError& e) {
        // A failed filter is reported, and the grid and source_ keep the previous rows.
        core::ShowUnknownError(e.code());
    }
}

void WarehouseStockList::L_ToExcel_Click() {
    // The shown statement is handed on as it stands, including any tree filter.
    core::handOver().ExportSql = source_;
    core::openRegisteredWindow(ExportWindowName, this);
}

void WarehouseStockList::If_ToExcel_Click() {
    auto& h = core::handOver();
    // The condition dialog is told to export, and over which table; this flag is not reset here.
    h.QueryExportMode = true;
    h.QueryTable = table();
    core::openRegisteredWindow(QStringLiteral("ConditionQueryDialog"), this);
}

void WarehouseStockList::DBGrid1_DblClick() {
    Toolbar1_ButtonClick(QStringLiteral("Get_This"));
}

void WarehouseStockList::Toolbar1_ButtonClick(const QString& key) {
    auto& s = core::session();
    if (key == QLatin1String("Get_This")) {
        // Whether "选取" writes into a line or opens sales lines is fixed by the options.
        if (options_.trackSales)
            trackSales();
        else
            pick();
    } else if (key == QLatin1String("print")) {
        // An empty grid is refused with a message instead of opening the print window.
        if (DBGrid1->rowCount() <= 0)
            return prompts::prompts().message(QStringLiteral("表格里没有内容！不能打印！"),
                                              prompts::Icon::Question, s.AppTitle);
        printScratch(this, table(), source_);
    } else if (key == QLatin1String("add")) {
        dialogs::RunCalculator();
    } else if (key == QLatin1String("Help")) {
        dialogs::ShowHelp();
    } else if (key == QLatin1String("quit")) {
        // Cleared before reject; done clears it again, which is harmless.
        core::handOver().StockListWarehouse.clear();
        reject();
    }
}

core::ProductKey WarehouseStockList::productOfCurrentRow() const {
    core::ProductKey k;
    // The eight targets are paired by index with ProductKey::columns(), so the two lists must stay
    // in the same order; each value is looked up by column name in the current row, and a null
    // becomes a single space.
    QString* fields[] = {&k.level1, &k.level2, &k.level3, &k.level4, &k.level5, &k.name, &k.spec, &k.unit};
    for (int i = 0; i < 8; ++i) {
        const QVariant v = DBGrid1->recordset().valueAt(
            DBGrid1->currentRow(), DBGrid1->recordset().fieldIndex(core::ProductKey::columns().at(i)));
        *fields[i] = v.isNull() ? QStringLiteral(" ") : v.toString();
    }
    return k;
}

void WarehouseStockList::pick() {
    auto& s = core::session();
    if (DBGrid1->rowCount() <= 0 || DBGrid1->currentRow() < 0)
        return prompts::prompts().message(QStringLiteral("表格里还没有数据,不能选入!"), prompts::Icon::Error,
                                          s.AppTitle);
    // With no line, or no current row in that line, the dialog just closes.
    if (line_) {
        const auto rowId = line_->currentLineRowId();
        if (rowId) {
            const core::ProductKey k = productOfCurrentRow();
            try {
                // lineWritten is called only after the write succeeds; a failed write is reported
                // and the dialog stays open.
                stock::WriteProductIntoLine(*s.Db, *line_, *rowId, k);
            } catch (const db::DbError& e) {
                core::ShowUnknownError(e.code());
                return;
            }
            line_->lineWritten(*rowId);
        }
    }
    accept();
}

void WarehouseStockList::trackSales() {
    auto& s = core::session();
    if (DBGrid1->rowCount() <= 0 || DBGrid1->currentRow() < 0)
        return prompts::prompts().message(QStringLiteral("表格里还没有数据,不能选入!"), prompts::Icon::Error,
                                          s.AppTitle);
    auto& h = core::handOver();
    const QString sales = core::tables::SalesLines;
    // The condition matches the current product by its key values, and the statement reuses the
    // same SQL and params.
    h.QueryParts.table = sales;
    h.QueryParts.condition = {core::ProductKey::condition(), productOfCurrentRow().values()};
    h.QueryParts.statement = {QStringLiteral("SELECT * FROM ") + sales + QStringLiteral(" WHERE ") +
                                  h.QueryParts.condition.sql,
                              h.QueryParts.condition.params};
    // The results window opens over this dialog, which stays open.
    core::openRegisteredWindow(ResultsWindowName, this);
}

bool WarehouseStockList::eventFilter(QObject* o, QEvent* e) {
    if (o == TreeView1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            TreeView1_Click();
            // The key is consumed so the tree does not also handle Enter.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void ShowWarehouseStockList(QWidget* owner, core::DocumentLineTarget* line) {
    // The head office's entry point, with no shop options.
    ShowWarehouseStockList(owner, StockListOptions::headOffice(line));
}

void ShowWarehouseStockList(QWidget* owner, const StockListOptions& options) {
    // The dialog is on the stack, so its destructor clears the warehouse name whether or not
    // loading succeeded.
    WarehouseStockList w(owner, options);
    if (w.Form_Load()) ui::showModal(&w);
}

} // namespace stocklists
