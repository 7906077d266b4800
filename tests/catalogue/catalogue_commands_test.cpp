/*
 * Exercises the product catalogue window's commands end to end: adding products and
 * specifications, changing a product, showing its category, distribution and warehouse stock,
 * printing, exporting, low-stock lists and moving. Each test seeds categories and products through
 * the CategoryTest fixture, opens a ProductCatalogue and selects a tree node or grid row. It then
 * queues answers on prompts and dialog handlers on modals by form name before triggering the
 * command. Results are read from the database, the prompts shown, the forms opened and
 * core::handOver(), which commands fill for the windows they open.
 */
#include "catalogue/category_tree_dialog.h"
#include "catalogue/product_catalogue.h"
#include "catalogue/product_commands.h"
#include "core/level_guard.h"
#include "core/window_openers.h"
#include "dialogs/pick_list_dialog.h"
#include "masterdata/record_entry_dialog.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "reports/condition_query_dialog.h"
#include "reports/excel_export_runner.h"
#include "reports/print_field_chooser.h"
#include "reports/query_results_window.h"
#include "stocklists/product_distribution.h"
#include "stocklists/warehouse_stock_list.h"
#include "tests/catalogue/category_fixture.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

using namespace catalogue;
using catalogue_tests::CategoryTest;

namespace {

// A single blank is how an unused category level is stored and expected.
const QString B = QStringLiteral(" ");
namespace tables = core::tables;
namespace columns = core::columns;

class CatalogueCommandsTest : public CategoryTest {
  protected:
    // Each window a catalogue command can open is registered under its name before any test runs a
    // command. The two warehouses give the distribution and pick-list tests something to list.
    void SetUp() override {
        CategoryTest::SetUp();
        core::registerWindowOpener(QStringLiteral("ProductDistribution"),
                                   stocklists::ShowProductDistribution);
        core::registerWindowOpener(QStringLiteral("WarehouseStockList"),
                                   [](QWidget* o) { stocklists::ShowWarehouseStockList(o, nullptr); });
        core::registerWindowOpener(QStringLiteral("PrintFieldChooser"), reports::ShowPrintFieldChooser);
        core::registerWindowOpener(QStringLiteral("ExcelExportRunner"),
                                   [](QWidget*) { reports::ShowExcelExport(); });
        core::registerWindowOpener(QStringLiteral("ConditionQueryDialog"), reports::ShowConditionQuery);
        core::registerWindowOpener(QStringLiteral("QueryResultsWindow"), reports::ShowQueryResults);
        addWarehouse(QStringLiteral("主仓"));
        addWarehouse(QStringLiteral("分仓"));
    }
    // Builds the nodes A, A—B and a five-level path under A—B for the add tests.
    void addTree() {
        addCategory({"A"});
        addCategory({"A", "B"});
        addCategory({"A", "B", "C", "D", "E"});
    }
    // OpenedFromMenu is set before the window is built, so it is in place whenever the window
    // reads it. processEvents lets the shown window finish its pending work before the test drives
    // it.
    std::unique_ptr<ProductCatalogue> open(bool fromMenu = true) {
        core::handOver().OpenedFromMenu = fromMenu;
        auto w = std::make_unique<ProductCatalogue>();
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Walks the tree from its top level by node text, then calls ShowCategoryProducts as a click
    // would. Setting the current item alone does not refresh the list, and one test relies on
    // this. ASSERT_TRUE here ends only this helper, so a missing node also makes the later checks
    // fail.
    static void select(ProductCatalogue& w, const QStringList& texts) {
        QTreeWidgetItem* n = nullptr;
        for (const QString& t : texts) {
            QTreeWidgetItem* found = nullptr;
            const int count = n ? n->childCount() : w.TreeView1->topLevelItemCount();
            for (int i = 0; i < count && !found; ++i) {
                QTreeWidgetItem* c = n ? n->child(i) : w.TreeView1->topLevelItem(i);
                if (c->text(0) == t) found = c;
            }
            ASSERT_TRUE(found) << t.toStdString();
            n = found;
        }
        w.TreeView1->setCurrentItem(n);
        w.ShowCategoryProducts();
    }
    // Column 5 holds the product name. The first row with that name becomes current.
    static void selectRow(ProductCatalogue& w, const QString& name) {
        for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
            if (w.DBGrid1->text(r, 5) == name) {
                w.DBGrid1->setCurrentRow(r, 5);
                return;
            }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    // The record entry dialog fills in the product `name` (spec "新", unit "个") and stores it; `seen` gets
    // what its name box showed when it opened.
    void enterProduct(const QString& name, QString* seen = nullptr) {
        // Calling off before on replaces any handler queued by an earlier call, so each add
        // answers with its own name. seen is read before the name box is overwritten.
        modals.off(QStringLiteral("Form29")).on(QStringLiteral("Form29"), [name, seen](QDialog& d) {
            auto& f = static_cast<masterdata::RecordEntryDialog&>(d);
            if (seen) *seen = f.Text1[1]->text();
            f.Text1[1]->setText(name);
            f.Text1[2]->setText(QStringLiteral("新"));
            f.Text1[3]->setText(QStringLiteral("个"));
            f.Toolbar1->press(QStringLiteral("OK"));
        });
    }
    // Any count other than one row comes back as text such as 0 rows, so a missing or doubled
    // product fails the comparison with a readable value.
    QStringList levelsOf(const QString& name) {
        const auto rows = db().rows(
            QStringLiteral(
                "SELECT 一级类型, 二级类型, 三级类型, 四级类型, 五级类型 FROM 产品明细 WHERE 产品名称=?"),
            {name});
        if (rows.size() != 1) return {QStringLiteral("%1 rows").arg(rows.size())};
        QStringList out;
        for (const QVariant& v : rows[0])
            out << v.toString();
        return out;
    }
};

// "增加" on the toolbar and "增加产品" of its menu, at each level and at the root: the question and the
// five levels the new product is stored with; the menu form offers the node's text as the name.
TEST_F(CatalogueCommandsTest, AddingAProductAtEachLevel) {
    // Four nodes, each reached through both the toolbar and the menu, add 品1 to 品8. That gives the
    // count of 8 checked after the refused add at the end.
    addTree();
    struct Case {
        QStringList node;
        QString question; // empty: none asked
        QStringList levels;
    };
    const std::vector<Case> cases = {
        {{UnclassifiedRoot}, {}, {UnclassifiedRoot, B, B, B, B}},
        {{"A"}, "增加的产品属于：A 类型吗？", {"A", B, B, B, B}},
        {{"A", "B"}, "增加的产品属于：A—B 类型吗？", {"A", "B", B, B, B}},
        {{"A", "B", "C", "D", "E"}, "增加的产品属于：A—B—C—D—E 类型吗？", {"A", "B", "C", "D", "E"}},
    };
    auto w = open();
    int n = 0;
    for (const Case& c : cases) {
        for (const bool menuForm : {false, true}) {
            // Labels each failure with the node path and the form of the command.
            SCOPED_TRACE(c.node.join(u'/').toStdString() + (menuForm ? " menu" : " toolbar"));
            const QString name = QStringLiteral("品%1").arg(++n);
            select(*w, c.node);
            prompts.clear();
            // A Yes is queued only where a question is expected, and the root asks none.
            if (!c.question.isEmpty()) prompts.yes();
            // Starts as ? so that a dialog which never opened shows up as a mismatch.
            QString offered = QStringLiteral("?");
            enterProduct(name, &offered);
            if (menuForm)
                w->Add_CP->trigger();
            else
                w->Toolbar1->press(QStringLiteral("append2"));
            EXPECT_EQ(prompts.texts(), c.question.isEmpty() ? QStringList() : QStringList{c.question});
            EXPECT_EQ(levelsOf(name), c.levels);
            // The node's text is offered as the name after the question; the root offers nothing.
            EXPECT_EQ(offered, menuForm && !c.question.isEmpty() ? c.node.last() : QString());
            // The preset name handed to the dialog is empty again once the add is done.
            EXPECT_TRUE(core::handOver().PresetProductName.isEmpty());
        }
    }
    // No adds nothing; the tree's own menu item is the same command.
    select(*w, {"A", "B"});
    prompts.clear();
    prompts.no();
    w->Menu_Add_CP->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{"增加的产品属于：A—B 类型吗？"});
    // Answering No to the same question leaves the count at the 8 products added above.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 产品明细"), 8);
    EXPECT_EQ(flag(), "1");
}

TEST_F(CatalogueCommandsTest, AddingWithOnlyTheRootInTheTreeAsksNothing) {
    auto w = open();
    // With no categories the tree holds only the unclassified root. The add asks nothing and
    // stores the root text as the first level.
    ASSERT_EQ(w->TreeView1->topLevelItemCount(), 1);
    enterProduct(QStringLiteral("零件"));
    w->Add_CP->trigger();
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(levelsOf("零件"), (QStringList{UnclassifiedRoot, B, B, B, B}));
    EXPECT_EQ(w->DBGrid1->rowCount(), 1) << "the list shows the new product";
}

// The menu form follows the tree, also after a command on a row left that row's levels in the path.
TEST_F(CatalogueCommandsTest, TheMenuFormAddsUnderTheSelectedNodeAfterARowCommand) {
    // Append_size answered with No leaves the row's levels A—B in CataloguePath. Moving the
    // current item to A without ShowCategoryProducts then checks that the menu form asks about the
    // tree node, not about that path.
    addTree();
    addProduct({"A", "B"}, "螺丝", "M4", "个");
    auto w = open();
    select(*w, {"A", "B"});
    selectRow(*w, "螺丝");
    prompts.no();
    w->Append_size->trigger();
    EXPECT_EQ(core::handOver().CataloguePath.mid(0, 5), (QStringList{"A", "B", B, B, B}));
    w->TreeView1->setCurrentItem(w->TreeView1->topLevelItem(0)); // "A", not yet clicked
    prompts.clear();
    prompts.yes();
    enterProduct(QStringLiteral("新品"));
    w->Add_CP->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{"增加的产品属于：A 类型吗？"});
    EXPECT_EQ(levelsOf("新品"), (QStringList{"A", B, B, B, B}));
}

TEST_F(CatalogueCommandsTest, CategoryHint) {
    auto w = open();
    // Add_FN only shows a hint, with the question icon, pointing to the category box's context
    // menu.
    w->Add_FN->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{"请在下面的“分类框”里点击鼠标右键！"});
    EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Question);
}

