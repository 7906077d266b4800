/*
 * Tests the product catalogue window (Form11) on the master-data fixture. The areas covered are
 * the category tree, the product list of the selected node's subtree in DBGrid1, the two moving
 * hints, header sorts and searches. Menus and the items they enable, and the guards on grid edits,
 * are covered too. The remaining tests cover the ways the window hands a picked product to a
 * document line, a query results window or a record entry. SetUp registers an opener that runs the
 * catalogue modally, so core::openLinePicker and the pick list reach it through `modals` handlers.
 * click() sends real mouse events so the tree's own signal handling runs.
 */
#include "catalogue/catalogue_windows.h"
#include "catalogue/product_catalogue.h"
#include "catalogue/product_pick.h"
#include "company/crash_journal.h"
#include "core/level_guard.h"
#include "core/ui/value_target.h"
#include "core/window_openers.h"
#include "dialogs/pick_list_dialog.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/catalogue/test_line.h"
#include "tests/masterdata/master_data_fixture.h"
#include "tests/support/program_log_lines.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

using namespace catalogue;
using catalogue_tests::TestLine;

namespace {

// The blank category level: addCategory pads unused levels with it, and CataloguePath shows it for
// levels below the node.
const QString B = QStringLiteral(" ");

class CatalogueTest : public masterdata_tests::MasterDataTest {
  protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        core::session().DecimalPattern = QStringLiteral("0.00");
        registerCatalogueWindows();
        // The window lives on the stack and showModal blocks, so it is gone once the opener
        // returns.
        core::registerWindowOpener(QStringLiteral("ProductCatalogue"), [](QWidget* owner) {
            ProductCatalogue w(owner);
            ui::showModal(&w);
        });
    }
    // Pads to the five level columns: {"A"} inserts ("A"," "," "," "," "). Levels past the fifth
    // are dropped.
    void addCategory(const QStringList& levels) {
        QVariantList v;
        for (int i = 0; i < 5; ++i)
            v << (i < levels.size() ? levels[i] : B);
        db().exec(QStringLiteral("INSERT INTO 产品分类 VALUES (?,?,?,?,?)"), v);
    }
    // 五金 → 紧固件 → 螺丝 and → 螺母; 五金 → 工具; 电器; and products under them.
    void addThreeLevels() {
        addCategory({"五金", "紧固件", "螺丝"});
        addCategory({"五金", "紧固件", "螺母"});
        addCategory({"五金", "工具"});
        addCategory({"电器"});
        addProduct({"五金", "紧固件", "螺丝"}, "十字螺丝", "M4×20", "个", 1200, 0.08);
        addProduct({"五金", "紧固件", "螺丝"}, "一字螺丝", "M3×10", "个", 800, 0.06);
        addProduct({"五金", "紧固件", "螺母"}, "六角螺母", "M4", "个", 950, 0.05);
        addProduct({"五金", "工具"}, "扳手", "8-10", "把", 12, 18.5);
        addProduct({"电器"}, "插座", "五孔", "只", 40, 12);
    }
    std::unique_ptr<ProductCatalogue> open(bool fromMenu = true, bool catalogueMode = false) {
        auto& h = core::handOver();
        h.OpenedFromMenu = fromMenu;
        h.CatalogueMode = catalogueMode;
        auto w = std::make_unique<ProductCatalogue>();
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Unlike a first-match walk, this scans every child, so the last item with the text wins.
    static QTreeWidgetItem* node(ProductCatalogue& w, const QStringList& texts) {
        QTreeWidgetItem* n = nullptr;
        for (const QString& t : texts) {
            QTreeWidgetItem* found = nullptr;
            const int count = n ? n->childCount() : w.TreeView1->topLevelItemCount();
            for (int i = 0; i < count; ++i) {
                QTreeWidgetItem* c = n ? n->child(i) : w.TreeView1->topLevelItem(i);
                if (c->text(0) == t) found = c;
            }
            if (!found) return nullptr;
            n = found;
        }
        return n;
    }
    // A click on a node as the user makes it: down and up on its label.
    static void click(ProductCatalogue& w, QTreeWidgetItem* n, Qt::MouseButton button = Qt::LeftButton) {
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
            p->setExpanded(true);
        QApplication::processEvents();
        const QPoint at = w.TreeView1->visualItemRect(n).center();
        QTest::mouseClick(w.TreeView1->viewport(), button, {}, at);
    }
    static QStringList column(ProductCatalogue& w, int c) {
        QStringList out;
        for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
            out << w.DBGrid1->text(r, c);
        return out;
    }
    static QStringList topTexts(ProductCatalogue& w) {
        QStringList out;
        for (int i = 0; i < w.TreeView1->topLevelItemCount(); ++i)
            out << w.TreeView1->topLevelItem(i)->text(0);
        return out;
    }
};

// Only categories in 产品分类 make nodes. With the table empty, the fixed root is the only node, and
// the product under 旧类 is not listed. The root's single level sits in path entry 4.
TEST_F(CatalogueTest, EmptyCategoryTableShowsTheUnclassifiedRootAndItsProducts) {
    addProduct({UnclassifiedRoot}, "零件", B, "个");
    addProduct({"旧类"}, "别的", B, "个");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("产品名称"));
    EXPECT_EQ(topTexts(*w), QStringList{UnclassifiedRoot});
    EXPECT_EQ(w->TreeView1->currentItem()->text(0), UnclassifiedRoot);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("存货：未分类的产品 明细如下"));
    EXPECT_EQ(column(*w, 5), QStringList{"零件"});
    EXPECT_EQ(core::handOver().CataloguePath, (QStringList{"", "", "", "", UnclassifiedRoot, B, B, B, B, B}));
}

