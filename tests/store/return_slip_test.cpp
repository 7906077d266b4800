/*
 * Exercises the shop's return slip window (商品退库单, object Form45) and the stock rules behind it,
 * against a database seeded by the ShopSlipTest fixture. The helpers write 产品明细 products and 商品调拔
 * lines, open the window and script prompts and modal dialogs. Prompt answers and dialog handlers
 * must be queued before the toolbar or grid press that triggers them, and they are consumed in
 * order. The tests cover reading typed quantities, the stock effect of entering, deleting and
 * re-picking lines, rollback, slip numbering, refusals on sent slips, header values reaching
 * lines, cleanup on close, printing and opening from the main window.
 */
#include "company/crash_journal.h"
#include "core/document_line_target.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "core/ui/value_target.h"
#include "core/window_openers.h"
#include "mainwindow/main_window.h"
#include "mainwindow/picture_button.h"
#include "mainwindow/shell.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "stock/shop_stock_rules.h"
#include "store/return_slip.h"
#include "store/return_slip_rules.h"
#include "store/store_shell.h"
#include "tests/documents/slip_dialogs.h"
#include "tests/store/shop_slip_fixture.h"
#include "tests/support/program_log_lines.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"
#include "tests/support/toolbar_as_shown.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

using namespace store;
using namespace core::columns;
using core::tables::Products;
using core::tables::TransferSlips;
using documents::SlipWindow;

