// The shop's stock list: the head-office list over 产品明细 itself, opened from the store's main window,
// as the slips' product picker (through the one pick into a line) and as the sale-price tracking.
#include "core/document_line_target.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/window_openers.h"
#include "mainwindow/main_window.h"
#include "mainwindow/picture_button.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/vb/vb.h"
#include "reports/print_field_chooser.h"
#include "reports/query_results_window.h"
#include "stocklists/warehouse_stock_list.h"
#include "store/store_shell.h"
#include "store/store_windows.h"
#include "tests/store/store_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"

#include <QAction>
#include <QLabel>
#include <QTreeWidget>

using stocklists::StockListOptions;
using stocklists::WarehouseStockList;
namespace tables = core::tables;
namespace columns = core::columns;

namespace {

// A slip line of the shop (销售出货 or the return slip's 商品调拔) that gives its quantity back to the stock
// of the product it held: the quantity only, all that the list's pick needs here.
class ShopLine : public core::DocumentLineTarget {
  public:
    // table names the slip table whose line is given back; cleared is the list of figures the pick
    // must clear on that line.
    ShopLine(QString table, QStringList cleared) : table_(std::move(table)), cleared_(std::move(cleared)) {}
    // The line being picked into, by rowid. Left empty, it means there is no current line.
    std::optional<qint64> row;
    // When set, takeBackLine throws after the stock update, so a test can check that the pick
    // undoes that update.
    bool failAfterTakeBack = false;
    // Row ids passed to lineWritten, in order. The list stays empty when a pick fails.
    QList<qint64> written;

    QString lineTable() const override { return table_; }
    std::optional<qint64> currentLineRowId() const override { return row; }
    // Reads the line's eight product-key columns and its quantity, then adds the quantity back
    // onto the matching product in 产品明细, rounded to two places. For example, stock 1.1 with a line
    // of 2.35 becomes 3.45, and with a line of -0.7 it becomes 0.4.
    void takeBackLine(db::Database& db, qint64 rowId) override {
        // Builds the WHERE clause that matches a product by its key columns. Its placeholders are
        // filled from the first eight values the SELECT returns.
        const QString key = core::ProductKey::condition();
        const auto l =
            db.rows(QStringLiteral("SELECT 一级类型, 二级类型, 三级类型, 四级类型, 五级类型, 产品名称, "
                                   "规格型号, 单位, 数量 FROM %1 WHERE rowid=?")
                        .arg(table_),
                    {rowId});
        // A missing line throws instead of quietly giving nothing back.
        if (l.empty()) throw db::DbError(3021, QStringLiteral("no line"));
        const double q = l.front().value(8).toDouble();
        // A zero quantity, as on a new line, skips the update and leaves the stock alone. The
        // bound values are q followed by the eight key values; mid(0, 8) drops the quantity, so
        // the SELECT's column order must match the condition.
        if (q != 0)
            db.exec(QStringLiteral("UPDATE 产品明细 SET 数量=round(数量+?, 2) WHERE ") + key,
                    QVariantList{q} + l.front().mid(0, 8));
        // The throw comes after the stock has been changed, which tests that the pick rolls the
        // change back.
        if (failAfterTakeBack) throw db::DbError(3026, QStringLiteral("disk full"));
    }
    void lineWritten(qint64 rowId) override { written << rowId; }
    QStringList figuresClearedByPick() const override { return cleared_; }