TEST_F(CatalogueTest, ThreeLevelTreeListsTheSubtreeOfTheClickedNode) {
    addThreeLevels();
    auto w = open();
    // Top-level categories come first and the fixed root last.
    EXPECT_EQ(topTexts(*w), (QStringList{"五金", "电器", UnclassifiedRoot}));
    EXPECT_EQ(w->TreeView1->currentItem()->text(0), QStringLiteral("五金"));
    EXPECT_EQ(column(*w, 5), (QStringList{"十字螺丝", "一字螺丝", "六角螺母", "扳手"}));
    EXPECT_EQ(w->DBGrid1->currentColumn(), 5);
    // The thirteen fields in table order, the levels hidden.
    ASSERT_EQ(w->DBGrid1->columnCount(), 13);
    EXPECT_EQ(w->DBGrid1->columnCaption(12), QStringLiteral("备注"));
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(w->DBGrid1->isColumnHidden(c), c < 5) << c;

    click(*w, node(*w, {"五金", "紧固件", "螺丝"}));
    // Three levels fill path entries 2–4, and CategoryWhere keys the same three level columns.
    EXPECT_EQ(core::handOver().CataloguePath, (QStringList{"", "", "五金", "紧固件", "螺丝", B, B, B, B, B}));
    EXPECT_EQ(w->CategoryWhere.keyList(),
              (std::vector<exchange::ColumnValue>{
                  {"一级类型", "五金"}, {"二级类型", "紧固件"}, {"三级类型", "螺丝"}}));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("存货：五金—紧固件—螺丝 明细如下"));
    EXPECT_EQ(column(*w, 5), (QStringList{"十字螺丝", "一字螺丝"}));
    testing_support::screenshot(w.get(), QStringLiteral("Form11"));

    // A parent node lists its whole subtree: 紧固件 shows the products of both 螺丝 and 螺母.
    click(*w, node(*w, {"五金", "紧固件"}));
    EXPECT_EQ(column(*w, 5), (QStringList{"十字螺丝", "一字螺丝", "六角螺母"}));
    // Enter in the tree follows the selection; the arrow keys alone do not.
    w->TreeView1->setFocus();
    // Down only moves the selection, and the list keeps its three rows. Return then lists the node
    // reached, 螺丝.
    QTest::keyClick(w->TreeView1, Qt::Key_Down);
    EXPECT_EQ(column(*w, 5).size(), 3);
    QTest::keyClick(w->TreeView1, Qt::Key_Return);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("存货：五金—紧固件—螺丝 明细如下"));

    // A refresh builds the tree again from the table and starts on its first node, sorts undone.
    addCategory({"家具"});
    // A sort is made first so the refresh is shown to undo it: no column is left marked ascending.
    w->DBGrid1_HeadClick(8);
    w->retuer_Click();
    EXPECT_EQ(topTexts(*w), (QStringList{"五金", "家具", "电器", UnclassifiedRoot}));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("存货：五金 明细如下"));
    EXPECT_EQ(std::count(w->ColumnSortAscending.begin(), w->ColumnSortAscending.end(), true), 0);
}

