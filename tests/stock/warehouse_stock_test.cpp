/*
 * Tests for the warehouse stock list and the product distribution window, which compute each
 * product's stock per warehouse from its movement lines. The fixture opens a company and adds
 * warehouses, products and movements. Each test then sets a `handOver()` field that a window's
 * `Form_Load` reads, and checks the grid, the category tree or the database. The tests cover the
 * stock formula for both company kinds, rounding to a number pattern, filtering by category,
 * refusals on missing input, and picking a listed product into a document line. The pick goes
 * through `IssueLine`, a `DocumentLineTarget` whose give-back can be made to fail.
 */
#include "core/document_line_target.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "stock/warehouse_stock.h"
#include "stocklists/product_distribution.h"
#include "stocklists/warehouse_stock_list.h"
#include "tests/stock/stock_fixture.h"
#include "tests/support/screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace stock;
using namespace stocklists;
using core::ProductKey;

namespace {

// Levels below the named categories are single spaces; `Loose` carries the level-1 name that
// `product` treats as having no category.
const ProductKey Screw{"五金", "螺丝类", " ", " ", " ", "螺丝", "M6", "个"};
const ProductKey Glue{"化工", " ", " ", " ", " ", "胶水", "500ml", "瓶"};
const ProductKey Loose{"未分类的产品", " ", " ", " ", " ", "绳子", "10m", "卷"};

class WarehouseStockTest : public stock_tests::StockRowsTest {
  protected:
    // Every test that calls this works in a company named 甲, commercial unless told otherwise.
    void open(const QString& kind = core::CommercialKind) { openCompany(QStringLiteral("甲"), kind); }
    // The product, and its category unless it has none.
    void product(const ProductKey& k, double qty, double price) {
        // The total is passed as quantity times price, so `product(Screw, 8, 2)` stores a value of
        // 16.
        StockRowsTest::product(k, qty, price, qty * price);
        // A product whose level 1 is 未分类的产品 gets no 产品分类 row, yet the tree still lists that name
        // as its own top-level node.
        if (k.level1 != QStringLiteral("未分类的产品"))
            db().exec(QStringLiteral("INSERT INTO 产品分类 (一级类型,二级类型,三级类型,四级类型,五级类型) "
                                     "VALUES (?,?,?,?,?)"),
                      {k.level1, k.level2, k.level3, k.level4, k.level5});
    }
    // Returns the rowid of the new movement line, which a later test needs to point an `IssueLine`
    // at.
    qint64 line(const QString& table, const ProductKey& k, const QString& warehouse, double qty) {
        return movement(table, k, warehouse, qty);
    }
    // 产品名称 → 数量 of the list a window shows.
    static std::map<QString, double> shown(ui::DataGrid* grid, const QString& keyColumn,
                                           const QString& valueColumn) {
        // Rows are keyed by the text in `keyColumn`; if two rows share a key, the later row's
        // value wins.
        std::map<QString, double> out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out[grid->text(r, grid->columnOf(keyColumn))] =
                grid->text(r, grid->columnOf(valueColumn)).toDouble();
        return out;
    }
};

TEST_F(WarehouseStockTest, TheFormulaShowsInBothWindowsForEachCompanyKind) {
    // The same movements are replayed in a fresh company of each kind, so only the sale line
    // (销售出货) changes the result.
    for (const QString& kind : {core::CommercialKind, core::IndustrialKind}) {
        SCOPED_TRACE(kind.toStdString());
        openCompany(kind == core::CommercialKind ? QStringLiteral("商") : QStringLiteral("工"), kind);
        warehouses({"A库", "B库", "C库"});
        product(Screw, 8, 2);
        line("进货数据", Screw, "A库", 10);
        transfer(Screw, "A库", "B库", 3);
        line("发出存货", Screw, "B库", -2);  // a return adds to stock
        line("销售出货", Screw, "A库", 1);   // counts only for an industrial company
        line("发出存货", Screw, "C库", 0.5); // issued from a warehouse that never received it
        const bool industrial = kind == core::IndustrialKind;

        // The distribution window reads the product from this hand-over key. Closing the window
        // clears the name and leaves the category levels.
        core::handOver().DistributionKey = Screw;
        {
            ProductDistribution w;
            ASSERT_TRUE(w.Form_Load());
            EXPECT_EQ(w.Text1[0]->text(), "螺丝");
            const auto byWarehouse = shown(w.DBGrid1, "仓库名称", "库存量");
            // A is 10 received, less 3 transferred out = 7, and an industrial company also counts
            // the sale of 1, giving 6. B is 3 transferred in plus the return of 2 = 5. C goes to
            // -0.5. The opening quantity of 8 in 产品明细 adds to no warehouse.
            EXPECT_EQ(byWarehouse,
                      (std::map<QString, double>{{"A库", industrial ? 6 : 7}, {"B库", 5}, {"C库", -0.5}}));
            EXPECT_DOUBLE_EQ(w.DBGrid1->text(0, w.DBGrid1->columnOf("平均进价")).toDouble(), 2);
            testing_support::screenshot(&w, QStringLiteral("Form46"));
        }
        EXPECT_TRUE(core::handOver().DistributionKey.name.isEmpty()) << "cleared on closing";
        EXPECT_EQ(core::handOver().DistributionKey.level1, "五金") << "the categories stay";

        core::handOver().StockListWarehouse = QStringLiteral("A库");
        WarehouseStockList w;
        ASSERT_TRUE(w.Form_Load());
        EXPECT_EQ(shown(w.DBGrid1, "产品名称", "数量"),
                  (std::map<QString, double>{{"螺丝", industrial ? 6 : 7}}));
        // The total is quantity times the average price of 2: 7 × 2 = 14, or 6 × 2 = 12.
        EXPECT_DOUBLE_EQ(w.DBGrid1->text(0, w.DBGrid1->columnOf("总价")).toDouble(), industrial ? 12 : 14);
        // Column 4 is hidden; column 5 is visible, holds the product name and gets the focus.
        // Later tests read names from column 5.
        EXPECT_TRUE(w.DBGrid1->isColumnHidden(4));
        EXPECT_FALSE(w.DBGrid1->isColumnHidden(5));
        EXPECT_EQ(w.DBGrid1->currentColumn(), 5);
        testing_support::screenshot(&w, QStringLiteral("Form47"));
    }
}

// Decimal quantities: the stock and its value at the pattern; a stock that comes to 0 is no row of the list.
TEST_F(WarehouseStockTest, StockAndValueAreAtThePattern) {
    open();
    warehouses({"总库"});
    product(Screw, 0, 1.1);
    product(Glue, 0, 3);
    line("进货数据", Screw, "总库", 2.35);
    line("进货数据", Screw, "总库", 0.1);
    line("发出存货", Screw, "总库", 0.7); // 1.7500000000000002 as doubles add up
    line("进货数据", Glue, "总库", 0.1);
    line("进货数据", Glue, "总库", 0.7);
    line("发出存货", Glue, "总库", 0.8); // -1.1e-16
    // Builds the 仓库商品明细 rows for 总库 with the pattern 0.00. Quantities and totals are rounded to
    // that pattern before they are stored.
    BuildWarehouseStockList(db(), QStringLiteral("总库"), false, QStringLiteral("0.00"));
    const auto rows =
        db().rows(QStringLiteral("SELECT 产品名称, 数量, 总价 FROM 仓库商品明细 ORDER BY rowid"));
    // Both products get a row, 胶水 at exactly 0 after rounding; the listing statement is what drops
    // zero rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].toDouble(), 1.75);
    // 1.75 × 1.1 = 1.925, which the pattern rounds to 1.93.
    EXPECT_EQ(rows[0][2].toDouble(), 1.93) << "1.925 rounded half away from zero";
    EXPECT_EQ(rows[1][1].toDouble(), 0);
    EXPECT_EQ(db().rows(warehouseStockStatement({}).sql).size(), 1u) << "nothing left of 胶水";
}

TEST_F(WarehouseStockTest, TheListHoldsEveryProductAndFiltersByCategory) {
    open();
    warehouses({"总库"});
    product(Screw, 0, 1);
    product(Glue, 0, 3);
    product(Loose, 0, 1);
    line("进货数据", Screw, "总库", 4);
    line("进货数据", Glue, "总库", 2);
    line("发出存货", Glue, "总库", 2); // received and fully issued: a row at 0, not listed
    line("进货数据", Loose, "总库", 1);
    // The build returns the number of rows it wrote, including 胶水 at 0, while the grid below shows
    // only the two non-zero rows.
    EXPECT_EQ(BuildWarehouseStockList(db(), QStringLiteral("总库"), false), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 数量 FROM 仓库商品明细 WHERE 产品名称='胶水'")).toDouble(),
              0);

    core::handOver().StockListWarehouse = QStringLiteral("总库");
    WarehouseStockList w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
    // The three roots are 五金, 化工 and 未分类的产品; the uncategorised node comes last.
    ASSERT_EQ(w.TreeView1->topLevelItemCount(), 3);
    EXPECT_EQ(w.TreeView1->topLevelItem(2)->text(0), "未分类的产品");

    struct Case {
        QStringList path;
        QStringList names;
    } cases[] = {
        {{"五金"}, {"螺丝"}}, {{"五金", "螺丝类"}, {"螺丝"}}, {{"化工"}, {}}, {{"未分类的产品"}, {"绳子"}}};
    for (const auto& c : cases) {
        QTreeWidgetItem* node = nullptr;
        for (int i = 0; i < w.TreeView1->topLevelItemCount(); ++i)
            if (w.TreeView1->topLevelItem(i)->text(0) == c.path[0]) node = w.TreeView1->topLevelItem(i);
        ASSERT_NE(node, nullptr);
        // A two-step path selects the first child, which for 五金 is 螺丝类.
        if (c.path.size() > 1) node = node->child(0);
        w.TreeView1->setCurrentItem(node);
        w.TreeView1_Click();
        QStringList names;
        for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
            names << w.DBGrid1->text(r, 5);
        EXPECT_EQ(names, c.names) << c.path.join('/').toStdString();
    }
    // After the last case the list statement filters by the uncategorised name alone.
    EXPECT_EQ(w.listStatement().params, QVariantList{"未分类的产品"});
}

TEST_F(WarehouseStockTest, WarehouseLabelAndRefusals) {
    // A name of up to 15 characters is shown whole; a 16-character name is cut to 14 characters
    // plus "...".
    EXPECT_EQ(warehouseCaption(QString(15, QChar(u'仓'))),
              "仓库：" + QString(15, QChar(u'仓')) + "  的存货明细如下");
    EXPECT_EQ(warehouseCaption(QString(16, QChar(u'仓'))),
              "仓库：" + QString(14, QChar(u'仓')) + "...  的存货明细如下");

    open();
    core::handOver().StockListWarehouse.clear();
    {
        WarehouseStockList w;
        EXPECT_FALSE(w.Form_Load());
        EXPECT_EQ(prompts.last(), "请正确选择仓库名称！");
    }
    // A product key is given, but the company has no 仓库档案 rows, so the window refuses to open.
    core::handOver().DistributionKey = Screw;
    {
        ProductDistribution w;
        EXPECT_FALSE(w.Form_Load());
        EXPECT_EQ(prompts.last(), "还没有仓库档案资料！");
    }
    // With an empty key the window still opens, with empty boxes, and asks the user to choose a
    // product.
    core::handOver().DistributionKey = {};
    ProductDistribution w;
    EXPECT_TRUE(w.Form_Load()) << "opens with empty boxes";
    EXPECT_EQ(prompts.last(), "请正确选要查看分布情况的产品！");
}

// A document that gives back the quantity of its line, as an issue does.
class IssueLine : public core::DocumentLineTarget {
  public:
    explicit IssueLine(qint64 row, bool failAfterGiveBack = false) : row_(row), fail_(failAfterGiveBack) {}
    QString lineTable() const override { return QStringLiteral("发出存货"); }
    std::optional<qint64> currentLineRowId() const override { return row_; }
    // Adds the line's quantity back onto the 产品明细 row that has the same name, specification and
    // unit as the line.
    void takeBackLine(db::Database& db, qint64 rowId) override {
        db.exec(
            QStringLiteral("UPDATE 产品明细 SET 数量 = 数量 + (SELECT 数量 FROM 发出存货 WHERE rowid=?1) "
                           "WHERE rowid = (SELECT P.rowid FROM 产品明细 P, 发出存货 L WHERE L.rowid=?1 AND "
                           "P.产品名称=L.产品名称 AND P.规格型号=L.规格型号 AND P.单位=L.单位)"),
            {rowId});
        // Fails after the give-back has run, so a test can check that the give-back is undone
        // along with the rest of the pick.
        if (fail_) db.exec(QStringLiteral("INSERT INTO 没有的表 VALUES (1)"));
    }
    // Records which rowid the pick wrote, so a test can check it hit the line the target named.
    void lineWritten(qint64 rowId) override { written = rowId; }
    // As a transfer slip's line: the pick clears the quantity only.
    QStringList figuresClearedByPick() const override { return {QStringLiteral("数量")}; }
    qint64 written = -1;