  private:
    QString table_;
    QStringList cleared_;
};

// Every test here works on one loaded shop holding four fixed products.
class StoreStockListTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The hand-over is shared state that the list writes its query mode and parts into, so it
        // is cleared before and after each test.
        core::handOver() = core::HandOver{};
        // Loading the shop gives the session its database, which db() relies on.
        ASSERT_TRUE(loadShop());
        mainwindow::setShell(store::storeShell());
        // Registering the store's windows and print/export lets the pickers and the main window's
        // commands find the windows by name.
        store::registerStoreWindows();
        reports::registerPrintAndExport();
        addCategory({"五金", "螺丝"});
        addCategory({"五金", "钉子"});
        // A and B have stock in the first category, C has zero stock in the second, and D has
        // negative stock and no category. The listing test depends on these figures.
        addProduct({"五金", "螺丝"}, "A", 1.1, 3.3);
        addProduct({"五金", "螺丝"}, "B", 0.7, 1.4);
        addProduct({"五金", "钉子"}, "C", 0, 0);
        addProduct({"未分类的产品"}, "D", -2, 0);
    }
    void TearDown() override {
        core::handOver() = core::HandOver{};
        StoreTest::TearDown();
    }
    db::Database& db() { return *core::session().Db; }
    // Fills as many leading product-key columns as there are levels given.
    void addCategory(const std::vector<const char*>& levels) {
        testing_support::Cells cells;
        for (size_t i = 0; i < levels.size(); ++i)
            cells.push_back({core::ProductKey::columns()[int(i)], QString::fromUtf8(levels[i])});
        testing_support::insertFilledRow(db(), tables::Categories, cells);
    }
    void addProduct(const std::vector<const char*>& levels, const char* name, double quantity, double total) {
        testing_support::Cells cells{{columns::ProductName, QString::fromUtf8(name)},
                                     {columns::Specification, QStringLiteral("M")},
                                     {columns::Unit, QStringLiteral("个")},
                                     {columns::Quantity, quantity},
                                     {columns::TotalPrice, total}};
        for (size_t i = 0; i < levels.size(); ++i)
            cells.push_back({core::ProductKey::columns()[int(i)], QString::fromUtf8(levels[i])});
        testing_support::insertFilledRow(db(), tables::Products, cells);
    }
    // Reads one column of 产品明细 for the product with the given name, 数量 unless another column is
    // named.
    double stockOf(const QString& name, const char* column = "数量") {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM 产品明细 WHERE 产品名称=?").arg(QString::fromUtf8(column)),
                    {name})
            .toDouble();
    }
    // Form_Load must succeed. show() opens the list without blocking, so the test can inspect it.
    std::unique_ptr<WarehouseStockList> open(const StockListOptions& o) {
        auto w = std::make_unique<WarehouseStockList>(nullptr, o);
        EXPECT_TRUE(w->Form_Load());
        w->QDialog::show();
        return w;
    }
    // Collects the product-name cell of every grid row in display order.
    static QStringList names(const WarehouseStockList& w) {
        QStringList out;
        for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
            out << w.DBGrid1->text(r, w.DBGrid1->columnOf(columns::ProductName));
        return out;
    }
    static void choose(WarehouseStockList& w, const QString& name) {
        const int r = names(w).indexOf(name);
        ASSERT_GE(r, 0) << name.toStdString();
        // Column 5 is the list's own current column after opening, as the first test checks.
        w.DBGrid1->setCurrentRow(r, 5);
    }
};

} // namespace