TEST_F(CatalogueTest, CategoryHintUntilElevenCategoriesOrTheFirstClickOnTheTree) {
    for (int i = 0; i < 10; ++i)
        addCategory({QStringLiteral("类%1").arg(i)});
    {
        auto w = open();
        EXPECT_TRUE(w->categoryHintShown());
        // The hint moves every 50 ms.
        EXPECT_EQ(w->Timer1.interval(), 50);
        w->Timer1.stop(); // ticked by hand, from the start of a climb (the timer may have ticked already)
        // Up to 31 ticks bring the picture to 4700, the start of a climb. Each tick subtracts 10,
        // so 29 more ticks give 4700−290 = 4410. The next tick would give 4400, and it jumps back
        // to 4700 instead.
        for (int i = 0; i < 31 && w->picture1Top() != 4700; ++i)
            w->Timer1_Timer();
        for (int tick = 0; tick < 29; ++tick)
            w->Timer1_Timer();
        EXPECT_EQ(w->picture1Top(), 4410);
        w->Timer1_Timer();
        EXPECT_EQ(w->picture1Top(), 4700) << "back to the start at 4400";
        w->Timer1.start();
        // Any press on the tree, even a right press, hides the category hint for the window's
        // life.
        QTest::mousePress(w->TreeView1->viewport(), Qt::RightButton, {}, QPoint(2, 2));
        EXPECT_FALSE(w->categoryHintShown());
        w->retuer_Click();
        EXPECT_FALSE(w->categoryHintShown()) << "a refresh does not bring it back";
    }
    // With eleven categories the hint stays off. Opened in catalogue mode, with twelve, it stays
    // off too.
    addCategory({QStringLiteral("类10")});
    EXPECT_FALSE(open()->categoryHintShown());
    addCategory({QStringLiteral("类11")});
    EXPECT_FALSE(open(true, true)->categoryHintShown());
}

TEST_F(CatalogueTest, ListHintFollowsTheListSizeExceptInThePlainList) {
    addCategory({"A"});
    addCategory({"B"});
    for (int i = 0; i < 9; ++i)
        addProduct({"A"}, QStringLiteral("a%1").arg(i), B, "个");
    for (int i = 0; i < 10; ++i)
        addProduct({"B"}, QStringLiteral("b%1").arg(i), B, "个");
    auto w = open();
    // The window starts on A, whose 9 products show the list hint. B's 10 products hide it and put
    // the picture back at 4700, and the root's empty list hides it too.
    EXPECT_TRUE(w->listHintShown());
    w->Timer2.stop(); // ticked by hand
    const int before = w->picture2Top();
    w->Timer2_Timer();
    // The same step as the category hint: down 10 per tick, back to 4700 in place of 4400.
    EXPECT_EQ(w->picture2Top(), before == 4410 ? 4700 : before - 10);
    w->Timer2.start();
    click(*w, node(*w, {"B"}));
    EXPECT_FALSE(w->listHintShown());
    EXPECT_EQ(w->picture2Top(), 4700);
    click(*w, node(*w, {UnclassifiedRoot}));
    EXPECT_FALSE(w->listHintShown()) << "an empty list";
    EXPECT_FALSE(open(true, true)->listHintShown());
}