  private:
    qint64 row_;
    bool fail_;
};

TEST_F(WarehouseStockTest, APickWritesTheKeyAndGivesBackTheLinesOldQuantity) {
    open();
    warehouses({"总库"});
    product(Screw, 10, 2);
    product(Glue, 5, 3);
    line("进货数据", Glue, "总库", 5);
    const qint64 row = line("发出存货", Screw, "总库", 4);
    // A price and total are set so that a test can show which figures a pick clears.
    db().exec(QStringLiteral("UPDATE 发出存货 SET 单价=9, 总价=36 WHERE rowid=?"), {row});

    core::handOver().StockListWarehouse = QStringLiteral("总库");
    {
        IssueLine failing(row, true);
        WarehouseStockList w(nullptr, &failing);
        ASSERT_TRUE(w.Form_Load());
        w.Toolbar1->press(QStringLiteral("Get_This"));
        // The failure from the missing table surfaces as a prompt that starts with 出现未知错误！.
        EXPECT_TRUE(prompts.last().startsWith("出现未知错误！"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT 数量 FROM 产品明细 WHERE 产品名称='螺丝'")).toDouble(),
                  10);
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT 产品名称 FROM 发出存货 WHERE rowid=?"), {row}).toString(),
            "螺丝")
            << "a failed pick leaves the line and the product as they were";
    }
    IssueLine issue(row);
    core::handOver().StockListWarehouse = QStringLiteral("总库");
    WarehouseStockList w(nullptr, &issue);
    ASSERT_TRUE(w.Form_Load());
    // The line issued 4 of 螺丝 from 总库 with nothing received, so 螺丝 is listed at -4 next to 胶水 at
    // 5.
    ASSERT_EQ(w.DBGrid1->rowCount(), 2) << "the line's own product is listed at -4";
    for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
        if (w.DBGrid1->text(r, 5) == QStringLiteral("胶水")) w.DBGrid1->setCurrentRow(r, 5);
    w.DBGrid1_DblClick();
    EXPECT_EQ(issue.written, row);
    const auto r = db().rows(QStringLiteral("SELECT %1, 数量, 单价 FROM 发出存货 WHERE rowid=?")
                                 .arg(ProductKey::columns().join(u',')),
                             {row})
                       .at(0);
    EXPECT_EQ(r.mid(0, 8), Glue.values());
    EXPECT_EQ(r[8].toDouble(), 0);
    EXPECT_EQ(r[9].toDouble(), 9) << "the line's price stays";
    // 10 + 4 = 14: the line's old quantity is given back once, since the failed pick was undone.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 数量 FROM 产品明细 WHERE 产品名称='螺丝'")).toDouble(), 14);
    // A successful pick clears the warehouse hand-over.
    EXPECT_TRUE(core::handOver().StockListWarehouse.isEmpty());

    // A stock-out line clears its price and total with the quantity, as the catalogue's pick does.
    struct DocumentLine : IssueLine {
        using IssueLine::IssueLine;
        QStringList figuresClearedByPick() const override {
            return DocumentLineTarget::figuresClearedByPick();
        }
    } document(row);
    // Puts figures back on the line so that the second pick has something to clear.
    db().exec(QStringLiteral("UPDATE 发出存货 SET 数量=0.7, 单价=9, 总价=6.3 WHERE rowid=?"), {row});
    core::handOver().StockListWarehouse = QStringLiteral("总库");
    WarehouseStockList again(nullptr, &document);
    ASSERT_TRUE(again.Form_Load());
    again.Toolbar1->press(QStringLiteral("Get_This"));
    EXPECT_EQ(document.written, row);
    EXPECT_EQ(
        db().column(QStringLiteral("SELECT 数量 || '/' || 单价 || '/' || 总价 FROM 发出存货 WHERE rowid=?"),
                    {row}),
        QStringList{"0.0/0.0/0.0"});
}

TEST_F(WarehouseStockTest, PickingWithoutADocumentWritesNothingAndAnEmptyListRefuses) {
    open();
    warehouses({"总库"});
    // The product has no movements, so the list for 总库 is empty.
    product(Screw, 0, 1);
    // The print-field chooser opener is registered as one that does nothing, so a request for that
    // window shows nothing.
    core::registerWindowOpener(QStringLiteral("PrintFieldChooser"), [](QWidget*) {});
    core::handOver().StockListWarehouse = QStringLiteral("总库");
    WarehouseStockList w;
    ASSERT_TRUE(w.Form_Load());
    w.Toolbar1->press(QStringLiteral("Get_This"));
    EXPECT_EQ(prompts.last(), "表格里还没有数据,不能选入!");
    w.Toolbar1->press(QStringLiteral("print"));
    EXPECT_EQ(prompts.last(), "表格里没有内容！不能打印！");
}

} // namespace