TEST_F(StoreStockListTest, TheShopsStockIsListedWithoutPricesBesideItsCategories) {
    // The shop options list only products that have stock.
    auto w = open(StockListOptions::shop(nullptr));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("仓库储存产品明况"));
    EXPECT_EQ(names(*w), (QStringList{"A", "B", "D"})) << "stock 0 is left out, a negative stock listed";
    QStringList shown;
    for (int c = 0; c < w->DBGrid1->columnCount(); ++c)
        if (!w->DBGrid1->isColumnHidden(c)) shown << w->DBGrid1->columnCaption(c);
    // Only five columns are visible, and none of them is a price.
    EXPECT_EQ(shown, (QStringList{"产品名称", "规格型号", "单位", "数量", "备注"}));
    EXPECT_EQ(w->DBGrid1->currentColumn(), 5);
    EXPECT_FALSE(w->Label1->isVisible());
    EXPECT_EQ(w->Label2->text(), QStringLiteral("库存商品分类如下："));
    ASSERT_TRUE(w->Toolbar1->button(QStringLiteral("Help")));
    // There are two top-level entries. The second one holds products with no category, which is
    // where D sits.
    ASSERT_EQ(w->TreeView1->topLevelItemCount(), 2);
    EXPECT_EQ(w->TreeView1->topLevelItem(1)->text(0), QStringLiteral("未分类的产品"));
    testing_support::screenshot(w.get(), QStringLiteral("store_Form47"));

    // A category filters; one whose products have no stock lists nothing and refuses pick and print.
    QTreeWidgetItem* hardware = w->TreeView1->topLevelItem(0);
    // The first child holds A and B; the second child's product, C, has no stock.
    w->TreeView1->setCurrentItem(hardware->child(0));
    w->TreeView1_Click();
    EXPECT_EQ(names(*w), (QStringList{"A", "B"}));
    // Thirteen columns with column 10 hidden: filtering keeps every column and leaves hidden the
    // ones not shown.
    EXPECT_EQ(w->DBGrid1->columnCount(), 13);
    EXPECT_TRUE(w->DBGrid1->isColumnHidden(10));
    w->TreeView1->setCurrentItem(hardware->child(1));
    w->TreeView1_Click();
    EXPECT_TRUE(names(*w).isEmpty());
    // On an empty grid, pick and print each raise one refusal, and the window stays open.
    w->Toolbar1->press(QStringLiteral("Get_This"));
    w->Toolbar1->press(QStringLiteral("print"));
    EXPECT_EQ(prompts.texts(), (QStringList{"表格里还没有数据,不能选入!", "表格里没有内容！不能打印！"}));
    EXPECT_TRUE(w->isVisible());
    w->TreeView1->setCurrentItem(w->TreeView1->topLevelItem(1));
    w->TreeView1_Click();
    EXPECT_EQ(names(*w), QStringList{"D"});
    // The category reaches the statement as a bound parameter, not as text spliced into the SQL.
    EXPECT_EQ(w->listStatement().params, QVariantList{QStringLiteral("未分类的产品")});
}