// 增加规格型号: the current row's name, unit, minimum and note offered, its own five levels kept.
TEST_F(CatalogueCommandsTest, AddingASpecificationKeepsTheRowsLevelsAndOffersItsValues) {
    // The row's own levels are A—B while the tree stands on A, and the question names A—B, so the
    // row decides the levels, not the node.
    addTree();
    testing_support::insertFilledRow(db(), tables::Products,
                                     {{columns::CategoryLevel1, "A"},
                                      {columns::CategoryLevel2, "B"},
                                      {columns::ProductName, "螺丝"},
                                      {columns::Specification, "M4"},
                                      {columns::Unit, "盒"},
                                      {columns::MinimumStock, 20},
                                      {columns::Remark, "常用"}});
    auto w = open();
    select(*w, {"A"});
    selectRow(*w, "螺丝");

    prompts.no();
    w->Append_size->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{"增加的产品属于：A—B 类型吗？"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM 产品明细"), 1);
    auto& h = core::handOver();
    // After a No the unit, minimum and remark presets are empty, so they cannot carry over into
    // the next add.
    EXPECT_TRUE(h.PresetUnit.isEmpty() && h.PresetMinStock.isEmpty() && h.PresetRemark.isEmpty())
        << "a No leaves nothing for the next add";

    prompts.clear();
    prompts.yes();
    QStringList shown;
    modals.on(QStringLiteral("Form29"), [&](QDialog& d) {
        auto& f = static_cast<masterdata::RecordEntryDialog&>(d);
        // Boxes 1, 2, 3, 7 and 8 show name, specification, unit, minimum and remark. The
        // specification comes up empty and the others carry the row's values.
        for (int b : {1, 2, 3, 7, 8})
            shown << f.Text1[b]->text();
        f.Text1[2]->setText(QStringLiteral("M5"));
        f.Toolbar1->press(QStringLiteral("OK"));
    });
    w->Append_size->trigger();
    EXPECT_EQ(shown, (QStringList{"螺丝", "", "盒", "20", "常用"}));
    // The new specification is stored with A/B and blanks for the other levels. It keeps the row's
    // unit, minimum (read back as 20.0) and remark.
    EXPECT_EQ(
        text("SELECT 一级类型||'/'||二级类型||'/'||三级类型||'/'||四级类型||'/'||五级类型||'/'||单位||'/'||"
             "最低库存量||'/'||备注 FROM 产品明细 WHERE 规格型号='M5'"),
        QStringLiteral("A/B/ / / /盒/20.0/常用"));
    EXPECT_TRUE(h.PresetProductName.isEmpty() && h.PresetUnit.isEmpty());
    EXPECT_EQ(h.CataloguePath.mid(0, 5), (QStringList{"", "", "", "", "A"}))
        << "the list follows the tree again";
}

TEST_F(CatalogueCommandsTest, AddingASpecificationRefusesRowsWithoutAProperCategory) {
    // 怪 carries the root text as its fifth level and 坏 has a blank first level. Each is refused
    // with its own message and nothing is added.
    addCategory({"A"});
    addProduct({"A", "B", "C", "D", UnclassifiedRoot}, "怪", "1", "个");
    addProduct({B, "X"}, "坏", "1", "个");
    auto w = open();
    w->TreeView1->setCurrentItem(nullptr);
    w->ShowCategoryProducts(); // no node: every product
    struct Case {
        QString row, message;
    };
    for (const Case& c :
         std::vector<Case>{{"怪", "请正确选择增加产品所属类型！"}, {"坏", "请点击工具栏上的“增加”按钮!"}}) {
        prompts.clear();
        selectRow(*w, c.row);
        w->Append_size->trigger();
        EXPECT_EQ(prompts.texts(), QStringList{c.message}) << c.row.toStdString();
    }
    // An operator at level 2 gets NoRightText before any dialog opens. So no form opens in this
    // test, and the count stays at the two seeded products.
    core::session().OperatorLevel = QStringLiteral("2");
    prompts.clear();
    selectRow(*w, "怪");
    w->Append_size->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{core::NoRightText});
    EXPECT_TRUE(modals.opened().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM 产品明细"), 2);
}

// 修改 and 修改内容: the record entry dialog changes the current row, which the list reads again.
TEST_F(CatalogueCommandsTest, ChangingTheCurrentProduct) {
    // MOD_11 and ModifyProductItem both open Form29 on the current row. After OK the list is read
    // again, so the current row is still 乙 and shows the new minimum 9 in column 11, and
    // RecordModifyMode is false again.
    addCategory({"A"});
    addProduct({"A"}, "甲", "1", "个");
    addProduct({"A"}, "乙", "2", "个");
    auto w = open();
    selectRow(*w, "乙");
    QString shownName;
    modals.on(QStringLiteral("Form29"), [&](QDialog& d) {
        auto& f = static_cast<masterdata::RecordEntryDialog&>(d);
        shownName = f.Text1[1]->text();
        f.Text1[7]->setText(QStringLiteral("9"));
        f.Toolbar1->press(QStringLiteral("OK"));
    });
    w->Toolbar1->press(QStringLiteral("MOD_11"));
    EXPECT_EQ(shownName, QStringLiteral("乙"));
    EXPECT_EQ(text("SELECT 产品名称 FROM 产品明细 WHERE 最低库存量=9"), QStringLiteral("乙"));
    EXPECT_EQ(w->DBGrid1->currentText(5), QStringLiteral("乙"));
    EXPECT_EQ(w->DBGrid1->currentText(11), QStringLiteral("9"));
    EXPECT_FALSE(core::handOver().RecordModifyMode);
    EXPECT_EQ(flag(), "1");

    modals.off(QStringLiteral("Form29")).on(QStringLiteral("Form29"), [](QDialog& d) {
        auto& f = static_cast<masterdata::RecordEntryDialog&>(d);
        EXPECT_EQ(f.Text1[1]->text(), QStringLiteral("乙"));
        f.Toolbar2->press(QStringLiteral("NO"));
    });
    w->ModifyProductItem->trigger();

    // Refusals: an operator who may only browse, and an empty list.
    core::session().OperatorLevel = QStringLiteral("2");
    // Level 2 is refused before the dialog opens, and the root with no products gives its own
    // message. So Form29 opened only for the two commands above.
    w->Toolbar1->press(QStringLiteral("MOD_11"));
    EXPECT_EQ(prompts.last(), core::NoRightText);
    core::session().OperatorLevel = QStringLiteral("1");
    select(*w, {UnclassifiedRoot});
    w->ModifyProductItem->trigger();
    EXPECT_EQ(prompts.last(), QStringLiteral("存货明细下还没有内容！"));
    EXPECT_EQ(modals.opened().size(), 2);
}

// CategoryOfProductText trims the name and joins the non-blank levels with three underscores. It
// shows the root text alone for an unclassified product and gives a separate message when every
// level is blank.
TEST(CategoryOfProductText, LevelsJoinedByUnderscores) {
    struct Case {
        QStringList levels;
        QString text;
    };
    const std::vector<Case> cases = {
        {{"A", "B", "C", B, B}, "“P”的分类类型如下：\n    A___B___C"},
        {{"A", "B", B, B, B}, "“P”的分类类型如下：\n    A___B"},
        {{"A", "B", "C", "D", "E"}, "“P”的分类类型如下：\n    A___B___C___D___E"},
        {{UnclassifiedRoot, B, B, B, B}, "“P”的分类类型如下：\n    未分类的产品"},
        {{B, B, B, B, B}, "“P”没有分级！"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CategoryOfProductText(c.levels, QStringLiteral(" P ")), c.text)
            << c.levels.join(u'/').toStdString();
}

TEST_F(CatalogueCommandsTest, ShowingTheCategoryOfTheCurrentProduct) {
    addCategory({"A"});
    addProduct({"A", "B", "C"}, "P", "1", "个");
    auto w = open();
    // With only P in the list, P is the current row, so look_lx reports P's three levels.
    w->look_lx->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{"“P”的分类类型如下：\n    A___B___C"});
}

TEST_F(CatalogueCommandsTest, DistributionOfTheCurrentProduct) {
    addCategory({"A"});
    stocked({"A"}, "P", 7);
    auto w = open();
    QString shown, warehouse;
    modals.on(QStringLiteral("Form46"), [&](QDialog& d) {
        auto& f = static_cast<stocklists::ProductDistribution&>(d);
        shown = f.Text1[0]->text() + u'/' + f.Text1[1]->text() + u'/' + f.Text1[2]->text();
        warehouse = f.DBGrid1->text(0, f.DBGrid1->columnOf("仓库名称")) + u'/' +
                    f.DBGrid1->text(0, f.DBGrid1->columnOf("库存量"));
    });
    // Dis_Ware opens Form46 for the current product, showing its name, specification and unit,
    // with 主仓 and its quantity in the first grid row. Only the start of that row's text is
    // checked.
    w->Toolbar1->press(QStringLiteral("Dis_Ware"));
    EXPECT_EQ(shown, QStringLiteral("P/S/个"));
    EXPECT_TRUE(warehouse.startsWith(QStringLiteral("主仓/7"))) << warehouse.toStdString();

    // There are no products under the root, so Dis_Ware warns with the exclamation icon and Form46
    // does not open a second time.
    select(*w, {UnclassifiedRoot});
    w->Toolbar1->press(QStringLiteral("Dis_Ware"));
    EXPECT_EQ(prompts.texts(), QStringList{"表格里没有产品记录，还不能查看产品在各仓库间的分布！"});
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Exclamation);
    EXPECT_EQ(modals.opened(), QStringList{"Form46"});
}