TEST_F(CatalogueTest, HeaderClicksSortEachColumnInTurnAndTheNoteColumnNot) {
    addCategory({"A"});
    addProduct({"A"}, "乙", B, "个", 2);
    addProduct({"A"}, "甲", B, "个", 3);
    addProduct({"A"}, "丙", B, "个", 1);
    auto w = open();
    const int quantity = 8, name = 5, note = 12;
    // The first click on a column sorts it ascending and makes it current; the next click on it
    // reverses the order.
    w->DBGrid1_HeadClick(quantity);
    EXPECT_EQ(column(*w, quantity), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(w->DBGrid1->currentColumn(), quantity);
    w->DBGrid1_HeadClick(quantity);
    EXPECT_EQ(column(*w, quantity), (QStringList{"3", "2", "1"}));
    w->DBGrid1_HeadClick(name);
    EXPECT_EQ(column(*w, name), (QStringList{"丙", "乙", "甲"}));
    w->DBGrid1_HeadClick(note);
    // The note column does not sort: the list is read again in insertion order.
    EXPECT_EQ(column(*w, name), (QStringList{"乙", "甲", "丙"})) << "reloaded in table order";
    w->DBGrid1_HeadClick(quantity);
    // After quantity's descending sort, its next click toggles back to ascending, whatever other
    // columns did between.
    EXPECT_EQ(column(*w, quantity), (QStringList{"1", "2", "3"})) << "each column keeps its own direction";
}

// A sort is no step the catalogue passes over: a list that cannot be sorted is told with its number, while
// the re-read before it is passed over and logged.
TEST_F(CatalogueTest, AHeaderClickOverAListThatCannotBeReadIsTold) {
    addCategory({"A"});
    addProduct({"A"}, "乙", B, "个", 2.35);
    addProduct({"A"}, "甲", B, "个", 0.7);
    auto w = open();
    const int name = 5;
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    db().exec(QStringLiteral("DROP TABLE 产品明细"));
    prompts.clear();
    // The name section is scrolled into view so the click lands on it.
    w->DBGrid1->scrollTo(w->DBGrid1->model()->index(0, name));
    const QHeaderView* h = w->DBGrid1->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(name) + 5, h->height() / 2));
    // With the table dropped, the re-read is skipped and logged once, while the sort failure is
    // shown as one unknown-error prompt. The window stays open.
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("出现未知错误！错误编号：")))
        << prompts.last().toStdString();
    EXPECT_EQ(testing_support::SkippedLines(QStringLiteral("catalogue: product list")).size(), 1);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(CatalogueTest, SearchValuesTypeAheadAndFind) {
    addCategory({"A"});
    addProduct({"A"}, "螺丝", "M4", "个");
    addProduct({"A"}, "螺母", "M5", "个");
    addProduct({"A"}, "垫片", "M4", "片");
    auto w = open();
    w->retuer_Click();
    w->retuer_Click();
    QStringList fields;
    // The eight searchable fields are the table's columns after the five levels.
    for (int i = 0; i < w->Combo2->count(); ++i)
        fields << w->Combo2->itemText(i);
    EXPECT_EQ(fields,
              (QStringList{"产品名称", "规格型号", "单位", "数量", "单价", "总价", "最低库存量", "备注"}));
    EXPECT_EQ(w->Combo2->currentText(), QStringLiteral("规格型号"));

    w->Combo2->setCurrentText(QStringLiteral("产品名称"));
    // Focusing the value box fills it with the chosen field's values in list order.
    w->Combo1->setFocus();
    QApplication::processEvents();
    QStringList values;
    for (int i = 0; i < w->Combo1->count(); ++i)
        values << w->Combo1->itemText(i);
    EXPECT_EQ(values, (QStringList{"螺丝", "螺母", "垫片"}));
    QTest::keyClick(w->Combo1, Qt::Key_Escape); // close the popup the focus may have opened
    w->Combo1->lineEdit()->clear();
    // A key event carrying "垫" in its text completes the box to the one value starting with it.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("垫"));
    QApplication::sendEvent(w->Combo1, &press);
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("垫片"));
    w->Combo1->hidePopup();
    // Return moves to the match: row 2, with the name column current.
    QTest::keyClick(w->Combo1, Qt::Key_Return);
    EXPECT_EQ(w->DBGrid1->currentRow(), 2);
    EXPECT_EQ(w->DBGrid1->currentColumn(), 5);

    w->DBGrid1->setCurrentRow(0);
    w->Combo1->setEditText(QStringLiteral("没有"));
    w->Command1_Click();
    // When nothing matches, the search ends on the last row, here row 2, and shows no prompt.
    EXPECT_EQ(w->DBGrid1->currentRow(), 2) << "no match leaves the last row current";
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(CatalogueTest, MenuCaptionsAndTheItemsThatAreEnabled) {
    addCategory({"五金"});
    addCategory({QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六")});
    addProduct({"五金"}, QStringLiteral("一二三四五六七八九十一二三"),
               QStringLiteral("甲乙丙丁戊己庚辛壬癸子"), "个");
    auto w = open();
    click(*w, node(*w, {"五金"}));
    w->prepareListMenu();
    // Captions cut long texts. The 13-character name shows 12 plus "...", and the 11-character
    // spec shows 10 plus "...".
    EXPECT_EQ(w->Append_size->text(), QStringLiteral("增加：“一二三四五六七八九十一二...”的规格型号(&A)"));
    EXPECT_EQ(w->look_lx->text(),
              QStringLiteral("查看：“一二三四五六七八九十一二...—甲乙丙丁戊己庚辛壬癸...”的分类类型"));
    EXPECT_EQ(w->chang_lx->text(),
              QStringLiteral("改变：“一二三四五六七八九十一二...—甲乙丙丁戊己庚辛壬癸...”的分类类型"));
    EXPECT_EQ(w->ModifyProductItem->text(), QStringLiteral("修改内容(&E)"));
    for (QAction* a : {w->and_or, w->Append_size, w->look_lx, w->chang_lx, w->ModifyProductItem})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    w->TreeView1->setCurrentItem(node(*w, {"五金"}));
    w->prepareTreeMenu();
    EXPECT_EQ(w->append_node->text(), QStringLiteral("增加：“五金”的同级分类"));
    EXPECT_EQ(w->append_child->text(), QStringLiteral("增加：“五金”的下级分类"));
    EXPECT_EQ(w->dele_child->text(), QStringLiteral("删除：“五金”分类"));
    w->TreeView1->setCurrentItem(w->TreeView1->topLevelItem(0));
    w->prepareTreeMenu();
    // The 26-character category shows 20 characters plus five dots in the tree menu, while 五金
    // shows whole.
    EXPECT_EQ(w->append_node->text(),
              QStringLiteral("增加：“一二三四五六七八九十一二三四五六七八九十.....”的同级分类"));
    EXPECT_TRUE(w->retuer->isEnabled());
    for (QAction* a : {w->append_node, w->append_child, w->chang_Fl, w->dele_child, w->Menu_Add_CP, w->Edit_1,
                       w->append_find})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // The fixed root has no children to add, no row to delete and no name to change.
    w->TreeView1->setCurrentItem(node(*w, {UnclassifiedRoot}));
    w->prepareTreeMenu();
    for (QAction* off : {w->append_child, w->dele_child, w->Edit_1})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(w->append_node->isEnabled());

    // A right click on the tree opens its menu for the selected node and does not move the selection.
    click(*w, node(*w, {"五金"}));
    // The right click opens M2 for the selected node, 五金, without moving the selection.
    click(*w, node(*w, {UnclassifiedRoot}), Qt::RightButton);
    EXPECT_EQ(w->TreeView1->currentItem()->text(0), QStringLiteral("五金"));
    EXPECT_TRUE(w->M2->isVisible());
    w->M2->hide();
    // No list menu over an empty list.
    click(*w, node(*w, {UnclassifiedRoot}));
    ASSERT_EQ(w->DBGrid1->rowCount(), 0);
    // The fixed root has no products here, so a right click on the empty list opens no M1.
    QTest::mouseClick(w->DBGrid1->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_FALSE(w->M1->isVisible());
}

TEST_F(CatalogueTest, GridGuardsWarnAndChangeNothing) {
    addCategory({"A"});
    addProduct({"A"}, "螺丝", "M4", "个", 5, 1);
    auto w = open();
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentRow(0, 8);
    // On the quantity column, both Delete and typing a digit give the same exclamation warning,
    // and the stored quantity stays 5.
    QTest::keyClick(w->DBGrid1, Qt::Key_Delete);
    QTest::keyClick(w->DBGrid1, Qt::Key_7);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_TRUE(
        prompts.shown()[0].text.startsWith(QStringLiteral("在这里不能直接修改“数量”、“单价”、“总价”\n")));
    EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Exclamation);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 产品明细 WHERE 数量=5")), 1);
    prompts.clear();
    w->DBGrid1->setCurrentRow(0, 5);
    // On the name column, Delete is ignored silently, and no product is removed.
    QTest::keyClick(w->DBGrid1, Qt::Key_Delete);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 产品明细")), 1) << "products are not deleted here";

    // Showing a hidden column and resizing a row are each refused with a message, and column 2
    // stays hidden.
    w->DBGrid1->horizontalHeader()->showSection(2);
    w->DBGrid1->verticalHeader()->resizeSection(0, 60);
    EXPECT_EQ(prompts.texts(), (QStringList{"不能改变这一列的宽度！", "不能改变行的高度！"}));
    EXPECT_TRUE(w->DBGrid1->isColumnHidden(2));
}

TEST_F(CatalogueTest, PickFromADocumentLineWritesTheLineAndCloses) {
    addThreeLevels();
    TestLine line(QStringLiteral("发出存货"), TestLine::Rule::StockOut);
    // A stock-out line for 4 of 插座 at 15, total 60, which the pick replaces.
    db().exec(QStringLiteral(
        "INSERT INTO 发出存货 (一级类型, 二级类型, 三级类型, 四级类型, 五级类型, 产品名称, "
        "规格型号, 单位, 数量, 单价, 总价) VALUES ('电器',' ',' ',' ',' ','插座','五孔','只',4,15,60)"));
    line.row = db().lastInsertRowId();
    bool modifyEnabled = true, closed = false;
    core::handOver().OpenedFromMenu = true; // the opener clears it for a line
    modals.on(QStringLiteral("Form11"), [&](QDialog& d) {
        auto& w = static_cast<ProductCatalogue&>(d);
        // A pick for a document line offers no product edit, from the menu or from the toolbar.
        modifyEnabled =
            w.ModifyProductItem->isEnabled() || w.Toolbar1->button(QStringLiteral("MOD_11"))->isEnabled();
        EXPECT_FALSE(w.openedFromMenu());
        // 五金—工具 lists one product, 扳手, so And_or_tool picks it and the window closes.
        click(w, node(w, {"五金", "工具"}));
        w.Toolbar1->press(QStringLiteral("And_or_tool"));
        closed = !w.isVisible();
    });
    ASSERT_TRUE(core::openLinePicker(QStringLiteral("ProductCatalogue"), nullptr, line));
    EXPECT_FALSE(modifyEnabled);
    EXPECT_TRUE(closed);
    // The line becomes 扳手 under 工具, with quantity and total zeroed.
    EXPECT_EQ(text(QStringLiteral(
                  "SELECT 产品名称 || '/' || 二级类型 || '/' || 数量 || '/' || 总价 FROM 发出存货")),
              QStringLiteral("扳手/工具/0.0/0.0"));
    // 插座's 4 go back to stock: 40+4 = 44, and 44×12 = 528.
    EXPECT_EQ(
        text(QStringLiteral("SELECT 数量 || '/' || 单价 || '/' || 总价 FROM 产品明细 WHERE 产品名称='插座'")),
        QStringLiteral("44.0/12.0/528.0"));
    EXPECT_EQ(line.written.size(), 1);
    EXPECT_EQ(company::ReadModifyFlag(QStringLiteral("修改数据成功否")), QStringLiteral("1"));
    EXPECT_FALSE(core::handOver().OpenedFromMenu);
}

TEST_F(CatalogueTest, PickWithoutADocumentClosesAndWritesNothingAndUnloadClearsTheFlags) {
    addThreeLevels();
    auto w = open(true, true);
    core::handOver().ProductQueryMode = false;
    ASSERT_TRUE(w->catalogueMode());
    // In catalogue mode with no query and no document line, a double click closes the window. It
    // writes nothing and clears both hand-over flags.
    emit w->DBGrid1->doubleClicked(w->DBGrid1->currentIndex());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(core::handOver().OpenedFromMenu);
    EXPECT_FALSE(core::handOver().CatalogueMode);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 进货数据")), 0);

    // A damaged row is refused and the catalogue stays open.
    db().exec(QStringLiteral("UPDATE 产品明细 SET 产品名称=' ' WHERE 产品名称='十字螺丝'"));
    auto again = open();
    again->PickProductIntoDocument();
    EXPECT_EQ(prompts.texts(), QStringList{NoProductText});
    EXPECT_TRUE(again->isVisible());
}

TEST_F(CatalogueTest, PickListAddOpensTheCatalogueForAProductField) {
    addThreeLevels();
    bool fromMenu = true;
    modals.on(QStringLiteral("Form11"),
              [&](QDialog& d) { fromMenu = static_cast<ProductCatalogue&>(d).openedFromMenu(); });
    modals.on(QStringLiteral("Form8"), [&](QDialog& d) {
        auto& f = dynamic_cast<dialogs::PickListDialog&>(d);
        // For the 产品明细.产品名称 field, append3 opens the catalogue (Form11), which sees itself as not
        // opened from the menu.
        ASSERT_TRUE(f.Toolbar1->button(QStringLiteral("append3"))->isEnabled());
        f.Toolbar1->press(QStringLiteral("append3"));
    });
    core::handOver().SourceTable = QStringLiteral("产品明细");
    core::handOver().SourceField = QStringLiteral("产品名称");
    QWidget owner;
    dialogs::ShowPickList(&owner, core::ui::ValueTarget([](const QVariant&) {}));
    EXPECT_EQ(modals.opened(), (QStringList{QStringLiteral("Form8"), QStringLiteral("Form11")}));
    EXPECT_FALSE(fromMenu);
}

} // namespace

namespace {

TEST_F(CatalogueTest, PickInQueryModeShowsTheProductsLinesInTheResultsWindow) {
    addThreeLevels();
    auto& h = core::handOver();
    core::QueryParts seen;
    // The opener records the query parts at the moment the results window is opened.
    core::registerWindowOpener(QStringLiteral("QueryResultsWindow"),
                               [&](QWidget*) { seen = core::handOver().QueryParts; });
    h.ProductQueryMode = true;
    h.ProductQueryTable = QStringLiteral("进货数据");
    // The extra condition and its parameter are added to the product's own condition, so its value
    // comes last.
    h.ProductQueryCondition = {QStringLiteral(" and 入库类别=?"), {QStringLiteral("采购入库")}};
    auto w = open(true, true);
    click(*w, node(*w, {"五金", "工具"}));
    ASSERT_TRUE(w->Toolbar1->button(QStringLiteral("And_or_tool"))->isEnabled());
    // The pick opens the results window for 进货数据 with 扳手 among the parameters, and the catalogue
    // stays open.
    w->Toolbar1->press(QStringLiteral("And_or_tool"));
    EXPECT_EQ(seen.table, QStringLiteral("进货数据"));
    EXPECT_EQ(h.QueryTable, QStringLiteral("进货数据"));
    EXPECT_TRUE(seen.statement.params.contains(QStringLiteral("扳手")));
    EXPECT_EQ(seen.statement.params.last(), QStringLiteral("采购入库"));
    EXPECT_TRUE(w->isVisible()) << "the catalogue stays open for the next product";
}

} // namespace

namespace {

TEST_F(CatalogueTest, AddAsksForTheSelectedCategoryAndOpensTheRecordEntryForProducts) {
    addThreeLevels();
    auto w = open();
    click(*w, node(*w, {"五金", "紧固件", "螺丝"}));
    // This No answers the question about the selected category, and nothing opens.
    prompts.no();
    w->Toolbar1->press(QStringLiteral("append2"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("增加的产品属于：五金—紧固件—螺丝 类型吗？")});
    EXPECT_TRUE(modals.opened().isEmpty()) << "No opens nothing";

    prompts.clear();
    prompts.yes();
    modals.on(QStringLiteral("Form29"), [](QDialog&) {});
    // After Yes, the record entry opens on 产品明细 in add mode, with the selected node's path in
    // entries 2–4.
    w->Toolbar1->press(QStringLiteral("append2"));
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form29")});
    EXPECT_EQ(core::handOver().RecordTable, QStringLiteral("产品明细"));
    EXPECT_FALSE(core::handOver().RecordModifyMode);
    EXPECT_EQ(core::handOver().CataloguePath.mid(0, 5), (QStringList{"", "", "五金", "紧固件", "螺丝"}))
        << "the new product lands under the selected node";

    // Under the unclassified root no question is asked.
    prompts.clear();
    click(*w, node(*w, {UnclassifiedRoot}));
    // Under the fixed root nothing is asked, and the entry opens straight away.
    w->Toolbar1->press(QStringLiteral("append2"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(modals.opened().size(), 2);

    // Operator level "2" is refused with NoRightText, and no entry opens.
    core::session().OperatorLevel = QStringLiteral("2");
    w->Toolbar1->press(QStringLiteral("append2"));
    EXPECT_EQ(prompts.last(), core::NoRightText);
    EXPECT_EQ(modals.opened().size(), 2);
}

} // namespace