TEST_F(StoreStockListTest, OpenedFromTheMainWindowAPickChangesNothing) {
    mainwindow::MainWindow main;
    // The button that opens the list is enabled for the shop.
    EXPECT_TRUE(main.Picture3[2]->isEnabled());
    int opened = 0;
    // Opened from the main window there is no line to fill, so Get_This just hides the list.
    const auto pickFirst = [&](QDialog& d) {
        ++opened;
        auto& w = static_cast<WarehouseStockList&>(d);
        EXPECT_EQ(w.parentWidget(), &main);
        w.Toolbar1->press(QStringLiteral("Get_This"));
        EXPECT_FALSE(w.isVisible());
    };
    // All stock quantities are captured as one concatenated value to compare after the three
    // picks.
    const QByteArray before =
        db().scalar(QStringLiteral("SELECT group_concat(数量) FROM 产品明细")).toByteArray();
    // The handler is set again before each way of opening, clearing the previous one first. The
    // three routes are a picture button and two menu commands.
    modals.off(QStringLiteral("Form47")).on(QStringLiteral("Form47"), pickFirst);
    main.Picture3_Click(2);
    modals.off(QStringLiteral("Form47")).on(QStringLiteral("Form47"), pickFirst);
    main.runCommand(QStringLiteral("Picture2:2"));
    modals.off(QStringLiteral("Form47")).on(QStringLiteral("Form47"), pickFirst);
    main.runCommand(QStringLiteral("Picture14:1"));
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(数量) FROM 产品明细")).toByteArray(), before);
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(StoreStockListTest, APickGivesTheLinesQuantityBackAndClearsWhatTheSlipNames) {
    const QStringList salesFigures{"数量", "单价", "总价"};
    // stockOfA is 1.1 plus the line's quantity: 1.1+2.35=3.45, 1.1−0.7=0.4, 1.1+0=1.1 and
    // 1.1+0.1=1.2.
    const struct {
        const char* what;
        const QString& table;
        QStringList cleared;
        double quantity; // on the line, of A
        double stockOfA; // afterwards
    } cases[] = {
        {"sales line of 2.35", tables::SalesLines, salesFigures, 2.35, 3.45},
        {"sales return line of -0.7", tables::SalesLines, salesFigures, -0.7, 0.4},
        {"new sales line", tables::SalesLines, salesFigures, 0, 1.1},
        {"return slip line of 0.1", tables::TransferSlips, {"数量"}, 0.1, 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A's stock is reset to 1.1 before each case, so each case's expected figure starts from
        // the same value.
        db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=1.1 WHERE 产品名称='A'"));
        testing_support::Cells cells{{columns::Quantity, c.quantity}};
        // The line copies A's eight key values, so takeBackLine's condition finds A's row.
        for (int i = 0; i < 8; ++i)
            cells.push_back({core::ProductKey::columns()[i],
                             db().scalar(QStringLiteral("SELECT %1 FROM 产品明细 WHERE 产品名称='A'")
                                             .arg(core::ProductKey::columns()[i]))});
        // Sales lines also get a unit price, to check that the pick clears it.
        if (c.table == tables::SalesLines) cells.push_back({columns::UnitPrice, 9.5});
        ShopLine line(c.table, c.cleared);
        line.row = testing_support::insertFilledRow(db(), c.table, cells);
        // B has a blank 规格型号 stored as NULL: it arrives on the line as " ".
        db().exec(QStringLiteral("UPDATE 产品明细 SET 规格型号=NULL WHERE 产品名称='B'"));
        // The list picks B into the line that held A.
        modals.off(QStringLiteral("Form47")).on(QStringLiteral("Form47"), [&](QDialog& d) {
            auto& w = static_cast<WarehouseStockList&>(d);
            choose(w, QStringLiteral("B"));
            w.Toolbar1->press(QStringLiteral("Get_This"));
        });
        // The picker returns true once the line has been written.
        ASSERT_TRUE(core::openLinePicker(QStringLiteral("WarehouseStockList"), nullptr, line));
        const auto l =
            db().rows(QStringLiteral("SELECT 产品名称, 规格型号, 数量 FROM %1 WHERE rowid=?").arg(c.table),
                      {*line.row});
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l.front().value(0).toString(), QStringLiteral("B"));
        // B's NULL specification arrives on the line as a single space.
        EXPECT_EQ(l.front().value(1).toString(), QStringLiteral(" "));
        // The figures the slip names are cleared, so the quantity is 0 and, for sales lines, the
        // price too.
        EXPECT_EQ(l.front().value(2).toDouble(), 0);
        if (c.table == tables::SalesLines) {
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT 单价 FROM 销售出货 WHERE rowid=?"), {*line.row})
                          .toDouble(),
                      0);
        }
        // Comparing at "0.00" allows for sums like 1.1+2.35 that floating point does not give
        // exactly.
        EXPECT_TRUE(vb::AmountsEqual(stockOf(QStringLiteral("A")), c.stockOfA, QStringLiteral("0.00")))
            << stockOf(QStringLiteral("A"));
        EXPECT_EQ(stockOf(QStringLiteral("A"), "总价"), 3.3) << "the value stays";
        // Picking B leaves B's own stock unchanged.
        EXPECT_EQ(stockOf(QStringLiteral("B")), 0.7);
        EXPECT_EQ(line.written, QList<qint64>{*line.row});
        // B's specification is put back, so the next case copies normal values.
        db().exec(QStringLiteral("UPDATE 产品明细 SET 规格型号='M' WHERE 产品名称='B'"));
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(StoreStockListTest, APickThatFailsWritesNeitherTheLineNorTheStock) {
    ShopLine line(tables::SalesLines, {"数量", "单价", "总价"});
    // The failure comes after A's stock has already been raised by the line's 2.35.
    line.failAfterTakeBack = true;
    line.row = testing_support::insertFilledRow(db(), tables::SalesLines,
                                                {{columns::CategoryLevel1, QStringLiteral("五金")},
                                                 {columns::CategoryLevel2, QStringLiteral("螺丝")},
                                                 {columns::ProductName, QStringLiteral("A")},
                                                 {columns::Specification, QStringLiteral("M")},
                                                 {columns::Unit, QStringLiteral("个")},
                                                 {columns::Quantity, 2.35}});
    bool stayed = false;
    modals.off(QStringLiteral("Form47")).on(QStringLiteral("Form47"), [&](QDialog& d) {
        auto& w = static_cast<WarehouseStockList&>(d);
        choose(w, QStringLiteral("B"));
        w.Toolbar1->press(QStringLiteral("Get_This"));
        // Visibility is read straight after the failing press, before the handler returns.
        stayed = w.isVisible();
    });
    core::openLinePicker(QStringLiteral("WarehouseStockList"), nullptr, line);
    EXPECT_TRUE(stayed);
    // The failure is reported in exactly one message.
    EXPECT_EQ(prompts.texts().size(), 1);
    // A is still at 1.1, so the stock update made before the throw did not last.
    EXPECT_EQ(stockOf(QStringLiteral("A")), 1.1);
    // The line still holds A with its quantity, so the pick wrote nothing to it.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 产品名称 FROM 销售出货")).toString(), QStringLiteral("A"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 数量 FROM 销售出货")).toDouble(), 2.35);
    EXPECT_TRUE(line.written.isEmpty());
}

TEST_F(StoreStockListTest, PriceTrackingShowsTheSalesOfOneProductAfterAnother) {
    // The results window is registered so that each pick can show the sales it finds.
    core::registerWindowOpener(QStringLiteral("QueryResultsWindow"), reports::ShowQueryResults);
    // The apostrophe checks that product values reach the query as parameters rather than quoted
    // text.
    const QString quoted = QStringLiteral("O'Brien");
    addProduct({"五金", "螺丝"}, "O'Brien", 1, 0);
    // A appears on two sales lines and B and O'Brien on one each.
    for (const char* name : {"A", "A", "B", "O'Brien"})
        testing_support::insertFilledRow(db(), tables::SalesLines,
                                         {{columns::CategoryLevel1, QStringLiteral("五金")},
                                          {columns::CategoryLevel2, QStringLiteral("螺丝")},
                                          {columns::ProductName, QString::fromUtf8(name)},
                                          {columns::Specification, QStringLiteral("M")},
                                          {columns::Unit, QStringLiteral("个")}});
    mainwindow::MainWindow main;
    QStringList results;
    // In query mode each pick shows results and the list stays open for another product.
    modals.off(QStringLiteral("Form47")).on(QStringLiteral("Form47"), [&](QDialog& d) {
        auto& w = static_cast<WarehouseStockList&>(d);
        EXPECT_TRUE(core::handOver().ProductQueryMode);
        for (const QString& name : {QStringLiteral("A"), quoted}) {
            choose(w, name);
            w.Toolbar1->press(QStringLiteral("Get_This"));
            EXPECT_TRUE(w.isVisible()) << "the list stays for the next product";
            // Records how many parameters the pick's condition carries, one for each of the eight
            // key columns.
            results << QString::number(core::handOver().QueryParts.condition.params.size());
        }
        w.Toolbar1->press(QStringLiteral("quit"));
    });
    int shown = 0;
    QList<int> rows;
    const auto count = [&](QDialog& d) {
        ++shown;
        for (auto* g : d.findChildren<ui::DataGrid*>())
            rows << g->rowCount();
    };
    // Counts each results window shown and the rows in its grids.
    modals.off(QStringLiteral("Form31")).on(QStringLiteral("Form31"), count);
    main.runCommand(QStringLiteral("Find_SJ_Ware"));
    EXPECT_FALSE(core::handOver().ProductQueryMode) << "cleared when the list closes";
    EXPECT_EQ(core::handOver().QueryParts.table, tables::SalesLines);
    // Both products were matched on all eight key columns.
    EXPECT_EQ(results, (QStringList{"8", "8"}));
    EXPECT_EQ(shown, 2);
    // The results show A's two sales and then O'Brien's one, so the name with an apostrophe
    // matched too.
    EXPECT_EQ(rows, (QList<int>{2, 1}));
}