TEST_F(CatalogueCommandsTest, StockOfAWarehouseChosenFromThePickList) {
    addCategory({"A"});
    stocked({"A"}, "P", 7);
    auto w = open();
    QString listed;
    // The pick list Form8 opens over 仓库档案. Choosing 主仓 and pressing append1 opens Form47 for that
    // warehouse.
    modals.on(QStringLiteral("Form8"), [](QDialog& d) {
        auto& f = static_cast<dialogs::PickListDialog&>(d);
        EXPECT_EQ(core::handOver().SourceTable, QStringLiteral("仓库档案"));
        const auto found = f.List1->findItems(QStringLiteral("主仓"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        f.List1->setCurrentItem(found.first());
        f.Toolbar1->press(QStringLiteral("append1"));
    });
    modals.on(QStringLiteral("Form47"), [&](QDialog& d) {
        auto& f = static_cast<stocklists::WarehouseStockList&>(d);
        listed =
            core::handOver().StockListWarehouse + u'/' + f.DBGrid1->text(0, f.DBGrid1->columnOf("产品名称"));
    });
    w->Toolbar1->press(QStringLiteral("Ware_House"));
    EXPECT_EQ(listed, QStringLiteral("主仓/P"));
    // StockListWarehouse is filled for Form47 and empty again once the command returns.
    EXPECT_TRUE(core::handOver().StockListWarehouse.isEmpty());

    // Leaving the pick list without a choice opens nothing.
    modals.off(QStringLiteral("Form8")).on(QStringLiteral("Form8"), [](QDialog& d) {
        static_cast<dialogs::PickListDialog&>(d).Toolbar1->press(QStringLiteral("append2"));
    });
    w->Toolbar1->press(QStringLiteral("Ware_House"));
    EXPECT_EQ(modals.opened(), (QStringList{"Form8", "Form47", "Form8"}));
}

// Print and export hand on the list as shown, sorted as shown, with its bound values.
TEST_F(CatalogueCommandsTest, PrintAndExportHandOnTheListAsShown) {
    // The quote in the category text A'B reaches the statement as a bound value. The heading click
    // on column 8 sorts the list and puts 甲 before 乙. Print must hand on ListSource unchanged,
    // with that order and those bound values.
    addCategory({"A'B"});
    addProduct({"A'B"}, "乙", "1", "个", 2);
    addProduct({"A'B"}, "甲", "2", "个", 1);
    auto w = open();
    w->DBGrid1_HeadClick(8);
    db::BoundSql printed;
    QStringList printedRows;
    // Form32 receives the statement through PrintSql and the table name through PrintTable.
    modals.on(QStringLiteral("Form32"), [&](QDialog&) {
        printed = core::handOver().PrintSql;
        EXPECT_EQ(core::handOver().PrintTable, QStringLiteral("产品明细"));
        for (const auto& r : db().rows(printed.sql, printed.params))
            printedRows << r[5].toString();
    });
    w->Toolbar1->press(QStringLiteral("Print"));
    EXPECT_EQ(printed, w->ListSource);
    EXPECT_EQ(printedRows, (QStringList{"甲", "乙"}));

    db::BoundSql exported;
    modals.on(QStringLiteral("Form41"), [&](QDialog&) { exported = core::handOver().ExportSql; });
    w->Menu_To_Excel_To->trigger();
    EXPECT_EQ(exported, w->ListSource);

    bool exportMode = false;
    modals.on(QStringLiteral("Form16"), [&](QDialog&) {
        // QueryExportMode is true while Form16 is open and is checked false again after the
        // command.
        exportMode =
            core::handOver().QueryExportMode && core::handOver().QueryTable == QStringLiteral("产品明细");
    });
    w->Menu_To_Excel_If->trigger();
    EXPECT_TRUE(exportMode);
    EXPECT_FALSE(core::handOver().QueryExportMode);

    // The face of "导出" does nothing; an empty list is not printed.
    w->Toolbar1->press(QStringLiteral("Form11_ToExcel"));
    // Pressing the face of 导出 opened no form, and an empty list under the root is refused with a
    // message. So only Form32, Form41 and Form16 were opened.
    select(*w, {UnclassifiedRoot});
    w->Toolbar1->press(QStringLiteral("Print"));
    EXPECT_EQ(prompts.texts(), QStringList{"表格里没有内容！不能打印！"});
    EXPECT_EQ(modals.opened(), (QStringList{"Form32", "Form41", "Form16"}));
}

// The low-stock list: the products at or below their minimum, by themselves or under a condition.
TEST_F(CatalogueCommandsTest, LowStockList) {
    // With a minimum of 5, the quantities 4 and 5 are listed and 6 is not, so the test is at or
    // below the minimum.
    addCategory({"A"});
    for (const auto& [name, quantity] :
         std::vector<std::pair<QString, double>>{{"低于", 4}, {"等于", 5}, {"高于", 6}})
        testing_support::insertFilledRow(db(), tables::Products,
                                         {{columns::CategoryLevel1, "A"},
                                          {columns::ProductName, name},
                                          {columns::Quantity, quantity},
                                          {columns::MinimumStock, 5}});
    auto w = open();
    QStringList listed;
    // Reads the product names from the result grid of Form31, the window each low-stock command
    // ends in.
    auto readResults = [&](QDialog& d) {
        auto& f = static_cast<reports::QueryResultsWindow&>(d);
        listed.clear();
        for (int r = 0; r < f.DBGrid1->rowCount(); ++r)
            listed << f.DBGrid1->text(r, f.DBGrid1->columnOf("产品名称"));
    };
    modals.on(QStringLiteral("Form31"), readResults);
    w->Toolbar2->press(QStringLiteral("Ware_Svalue"));
    EXPECT_EQ(listed, (QStringList{"低于", "等于"}));
    EXPECT_EQ(core::handOver().QueryTable, QStringLiteral("产品明细"));

    listed.clear();
    w->Ware_Svalue_All->trigger();
    EXPECT_EQ(listed, (QStringList{"低于", "等于"}));

    // 自定义: the dialog's own condition (所有数据 here) and the low-stock test after it.
    listed.clear();
    // QueryConditionSuffix carries the low-stock test into Form16 while the dialog is open.
    modals.on(QStringLiteral("Form16"), [](QDialog& d) {
        EXPECT_FALSE(core::handOver().QueryConditionSuffix.isEmpty());
        static_cast<reports::ConditionQueryDialog&>(d).Toolbar1->press(QStringLiteral("OK"));
    });
    w->Ware_Svalue_If->trigger();
    EXPECT_EQ(listed, (QStringList{"低于", "等于"}));
    EXPECT_TRUE(core::handOver().QueryConditionSuffix.isEmpty());
    // Cleared also when the dialog ran nothing.
    modals.off(QStringLiteral("Form16")).on(QStringLiteral("Form16"), [](QDialog&) {});
    w->Ware_Svalue_If->trigger();
    EXPECT_TRUE(core::handOver().QueryConditionSuffix.isEmpty());
    // The low-stock suffix compares two columns and so binds no values.
    EXPECT_EQ(LowStockSuffix(db()).sql, QStringLiteral(" AND `数量`<=`最低库存量`"));
    EXPECT_TRUE(LowStockSuffix(db()).params.isEmpty());
}

TEST_F(CatalogueCommandsTest, MovingTheCurrentProductOpensTheDialogForIt) {
    addCategory({"A"});
    addCategory({"Z"});
    stocked({"A"}, "P", 3);
    auto w = open();
    // The move command opens Form30 with ReclassifyMode set to DB.
    modals.on(QStringLiteral("Form30"),
              [](QDialog&) { EXPECT_EQ(core::handOver().ReclassifyMode, QStringLiteral("DB")); });
    w->chang_lx->trigger();
    EXPECT_EQ(modals.opened(), QStringList{"Form30"});
}

// Opened from the menu with every window of the program there, nothing of the catalogue is disabled.
TEST_F(CatalogueCommandsTest, EveryCommandIsEnabled) {
    // Every toolbar button, Toolbar2's low-stock button and each action of the five menus must be
    // enabled. The menus are checked after prepareListMenu and, with A selected, after
    // prepareTreeMenu.
    addCategory({"A"});
    addProduct({"A"}, "P", "1", "个");
    auto w = open();
    for (const QString& key : w->Toolbar1->keys())
        EXPECT_TRUE(w->Toolbar1->button(key)->isEnabled()) << key.toStdString();
    EXPECT_TRUE(w->Toolbar2->button(QStringLiteral("Ware_Svalue"))->isEnabled());
    w->prepareListMenu();
    select(*w, {"A"});
    w->prepareTreeMenu();
    for (QMenu* menu : {w->M1, w->M2, w->Tool_Add, w->Menu_To_Excel, w->Ware_Svalue})
        for (QAction* a : menu->actions())
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // The arrows of "增加", "导出" and the low-stock button open their menus.
    for (const auto& [bar, key, menu] : std::vector<std::tuple<ui::KeyedToolBar*, QString, QMenu*>>{
             {w->Toolbar1, "append2", w->Tool_Add},
             {w->Toolbar1, "Form11_ToExcel", w->Menu_To_Excel},
             {w->Toolbar2, "Ware_Svalue", w->Ware_Svalue}}) {
        // Each of the three buttons carries its menu on its default action and opens it from the
        // arrow. MenuButtonPopup keeps the face of the button for the command itself.
        auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(bar->button(key)));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->defaultAction()->menu<QMenu*>(), menu);
        EXPECT_EQ(b->popupMode(), QToolButton::MenuButtonPopup);
    }
    // Saves an image of the window under the name Form11_commands.
    testing_support::screenshot(w.get(), QStringLiteral("Form11_commands"));
}

} // namespace