namespace {

// The three refusals a sent slip gives, as checked in
// ASentSlipRefusesEveryChangeWithItsThreeMessages: HeaderSent for header fields and adding lines,
// CellSent for grid cells, DeleteSent for Rec_Delete.
const QString HeaderSent = QStringLiteral("此单的数据已经发出，不能再修改！");
const QString CellSent = QStringLiteral("此商品调拔单已发送！不能再修改。");
const QString DeleteSent = QStringLiteral("此商品退库单已发送！不能再修改。");

// Fixture whose helpers write return lines from the shop's warehouse 甲店仓 to head office's 总仓, the
// pair that bindShop sets up in the books.
class ShopReturnTest : public ShopSlipTest {
  protected:
    // What the first receipt from head office leaves: the shop's warehouse and head office's main one.
    void bindShop() {
        // Renames every 仓库档案 row, whatever the fixture seeded; without the added 总店主仓库 row,
        // append2 refuses with ReturnNotBoundText.
        db().exec("UPDATE 仓库档案 SET 仓库名称='甲店仓'");
        db().exec("INSERT INTO 总店主仓库 (仓库名称) VALUES ('总仓')");
    }
    // Inserts one 商品调拔 line dated 2026-03-01 for slip `number` and returns its rowid. A name of "
    // " also makes the category, specification and unit " ". A `sent` of "1" marks the line as
    // already sent.
    qint64 line(const QString& number, const QString& name, double q = 0, const QString& sent = "0") {
        const bool blank = name == " ";
        return testing_support::insertFilledRow(db(), TransferSlips,
                                                {{CategoryLevel1, blank ? " " : "五金"},
                                                 {ReturnNumber, number},
                                                 {ExtraNote, "附"},
                                                 {TransferDate, QDate(2026, 3, 1)},
                                                 {ProductName, name},
                                                 {Specification, blank ? " " : "M6"},
                                                 {Unit, blank ? " " : "个"},
                                                 {Quantity, q},
                                                 {HandledBy, "李四"},
                                                 {Sent, sent},
                                                 {FromWarehouse, "甲店仓"},
                                                 {ToWarehouse, "总仓"}});
    }
    // Showing the window is what runs its opening steps, so numbering messages and the failed
    // journal copy are seen right after this returns.
    std::unique_ptr<SlipWindow> open() {
        auto w = std::make_unique<SlipWindow>(nullptr, StoreReturnSlipLayout({}));
        w->show();
        return w;
    }
    // append4 asks for a slip number and loads that slip, so the number is queued as the answer
    // before the press.
    void show(SlipWindow& w, const QString& number) {
        prompts.type(number);
        w.Toolbar1->press("append4");
    }
    // The store's stock list picking `name` into the current line, with its give-back.
    void stockListGives(const QString& name) {
        // The check runs when the list hands back its pick: the list must show the shop's own
        // stock (an empty StockListWarehouse), and only 数量 is cleared in the line.
        ShopSlipTest::stockListGives(name, TransferSlips, {Quantity}, [](core::DocumentLineTarget& target) {
            EXPECT_EQ(core::handOver().StockListWarehouse, "") << "the shop's own stock";
            EXPECT_EQ(target.figuresClearedByPick(), QStringList{"数量"});
        });
    }
    void pickListGives(const QString& value) { testing_support::pickListGives(modals, value); }
    void textEntryGives(const QString& value) { testing_support::textEntryGives(modals, value); }
};

TEST_F(ShopReturnTest, ReadingsOfTypedReturnQuantities) {
    using O = stock::EntryReading::Outcome;
    // Two decimals: 2.355 reads as 2.36, while 0.004 reads as 0 and is Silent, just like text and
    // empty input.
    const vb::Decimals d(QStringLiteral("0.00"));
    const struct {
        const char* typed;
        O outcome;
        double value;
    } cases[] = {
        {"4", O::Accepted, 4},
        {" -3 ", O::Accepted, 3}, // a negative answer counts as its positive value
        {"0.1", O::Accepted, 0.1},
        {"0.7", O::Accepted, 0.7},
        {"2.35", O::Accepted, 2.35},
        {"2.355", O::Accepted, 2.36},
        {"0.004", O::Silent, 0},
        {"abc", O::Silent, 0},
        {"", O::Silent, 0},
        {"1e12", O::Accepted, 1e12}, // exactly one trillion passes
        {"1000000000000.01", O::Refused, 0},
        {"-2e12", O::Refused, 0},
        {"1e309", O::Refused, 0},
    };
    for (const auto& c : cases) {
        const auto r = stock::ReadShopReturnQuantity(d, c.typed);
        EXPECT_EQ(r.outcome, c.outcome) << c.typed;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.typed;
        // A message is only set on Refused; Accepted and Silent readings carry an empty one.
        EXPECT_EQ(r.message, c.outcome == O::Refused ? stock::ReturnTooLargeText : QString()) << c.typed;
    }
}

TEST_F(ShopReturnTest, StockEffectsOfReturnLines) {
    // Each product is priced at 单价 5, so 总价 after the action is the new 数量 × 5. For example,
    // "raised 4 to 7 with 6 left" has 6 + 4 = 10 available, so 10 − 7 = 3 is left and 3 × 5 = 15.
    const struct Case {
        const char* what;
        Stock before; // the product: 数量, 总价 (单价 5)
        double lineQuantity;
        Do action;
        double q;
        Stock after;
        double lineAfter; // the line's 数量 (line gone: not checked)
        const char* refusal;
    } cases[] = {
        {"4 out of 10", {10, 50}, 0, Do::Enter, 4, {6, 30}, 4, ""},
        // The old quantity counts as given back: 4 → 7 with 6 left leaves 3.
        {"raised 4 to 7 with 6 left", {6, 30}, 4, Do::Enter, 7, {3, 15}, 7, ""},
        {"raised 4 to 6 with 6 left", {6, 30}, 4, Do::Enter, 6, {4, 20}, 6, ""},
        {"raised 4 to 11 with 6 left",
         {6, 30},
         4,
         Do::Enter,
         11,
         {6, 30},
         4,
         "该种产品库存量为： 10个，最多只能退库 10个"},
        {"lowered 4 to 2", {6, 30}, 4, Do::Enter, 2, {8, 40}, 2, ""},
        {"lowered 7 to 5 with nothing left", {0, 0}, 7, Do::Enter, 5, {2, 10}, 5, ""},
        {"nothing in stock", {0, 0}, 0, Do::Enter, 1, {0, 0}, 0, "该种产品库存量为： 0个。"},
        {"3 left, 5 wanted",
         {3, 15},
         0,
         Do::Enter,
         5,
         {3, 15},
         0,
         "该种产品库存量为： 3个，最多只能退库 3个"},
        {"decimals 2.35 − 0.7", {2.35, 11.75}, 0, Do::Enter, 0.7, {1.65, 8.25}, 0.7, ""},
        {"decimals: the whole 0.1 + 0.7", {0.7, 3.5}, 0.1, Do::Enter, 0.8, {0, 0}, 0.8, ""},
        {"decimals: 0.1 above what is left",
         {0.7, 3.5},
         0.1,
         Do::Enter,
         0.9,
         {0.7, 3.5},
         0.1,
         "该种产品库存量为： .8个，最多只能退库 .8个"},
        {"delete gives back, 总价 follows", {6, 99}, 4, Do::Delete, 0, {10, 50}, 0, ""},
        {"delete 0.1 onto 0.2", {0.2, 1}, 0.1, Do::Delete, 0, {0.3, 1.5}, 0, ""},
        {"delete of a line without quantity", {2.35, 1}, 0, Do::Delete, 0, {2.35, 1}, 0, ""},
        {"re-pick gives back, 总价 follows", {5, 25}, 2.35, Do::TakeBack, 0, {7.35, 36.75}, 2.35, ""},
        {"re-pick of a blank quantity", {5, 25}, 0, Do::TakeBack, 0, {5, 25}, 0, ""},
    };
    // In the refused raise to 11 the message quotes 10, the stock plus the line's old 4. In the
    // delete cases 总价 is recomputed as 10 × 5 = 50 rather than kept from the 99 it started with.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied each round, so stock() and the rowid query see only this case's
        // product and line.
        db().exec("DELETE FROM 产品明细");
        db().exec("DELETE FROM 商品调拔");
        product("螺丝", c.before.quantity, 5, c.before.value);
        const qint64 id = line("000000001", "螺丝", c.lineQuantity);
        effectOnLine(stock::StockEffectKind::ShopReturn, TransferSlips, id, c.action, c.q,
                     QString::fromUtf8(c.refusal));
        EXPECT_EQ(stock("螺丝"), c.after);
        const auto rows = db().rows("SELECT 数量 FROM 商品调拔 WHERE rowid=?", {id});
        // A deleted line has no row left to read, so only its absence is checked.
        if (c.action == Do::Delete) {
            EXPECT_TRUE(rows.empty());
        } else {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_DOUBLE_EQ(rows[0][0].toDouble(), c.lineAfter);
        }
    }
}

// A trigger makes the line's update fail inside enterQuantity. The stock must stay at 10/50, so
// the stock change is rolled back together with the failed update.
TEST_F(ShopReturnTest, AQuantityEntryIsOneTransactionWithItsStockChange) {
    product("螺丝", 10, 5, 50);
    const qint64 id = line("000000001", "螺丝", 0);
    // The line cannot take the quantity: the stock stays as it was.
    db().exec(
        "CREATE TRIGGER no_line BEFORE UPDATE OF 数量 ON 商品调拔 BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The "0.00" argument gives the effect the same two-decimal reading as the window.
    const auto effect = stock::MakeStockEffect(stock::StockEffectKind::ShopReturn, db(), "0.00");
    EXPECT_THROW(effect->enterQuantity(TransferSlips, id, 4), db::DbError);
    EXPECT_EQ(stock("螺丝"), (Stock{10, 50}));
    db().exec("DROP TRIGGER no_line");
    // The line cannot go: its quantity is not given back.
    db().exec("UPDATE 商品调拔 SET 数量=4");
    db().exec("CREATE TRIGGER no_delete BEFORE DELETE ON 商品调拔 BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_THROW(effect->deleteLine(TransferSlips, id), db::DbError);
    EXPECT_EQ(stock("螺丝"), (Stock{10, 50}));
}

TEST_F(ShopReturnTest, NumbersAtOpeningAndTheLastNumber) {
    {
        // On an empty table the first number is 000000001. The object name Form45 is what the main
        // window test waits for.
        auto w = open();
        EXPECT_EQ(w->slipNumber(), "000000001");
        EXPECT_EQ(w->windowTitle(), "商品退库单");
        EXPECT_EQ(w->objectName(), "Form45");
        w->close();
    }
    // The numbers are inserted out of order: the next one is the highest + 1 (000000042), not the
    // count or the last inserted.
    line("000000041", "螺丝", 1);
    line("000000009", "螺丝", 1);
    {
        auto w = open();
        EXPECT_EQ(w->slipNumber(), "000000042");
        // A new slip closed without a quantity leaves nothing and its number is offered again.
        w->box(HandledBy)->setText("李四");
        bindShop();
        w->Toolbar1->press("append2");
        EXPECT_EQ(w->DBGrid1->rowCount(), 1);
        w->close();
    }
    {
        auto w = open();
        EXPECT_EQ(w->slipNumber(), "000000042");
        w->close();
    }
    // The last number: the window shows that slip, no number beyond it is ever used.
    line("999999999", "螺丝", 2);
    prompts.clear();
    auto w = open();
    EXPECT_EQ(prompts.texts(), QStringList{"已经填制了999999999张调拔单，不能再填制！"});
    EXPECT_EQ(w->slipNumber(), "999999999");
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(w->box(HandledBy)->text(), "李四");
    prompts.clear();
    w->Toolbar1->press("Fin_Next");
    EXPECT_EQ(prompts.texts(), QStringList{"已经填制了999999999张退库单，不能再填制！"});
    EXPECT_EQ(w->slipNumber(), "999999999");
    w->close();
    // Only the three inserted slips remain, so no number past 999999999 was ever written.
    EXPECT_EQ(column("SELECT 退库单号 FROM 商品调拔 ORDER BY 退库单号"),
              (QStringList{"000000009", "000000041", "999999999"}));
}

// The return slip passes over no failing read of its lines: it is told with its number.
TEST_F(ShopReturnTest, LinesThatCannotBeReadAreTold) {
    bindShop();
    line("000000001", "螺丝", 0.7);
    auto w = open();
    show(*w, "000000001");
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    // Dropping the table makes the reread after append1 fail. Exactly one error message with its
    // number is shown, and nothing is logged as a skipped read. The window stays open and keeps
    // its old row.
    db().exec("DROP TABLE 商品调拔");
    prompts.clear();
    w->Toolbar1->press("append1");
    ASSERT_EQ(prompts.texts().size(), 1) << prompts.texts().join(u'\n').toStdString();
    EXPECT_TRUE(prompts.last().startsWith("出现未知错误！错误编号：")) << prompts.last().toStdString();
    EXPECT_TRUE(testing_support::SkippedLines("slip: lines").isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
}

// The read of the lines once the stock list has written the picked product into the line only logs its
// failure, in this window too whose other reads tell theirs: a message would come up over the open list.
// The read when the list has closed tells it.
TEST_F(ShopReturnTest, ALinesReadThatOnlyLogsNeverTells) {
    bindShop();
    product("螺丝", 2.35, 2, 4.7);
    line("000000001", " ");
    auto w = open();
    show(*w, "000000001");
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    // Both are set to values the checks reject, so a list that never opens fails the test rather
    // than passing it.
    QStringList toldWhileOpen{"the list was not opened"};
    qsizetype loggedWhileOpen = -1;
    ShopSlipTest::stockListGives("螺丝", TransferSlips, {Quantity}, {},
                                 [&](const std::function<void()>& tell) {
                                     db().exec("DROP TABLE 商品调拔");
                                     prompts.clear();
                                     tell();
                                     toldWhileOpen = prompts.texts();
                                     loggedWhileOpen = testing_support::SkippedLines("slip: lines").size();
                                 });
    press(*w, 0, ProductName);
    EXPECT_TRUE(toldWhileOpen.isEmpty()) << toldWhileOpen.join(u'\n').toStdString();
    EXPECT_EQ(loggedWhileOpen, 1);
    ASSERT_FALSE(prompts.texts().isEmpty());
    EXPECT_TRUE(prompts.texts().front().startsWith("出现未知错误！错误编号："))
        << prompts.texts().front().toStdString();
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
}

TEST_F(ShopReturnTest, TheToolbarShowsItsButtonsInGroups) {
    auto w = open();
    // "|" stands for a separator between groups.
    EXPECT_EQ(testing_support::toolbarAsShown(w->Toolbar1),
              (QStringList{"|", "保存", "增加", "|", "删除", "指定", "上张", "下张", "|", "计算", "打印",
                           "导出", "帮助", "退出"}));
    w->close();
}

TEST_F(ShopReturnTest, AddingLinesGuardsAndTheWarehousesFromTheBooks) {
    product("螺丝", 10, 5, 50);
    auto w = open();
    prompts.clear();
    // The first guard is an empty 经办人员. The second, while no head office warehouse is bound, is
    // ReturnNotBoundText, and no line is added.
    w->Toolbar1->press("append2");
    EXPECT_EQ(prompts.texts(), QStringList{"请输入“经办人员”！"});
    // Before the first receipt from head office.
    w->box(HandledBy)->setText("李四");
    prompts.clear();
    w->Toolbar1->press("append2");
    EXPECT_EQ(prompts.texts(), QStringList{ReturnNotBoundText});
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);

    bindShop();
    w->box(ExtraNote)->setText("退回");
    w->Toolbar1->press("append2");
    // The second press adds nothing while the first line still has no product.
    w->Toolbar1->press("append2"); // one line without a product at most
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
    // The single concatenated row carries the working date 2026-03-05, a product name of " "
    // before 0.0, an empty 备注, 发送否 0, and the warehouses from bindShop.
    EXPECT_EQ(column("SELECT 退库单号||附加说明||调拔日期||产品名称||数量||经办人员||备注||发送否||发货仓库||"
                     "收货仓库 FROM 商品调拔"),
              QStringList{"000000001退回2026-03-05 0.0李四 0甲店仓总仓"});
    // A blank box counts as filled.
    w->box(HandledBy)->setText(" ");
    stockListGives("螺丝");
    press(*w, 0, ProductName);
    w->Toolbar1->press("append2");
    EXPECT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(prompts.unanswered(), QStringList());
    w->close();
}

TEST_F(ShopReturnTest, LinesThroughTheGridWithDecimals) {
    bindShop();
    product("螺丝", 2.35, 2, 4.7);
    product("螺母", 1, 3, 3);
    auto w = open();
    w->box(HandledBy)->setText("李四");
    w->Toolbar1->press("append2");
    prompts.clear();
    // A quantity before a product is refused, and the grid's current column moves to 产品名称.
    press(*w, 0, Quantity);
    EXPECT_EQ(prompts.texts(), QStringList{"请先输入“产品名称”！"});
    EXPECT_EQ(w->DBGrid1->fieldName(w->DBGrid1->currentColumn()), ProductName);
    stockListGives("螺丝");
    press(*w, 0, ProductName);
    prompts.type("0.7");
    press(*w, 0, Quantity);
    // 2.35 − 0.7 = 1.65 left; at 单价 2 that gives 总价 3.3.
    EXPECT_EQ(stock("螺丝"), (Stock{1.65, 3.3}));
    // Changed: asked first, the 0.7 counted back.
    prompts.clear();
    // Changing a filled quantity asks for confirmation first. The old 0.7 is given back (1.65 +
    // 0.7 = 2.35), then the -2.35, read as 2.35, takes all of it.
    prompts.yes().type("-2.35");
    press(*w, 0, Quantity);
    EXPECT_EQ(prompts.texts(), (QStringList{"你确定要修改数据吗？", "请输入数量"}));
    EXPECT_EQ(stock("螺丝"), (Stock{0, 0}));
    EXPECT_EQ(column("SELECT 数量 FROM 商品调拔"), QStringList{"2.35"});
    // Above one trillion, and above the stock.
    prompts.clear();
    // Two rounds: 2e12 is over the one-trillion limit, and 2.4 exceeds the 0 + 2.35 available.
    // Both are refused and the stock stays at 0.
    prompts.yes().type("2e12").yes().type("2.4");
    press(*w, 0, Quantity);
    press(*w, 0, Quantity);
    EXPECT_EQ(prompts.texts(), (QStringList{"你确定要修改数据吗？", "请输入数量",
                                            "请正确输入数量，不能大于壹万亿！", "你确定要修改数据吗？",
                                            "请输入数量", "该种产品库存量为： 2.35个，最多只能退库 2.35个"}));
    EXPECT_EQ(stock("螺丝").quantity, 0);
    // Another product for the line: the 2.35 goes back, the line starts again.
    prompts.yes();
    stockListGives("螺母");
    press(*w, 0, ProductName);
    EXPECT_EQ(stock("螺丝"), (Stock{2.35, 4.7}));
    EXPECT_EQ(column("SELECT 产品名称||数量 FROM 商品调拔"), QStringList{"螺母0.0"});
    prompts.type("0.1");
    press(*w, 0, Quantity);
    // 1 − 0.1 = 0.9 at 单价 3 gives 2.7.
    EXPECT_EQ(stock("螺母"), (Stock{0.9, 2.7}));
    // The remark through the text entry.
    textEntryGives("包装破损");
    press(*w, 0, Remark);
    EXPECT_EQ(column("SELECT 备注 FROM 商品调拔"), QStringList{"包装破损"});
    // 删除 gives the 0.1 back, 总价 following.
    prompts.clear();
    prompts.yes();
    w->Toolbar1->press("Rec_Delete");
    EXPECT_EQ(prompts.texts(), QStringList{"你确定删除表格中的当前行吗？删除后将不能恢复！"});
    EXPECT_EQ(stock("螺母"), (Stock{1, 3}));
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    prompts.clear();
    // On an empty grid the delete only reports that there are no records.
    w->Toolbar1->press("Rec_Delete");
    EXPECT_EQ(prompts.texts(), QStringList{"表格中还没有记录！"});
    w->close();
}

TEST_F(ShopReturnTest, ASentSlipRefusesEveryChangeWithItsThreeMessages) {
    bindShop();
    product("螺丝", 10, 5, 50);
    line("000000001", "螺丝", 2, "1");
    line("000000001", "螺丝", 3, "1");
    line("000000002", "螺丝", 1);
    auto w = open();
    show(*w, "000000001");
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    prompts.clear();
    // These attempts follow the order of the expected messages: four header changes (both pickers,
    // the date and adding a line), three cells, then the delete.
    w->Command1_Click(2); // 经办人员's "→"
    w->Command1_Click(0); // 附加说明's "→"
    w->DTPicker1->setFocus();
    // The refused date change puts the picker back to the slip's 2026-03-01.
    w->DTPicker1->setDate(QDate(2026, 3, 20));
    EXPECT_EQ(w->DTPicker1->date(), QDate(2026, 3, 1));
    w->Toolbar1->press("append2");
    press(*w, 0, ProductName);
    press(*w, 0, Quantity);
    press(*w, 1, Remark);
    w->Toolbar1->press("Rec_Delete");
    EXPECT_EQ(prompts.texts(), (QStringList{HeaderSent, HeaderSent, HeaderSent, HeaderSent, CellSent,
                                            CellSent, CellSent, DeleteSent}));
    // The sent lines keep their date, quantity and 发送否 flag, and the stock is untouched.
    EXPECT_EQ(column("SELECT 调拔日期||数量||发送否 FROM 商品调拔 WHERE 退库单号='000000001'"),
              (QStringList{"2026-03-012.01", "2026-03-013.01"}));
    EXPECT_EQ(stock("螺丝").quantity, 10);
    // Browsing stays allowed.
    prompts.clear();
    // Stepping between slips gives no message, even when the slip is sent.
    w->Toolbar1->press("Fin_Next");
    EXPECT_EQ(w->slipNumber(), "000000002");
    w->Toolbar1->press("Fin_Back");
    EXPECT_EQ(w->slipNumber(), "000000001");
    EXPECT_TRUE(prompts.texts().isEmpty());
    w->close();
}

TEST_F(ShopReturnTest, HeaderPicksReachEveryLineAndACancelledPickLeavesABlank) {
    bindShop();
    line("000000001", "螺丝", 1);
    line("000000001", "螺丝", 2);
    line("000000001", "螺丝", 3);
    auto w = open();
    // A slip without lines: the box only, a cancelled pick leaves " ".
    testing_support::insertFilledRow(db(), core::tables::Staff, {{PersonName, "王五"}});
    // With no slip shown, a cancelled pick only writes " " into the box.
    pickListGives({});
    w->Command1_Click(2);
    EXPECT_EQ(w->box(HandledBy)->text(), " ");
    show(*w, "000000001");
    // With slip 000000001 shown, the picked name and a new date are written to all three of its
    // lines.
    pickListGives("王五");
    w->Command1_Click(2);
    EXPECT_EQ(w->box(HandledBy)->text(), "王五");
    EXPECT_EQ(column("SELECT DISTINCT 经办人员 FROM 商品调拔"), QStringList{"王五"});
    w->DTPicker1->setFocus();
    w->DTPicker1->setDate(QDate(2026, 3, 20));
    EXPECT_EQ(column("SELECT DISTINCT 调拔日期 FROM 商品调拔"), QStringList{"2026-03-20"});
    w->close();
}

TEST_F(ShopReturnTest, SteppingAndOpeningByNumber) {
    line("000000001", "螺丝", 1);
    line("000000003", "螺丝", 1);
    auto w = open();
    // 000000003 + 1. Numbers are not filled from the gap at 000000002.
    EXPECT_EQ(w->slipNumber(), "000000004");
    w->Toolbar1->press("Fin_Back");
    EXPECT_EQ(w->slipNumber(), "000000003");
    // 000000002 has no lines, so it shows as an empty slip with an empty 经办人员 and the working
    // date.
    w->Toolbar1->press("Fin_Back"); // a number without lines: an empty slip, the working date
    EXPECT_EQ(w->slipNumber(), "000000002");
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    EXPECT_EQ(w->box(HandledBy)->text(), "");
    EXPECT_EQ(w->DTPicker1->date(), QDate(2026, 3, 5));
    w->Toolbar1->press("Fin_Back");
    prompts.clear();
    w->Toolbar1->press("Fin_Back");
    EXPECT_EQ(prompts.texts(), QStringList{"这已经是第一张调拔单了！"});
    prompts.clear();
    // Each press past the last stored slip gives the message, and the window ends on the new
    // number 000000004.
    w->Toolbar1->press("Fin_Next");
    w->Toolbar1->press("Fin_Next");
    w->Toolbar1->press("Fin_Next");
    w->Toolbar1->press("Fin_Next");
    EXPECT_EQ(prompts.texts(), (QStringList{"这已经是最后一张调拔单了！", "这已经是最后一张调拔单了！"}));
    EXPECT_EQ(w->slipNumber(), "000000004");
    prompts.clear();
    // Four queued answers for four presses: 12345 is not nine digits, 000000099 does not exist,
    // the cancel leaves the slip as it is, and 000000001 opens.
    prompts.type("12345").type("000000099").cancel().type("000000001");
    for (int i = 0; i < 4; ++i)
        w->Toolbar1->press("append4");
    EXPECT_EQ(prompts.texts(),
              (QStringList{"请输入退库单号", "退库单号是九位数字，请重新输入！", "请输入退库单号",
                           "此退库单号不存在，或已被删除！", "请输入退库单号", "请输入退库单号"}));
    EXPECT_EQ(w->slipNumber(), "000000001");
    EXPECT_EQ(w->box(HandledBy)->text(), "李四");
    prompts.clear();
    // Toolbar3's OK only shows the warning about sending; nothing is sent here.
    w->Toolbar3->press("OK");
    EXPECT_EQ(prompts.texts(),
              QStringList{"将此单数据发送回总店后！本门店的库存商品将减少此单表格里的相应数量！"});
    w->close();
}

TEST_F(ShopReturnTest, TheCloseDeletesZeroLinesOfEverySlipAndDamageEndsTheProgram) {
    bindShop();
    line("000000001", "螺丝", 1);
    line("000000001", "螺丝", 0);
    line("000000002", "螺丝", 0);
    auto w = open();
    EXPECT_EQ(flag(), "0");
    // append3 closes the window and deletes the zero-quantity lines of both slips; only
    // 000000001's line with 1 survives. flag() goes from "0" to "1".
    w->Toolbar1->press("append3");
    EXPECT_EQ(column("SELECT 退库单号||数量 FROM 商品调拔"), QStringList{"0000000011.0"});
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(programEnds, 0);

    // With 一级类型 blanked on the remaining line, the close shows the failure message, ends the
    // program once and sets flag() back to "0".
    db().exec("UPDATE 商品调拔 SET 一级类型=' '");
    auto v = open();
    prompts.clear();
    v->close();
    EXPECT_EQ(prompts.texts(), QStringList{"操作失败,本系统将自动退出，请重登陆后再试一次！"});
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(flag(), "0");
}

TEST_F(ShopReturnTest, AFailedJournalCopyAtActivationEndsTheProgram) {
    // The journal folder's name taken by a file: no copy can be made there.
    QFile blocker(storeDataPath() + "甲店数据交换前备份");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto w = open();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().front().text, "操作失败，请重登陆本系统后再试一次！");
    EXPECT_EQ(prompts.shown().front().icon, prompts::Icon::None);
    EXPECT_EQ(programEnds, 1);
}

TEST_F(ShopReturnTest, PrintHandsOverTheSlipsLines) {
    line("000000001", "螺丝", 1, "1");
    line("000000002", "螺丝", 2);
    // The shell has to be registered so the print dialog Form32 can be opened.
    mainwindow::setShell(storeShell());
    mainwindow::registerShellWindows(storeShell());
    auto w = open();
    show(*w, "000000001");
    db::BoundSql printed;
    QString title;
    // Reads the SQL and table handed over for printing, then rejects the dialog so nothing is
    // printed.
    modals.on("Form32", [&](QDialog& d) {
        printed = core::handOver().PrintSql;
        title = core::handOver().PrintTable;
        d.reject();
    });
    w->Toolbar1->press("append5"); // a sent slip still prints
    EXPECT_EQ(title, "商品调拔");
    ASSERT_FALSE(printed.isEmpty());
    QStringList rows;
    // Columns 5 and 11 of the printed rows hold the slip number and the quantity. Only the shown
    // slip's line is printed, even though it is sent.
    for (const auto& r : db().rows(printed.sql, printed.params))
        rows << r.value(5).toString() + "/" + r.value(11).toString();
    EXPECT_EQ(rows, QStringList{"000000001/1"});
    w->close();
}

// Sends only a left-button release at (5, 5) inside the widget, with the matching global position.
// That release is enough for the picture button to open the slip, as the main window test checks.
void release(QWidget* b) {
    const QPointF at(5, 5);
    QMouseEvent e(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(b, &e);
}

TEST_F(ShopReturnTest, TheMainWindowsEntriesOpenTheReturnSlip) {
    bindShop();
    product("螺丝", 3, 5, 15);
    line("000000001", "螺丝", 1, "1");
    mainwindow::setShell(storeShell());
    mainwindow::registerShellWindows(storeShell());
    mainwindow::MainWindow main;
    // MDIForm_Load builds the menu items and picture buttons looked up below.
    main.MDIForm_Load();
    stockListGives("螺丝");
    int opened = 0;
    // Runs each time Form45 opens as a modal dialog. The menu item opens it first, on the new
    // 000000002, where one 2.35 line is entered. The picture button opens it second, on 000000003,
    // and it is closed at once.
    modals.on("Form45", [this, &opened](QDialog& d) {
        auto& w = static_cast<SlipWindow&>(d);
        ++opened;
        EXPECT_EQ(w.windowTitle(), "商品退库单");
        EXPECT_TRUE(w.Toolbar2->button("OK")->isEnabled());
        if (opened == 2) {
            EXPECT_EQ(w.slipNumber(), "000000003");
            w.Toolbar1->press("append3");
            return;
        }
        EXPECT_EQ(w.slipNumber(), "000000002");
        w.box(ExtraNote)->setText("季末退货");
        w.box(HandledBy)->setText("李四");
        w.Toolbar1->press("append2");
        press(w, 0, ProductName);
        prompts.type("2.35");
        press(w, 0, Quantity);
        testing_support::screenshot(&w, "Form45_store");
        w.Toolbar1->press("append3");
    });
    QAction* item = main.item("System_SetData_OneDoorData_SendData_Return");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    // 3 − 2.35 leaves 0.65 of 螺丝. The second opening adds no line, because its close removes its
    // empty state.
    EXPECT_EQ(column("SELECT 退库单号||数量||发货仓库||收货仓库 FROM 商品调拔 ORDER BY rowid"),
              (QStringList{"0000000011.0甲店仓总仓", "0000000022.35甲店仓总仓"}));
    EXPECT_EQ(stock("螺丝").quantity, 0.65);
    auto* picture = main.button("Picture2", 5);
    ASSERT_TRUE(picture);
    release(picture);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(flag(), "1");
}

} // namespace
