/*
 * Tests of the store's sales slip window and the rules it uses: how typed quantities and prices
 * are read, how sale, return, delete and re-pick change a product's stock, how slip numbers step
 * and stop at their limit, and how sent, damaged or unreadable data is refused. Each test writes
 * its rows straight into the sales and product tables through the fixture, then opens a SalesSlip
 * and drives it by toolbar keys, grid cell presses and queued prompt answers. The results are read
 * back from the database and from the prompts shown. Most window tests call bindShop first,
 * because without the warehouse name set the slip refuses to add a line.
 */
#include "company/crash_journal.h"
#include "core/document_line_target.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "core/window_openers.h"
#include "mainwindow/shell.h"
#include "mainwindow/shell_lookups.h"
#include "platform/db/table_def.h"
#include "platform/report/report_preview.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/vb/vb.h"
#include "stock/shop_stock_rules.h"
#include "store/sales_slip.h"
#include "store/sales_slip_rules.h"
#include "store/store_shell.h"
#include "tests/store/shop_slip_fixture.h"
#include "tests/support/keyed_input.h"
#include "tests/support/printed_document.h"
#include "tests/support/program_log_lines.h"
#include "tests/support/refused_access.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"
#include "tests/support/toolbar_as_shown.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWindow>

using namespace store;
using namespace core::columns;
using core::tables::Products;
using core::tables::SalesLines;
using stock::LineEntry;

namespace {

// Fixture for the sales slip tests; its helpers build rows directly in the tables so each test
// sets up its own stock and slips before opening the window.
class ShopSalesTest : public ShopSlipTest {
  protected:
    // Renames every warehouse record to the same name line() writes into 仓库名称;
    // NoLineBeforeTheShopIsBoundAndTheHeaderAskedInTurn shows that before this call the slip
    // refuses to add a line.
    void bindShop() { db().exec("UPDATE 仓库档案 SET 仓库名称='甲店仓'"); }
    // Inserts one filled sales line and returns its rowid; the total is q × price, so q 0.7 at
    // price 0.1 stores 0.07, and the defaults give a line of 0 at 0.
    qint64 line(const QString& number, const QString& name, double q = 0, double price = 0,
                const QString& kind = SaleKind) {
        // A name of a single space marks a blank line: category, specification and unit become a
        // space too, which is the kind of line the window drops when it closes.
        const bool blank = name == " ";
        return testing_support::insertFilledRow(db(), SalesLines,
                                                {{CategoryLevel1, blank ? " " : "五金"},
                                                 {SalesNumber, number},
                                                 {Buyer, "乙商店"},
                                                 {ProductName, name},
                                                 {Specification, blank ? " " : "M6"},
                                                 {Unit, blank ? " " : "个"},
                                                 {Quantity, q},
                                                 {UnitPrice, price},
                                                 {TotalPrice, q * price},
                                                 {SalesDate, QDate(2026, 3, 1)},
                                                 {WarehouseName, "甲店仓"},
                                                 {HandledBy, "张三"},
                                                 {StockOutKind, kind}});
    }
    // The store's stock list picking `name` into the current line, with its give-back.
    void stockListGives(const QString& name) {
        // Hands the base fixture the sales table and its three numeric columns, so the picked
        // product goes into a sales line rather than another slip's table.
        ShopSlipTest::stockListGives(name, SalesLines, {Quantity, UnitPrice, TotalPrice});
    }
    // Shows the slip as a cash sale by 张三 and asks for a line from the toolbar.
    static void appendCashSaleLine(SalesSlip& w) {
        // The buyer and the handler are both asked for before a line is added; ticking Check1
        // fills the buyer box with 现金销售 and Text1[3] takes the handler, so append2 then adds a
        // line.
        w.show();
        w.Check1->click();
        w.Text1[3]->setText("张三");
        w.Toolbar1->press("append2");
    }
};

// Table-driven checks of the two readers: each row gives what was typed, the context, and the
// expected outcome, value and message.
TEST_F(ShopSalesTest, ReadingsOfTypedQuantitiesAndPrices) {
    using O = stock::EntryReading::Outcome;
    struct Q {
        const char* typed;
        // The price already on the line; the cap is on quantity × price, so 5e11 × 2 = 1e12 is
        // accepted while 6e11 × 2 is refused.
        double linePrice;
        // For a return line the value is negated ("3" gives -3); for a sale the sign is dropped ("
        // -3 " gives 3).
        bool returned;
        O outcome;
        double value;
        QString message;
    };
    // With this two-place pattern 0.004 reads as Silent, like an empty or unreadable box, while
    // 0.7 is accepted.
    const vb::Decimals d(QStringLiteral("0.00"));
    const std::vector<Q> quantities = {
        {"4", 0, false, O::Accepted, 4, {}},
        {" -3 ", 0, false, O::Accepted, 3, {}},
        {"3", 0, true, O::Accepted, -3, {}},
        {"-2.35", 0, true, O::Accepted, -2.35, {}},
        {"0.7", 0, false, O::Accepted, 0.7, {}},
        {"0.004", 0, false, O::Silent, 0, {}},
        {"abc", 0, false, O::Silent, 0, {}},
        {"", 0, false, O::Silent, 0, {}},
        {"5e11", 2, false, O::Accepted, 5e11, {}}, // exactly 1e12 passes
        {"6e11", 2, false, O::Refused, 0, stock::TooLargeText},
        {"6e11", 2, true, O::Accepted, -6e11, {}}, // a return quantity never fails the cap
        {"1e309", 0, false, O::Refused, 0, stock::TooLargeText},
    };
    for (const Q& c : quantities) {
        // The message is compared too, so a Silent or Accepted case must give an empty message.
        const auto r = stock::ReadShopSaleQuantity(d, c.typed, c.linePrice, c.returned);
        EXPECT_EQ(r.outcome, c.outcome) << c.typed;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.typed;
        EXPECT_EQ(r.message, c.message) << c.typed;
    }
    // Price cases take the line's quantity: the sign of the price is dropped, a price of 0 or
    // 0.001 is refused with ZeroPriceText, and 2e12 with quantity 0.1 or -3 is refused with that
    // same text rather than the too-large one.
    struct P {
        const char* typed;
        double quantity;
        O outcome;
        double value;
        QString message;
    };
    // 6e11 × 2 passes the 1e12 cap and is refused as too large, while 5e11 × 2 reaches exactly
    // 1e12 and is accepted.
    const std::vector<P> prices = {
        {"20", 2, O::Accepted, 20, {}},
        {"-20", 2, O::Accepted, 20, {}},
        {"0.1", 0.7, O::Accepted, 0.1, {}},
        {"0", 2, O::Refused, 0, stock::ZeroPriceText},
        {"0.001", 2, O::Refused, 0, stock::ZeroPriceText},
        {"", 2, O::Silent, 0, {}},
        {"6e11", 2, O::Refused, 0, stock::IssuePriceTooLargeText},
        {"5e11", 2, O::Accepted, 5e11, {}},
        {"2e12", 0.1, O::Refused, 0, stock::ZeroPriceText},
        {"2e12", -3, O::Refused, 0, stock::ZeroPriceText},
    };
    for (const P& c : prices) {
        const auto r = stock::ReadShopSalePrice(d, c.typed, c.quantity);
        EXPECT_EQ(r.outcome, c.outcome) << c.typed;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.typed;
        EXPECT_EQ(r.message, c.message) << c.typed;
    }
}

// Each case sets a product at unit price 5 and one line, applies an action through the ShopSale
// effect, then checks the product's stock and the line.
TEST_F(ShopSalesTest, StockEffectsOfSalesAndReturnLines) {
    struct Case {
        const char* what;
        Stock before; // the product: 数量, 总价 (单价 5)
        double lineQuantity, linePrice;
        // Enter books q on the line, Delete removes the line, TakeBack returns the line's quantity
        // before a re-pick; q is only used by Enter.
        Do action;
        double q;
        Stock after;
        double lineAfter, totalAfter; // the line's 数量 and 总价 (line gone: not checked)
        // Empty when the action is expected to succeed; otherwise the refusal shown, and the stock
        // and line must stay as they were.
        QString refusal;
    };
    // Suffix of the refusal when nothing at all is in stock; a partial stock gets the "at most"
    // wording instead.
    const QString none = QStringLiteral("。请从总店调拔商品数据。");
    // Worked case: raising a line from 4 to 7 with 6 left first gives the 4 back (10), then takes
    // 7, leaving 3 worth 3 × 5 = 15; raising to 11 is refused because only 10 would be free. A
    // return of -2.35 at price 8 adds 2.35 to stock and totals -18.8.
    const std::vector<Case> cases = {
        {"sale from 10", {10, 50}, 0, 0, Do::Enter, 4, {6, 30}, 4, 0, {}},
        {"raised 4 to 7 with 6 left (given back first)", {6, 30}, 4, 0, Do::Enter, 7, {3, 15}, 7, 0, {}},
        {"raised 4 to 11 with 6 left",
         {6, 30},
         4,
         0,
         Do::Enter,
         11,
         {6, 30},
         4,
         0,
         "该种产品库存量为： 10个，最多只能发出 10个"},
        {"lowered 4 to 2", {6, 30}, 4, 0, Do::Enter, 2, {8, 40}, 2, 0, {}},
        {"lowered 7 to 5 with 1 left", {1, 5}, 7, 0, Do::Enter, 5, {3, 15}, 5, 0, {}},
        {"nothing in stock", {0, 0}, 0, 0, Do::Enter, 1, {0, 0}, 0, 0, "该种产品库存量为： 0个" + none},
        {"3 left, 5 wanted",
         {3, 15},
         0,
         0,
         Do::Enter,
         5,
         {3, 15},
         0,
         0,
         "该种产品库存量为： 3个，最多只能发出 3个"},
        {"return of 3, no check", {3, 15}, 0, 0, Do::Enter, -3, {6, 30}, -3, 0, {}},
        {"return with nothing in stock", {0, 0}, 0, 8, Do::Enter, -2.35, {2.35, 11.75}, -2.35, -18.8, {}},
        {"priced line 2 → 5", {8, 40}, 2, 20, Do::Enter, 5, {5, 25}, 5, 100, {}},
        {"decimals 2.35 − 0.7", {2.35, 11.75}, 0, 0.1, Do::Enter, 0.7, {1.65, 8.25}, 0.7, 0.07, {}},
        {"decimals: the whole 0.1 + 0.7", {0.7, 3.5}, 0.1, 0, Do::Enter, 0.8, {0, 0}, 0.8, 0, {}},
        {"decimals: 0.1 above what is left",
         {0.7, 3.5},
         0.1,
         0,
         Do::Enter,
         0.9,
         {0.7, 3.5},
         0.1,
         0,
         "该种产品库存量为： .8个，最多只能发出 .8个"},
        {"delete gives back, 总价 follows", {6, 99}, 4, 20, Do::Delete, 0, {10, 50}, 0, 0, {}},
        {"delete of a return line takes out", {6, 30}, -3, 20, Do::Delete, 0, {3, 15}, 0, 0, {}},
        {"delete 0.1 onto 0.2", {0.2, 1}, 0.1, 0, Do::Delete, 0, {0.3, 1.5}, 0, 0, {}},
        {"re-pick gives back, 总价 follows", {5, 25}, 5, 20, Do::TakeBack, 0, {10, 50}, 5, 100, {}},
        {"re-pick of a blank quantity", {5, 25}, 0, 0, Do::TakeBack, 0, {5, 25}, 0, 0, {}},
    };
    // Both tables are emptied for each case so no earlier case's product or line remains.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM 产品明细");
        db().exec("DELETE FROM 销售出货");
        // The value is set apart from quantity × 5 in some cases (6 worth 99) to show that the
        // value after the action is recomputed from the unit price, 10 × 5 = 50.
        product("螺丝", c.before.quantity, 5, c.before.value);
        const qint64 id = line("XS00000001", "螺丝", c.lineQuantity, c.linePrice);
        effectOnLine(stock::StockEffectKind::ShopSale, SalesLines, id, c.action, c.q, c.refusal);
        EXPECT_EQ(stock("螺丝"), c.after);
        // Read back by rowid, since Delete must leave no row and every other action exactly one.
        const auto rows = db().rows("SELECT 数量, 总价 FROM 销售出货 WHERE rowid=?", {id});
        if (c.action == Do::Delete) {
            EXPECT_TRUE(rows.empty());
        } else {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_DOUBLE_EQ(rows[0][0].toDouble(), c.lineAfter);
            EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), c.totalAfter);
        }
    }
}

TEST_F(ShopSalesTest, AMissingOrDamagedProductRowRefusesAndChangesNothing) {
    product("螺丝", 5, 5, 25);
    // A non-number in 数量 makes the product row damaged; 螺母 below has no product row at all.
    db().exec("UPDATE 产品明细 SET 数量='x'");
    const qint64 damaged = line("XS00000001", "螺丝", 2, 3);
    const qint64 missing = line("XS00000001", "螺母", 2, 3);
    // The effect is made directly, not through the window, so its returned LineEntry and thrown
    // errors can be checked.
    const auto effect = stock::MakeStockEffect(stock::StockEffectKind::ShopSale, db(), "0.00");
    for (qint64 id : {damaged, missing}) {
        // Both a damaged and a missing product refuse entering a quantity with DamagedProductText.
        const LineEntry e = effect->enterQuantity(SalesLines, id, 1);
        EXPECT_TRUE(e.damaged());
        EXPECT_EQ(e.message, stock::DamagedProductText);
    }
    // Deleting a line whose product row is damaged is refused, and a take-back on it throws
    // DbError.
    EXPECT_TRUE(effect->deleteLine(SalesLines, damaged).damaged());
    EXPECT_THROW(effect->takeBack(SalesLines, damaged), db::DbError);
    // A line whose product is gone can still be deleted.
    EXPECT_TRUE(effect->deleteLine(SalesLines, missing).accepted());
    // Only the line of the missing product went; the damaged product's line stays with its
    // quantity 2.
    EXPECT_EQ(column("SELECT 数量 FROM 销售出货"), QStringList{"2"});
}

// StepSlipNumber returns the eight digits without the prefix: forward from the limit or above
// gives limit + 1, back from 1 stays 1, and a non-digit or empty number gives nullopt.
TEST_F(ShopSalesTest, SlipNumbersTheirStepsAndTheirLimit) {
    struct Step {
        const char *current, *limit;
        bool forward;
        std::optional<QString> result;
    };
    for (const Step& s : std::vector<Step>{{"XS00000007", "XS00000007", true, "00000008"},
                                           {"XS00000008", "XS00000007", true, "00000008"},
                                           {"XS00000005", "XS00000007", false, "00000004"},
                                           {"XS00000001", "XS00000007", false, "00000001"},
                                           {"XS0000000A", "XS00000007", true, std::nullopt},
                                           {"", "XS00000007", true, std::nullopt}})
        EXPECT_EQ(StepSlipNumber(s.current, s.limit, s.forward), s.result) << s.current;

    {
        // With no lines the new slip starts at XS00000001.
        SalesSlip w;
        EXPECT_EQ(w.Text1[2]->text(), "XS00000001");
        w.close();
    }
    // The next number follows the highest well-formed one, 41 → 42, not the last inserted.
    line("XS00000041", "螺丝");
    line("XS00000009", "螺丝");
    line("abc", "螺丝"); // an ill-formed number never decides
    {
        SalesSlip w;
        EXPECT_EQ(w.Text1[2]->text(), "XS00000042");
        w.close();
    }
    // At the last possible number opening the slip warns with SlipLimitText and keeps that number;
    // stepping forward warns again and stays.
    line("XS99999999", "螺丝");
    prompts.clear();
    SalesSlip w;
    EXPECT_EQ(prompts.texts(), QStringList{SlipLimitText});
    EXPECT_EQ(w.Text1[2]->text(), "XS99999999");
    prompts.clear();
    w.Toolbar1->press("Fin_Next");
    EXPECT_EQ(prompts.texts(), QStringList{SlipLimitText});
    EXPECT_EQ(w.Text1[2]->text(), "XS99999999");
}

// Opening before bindShop: adding a line is refused and no row is written.
TEST_F(ShopSalesTest, NoLineBeforeTheShopIsBoundAndTheHeaderAskedInTurn) {
    SalesSlip w;
    appendCashSaleLine(w);
    EXPECT_EQ(prompts.last(), "还未接收到总店的商品数据，不能填制销售单！");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 销售出货").toInt(), 0);
    w.close();

    bindShop();
    SalesSlip v;
    v.show();
    prompts.clear();
    // Three presses: no buyer; cash ticked but no handler; cash unticked so the buyer is " "
    // again. Each is refused in that order.
    v.Toolbar1->press("append2");
    v.Check1->click();
    v.Toolbar1->press("append2");
    v.Check1->click(); // unticked: " " again
    EXPECT_EQ(v.Text1[1]->text(), " ");
    v.Toolbar1->press("append2");
    EXPECT_EQ(prompts.texts(),
              (QStringList{"请正确输入“购货单位”！", "请正确输入“经办人员”！", "请正确输入“购货单位”！"}));
    v.Check1->click();
    v.Text1[3]->setText("张三");
    v.Toolbar1->press("append2");
    v.Toolbar1->press("append2");
    EXPECT_EQ(v.DBGrid1->rowCount(), 2);
    // The two appended lines carry the slip's header values; the blank between 甲店仓 and the date is
    // 附加说明.
    EXPECT_EQ(
        column("SELECT 销售单号||购货单位||经办人员||出库类别||仓库名称||附加说明||销售日期 FROM 销售出货"),
        QStringList(2, "XS00000001现金销售张三销售出库甲店仓 2026-03-05"));
    line("XS00000001", "螺丝"); // a product line stays
    line("XS00000000", " ");    // a blank line of another slip goes too
    // The flag reads "0" while the slip is open and "1" after a normal close.
    EXPECT_EQ(flag(), "0");
    v.close();
    // On close the blank lines are dropped, including the blank line of slip XS00000000, while the
    // product line stays.
    EXPECT_EQ(column("SELECT 产品名称 FROM 销售出货"), QStringList{"螺丝"});
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(programEnds, 0);
}

// The ledger has buttons of its own: no 往来 on the toolbar.
TEST_F(ShopSalesTest, TheToolbarShowsItsButtonsInGroups) {
    SalesSlip w;
    w.show();
    // "|" entries are the separators between button groups as they are shown.
    EXPECT_EQ(testing_support::toolbarAsShown(w.Toolbar1),
              (QStringList{"|", "保存", "增加", "|", "指定", "上张", "下张", "|", "计算", "打印", "导出",
                           "帮助", "退出"}));
    w.close();
}

TEST_F(ShopSalesTest, DamageAtTheCloseEndsTheProgramWithTheFlagDown) {
    bindShop();
    line("XS00000001", "螺丝");
    // A product line with a blank 一级类型 is the damage found at the close.
    db().exec("UPDATE 销售出货 SET 一级类型=' '");
    SalesSlip w;
    w.show();
    prompts.clear();
    w.close();
    EXPECT_EQ(prompts.texts(), QStringList{"操作失败,本系统将自动退出，请重登陆后再试一次！"});
    EXPECT_EQ(programEnds, 1);
    // The program is ended and the flag stays down at "0".
    EXPECT_EQ(flag(), "0");
}

TEST_F(ShopSalesTest, AFailedJournalCopyAtActivationEndsTheProgram) {
    bindShop();
    // The journal folder's name taken by a file: no copy can be made there.
    QFile blocker(storeDataPath() + "甲店数据交换前备份");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompts.clear();
    SalesSlip w;
    w.show();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().front().text, "操作失败，请重登陆本系统后再试一次！");
    // The message is shown with no icon, the program is ended, and the flag stays "1".
    EXPECT_EQ(prompts.shown().front().icon, prompts::Icon::None);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(flag(), "1");
}

TEST_F(ShopSalesTest, SentSlipsNoLongerChange) {
    bindShop();
    product("螺丝", 10, 5, 50);
    line("XS00000010", "螺丝", 2);
    line("XS00000011", "螺丝", 2);
    // Slip 10 is recorded as the highest sent, so it is locked while slip 11 is not.
    db().exec("UPDATE 已发送的最大记录 SET 销售单号='XS00000010'");
    SalesSlip w;
    w.show();
    w.LoadSalesSlip("XS00000010");
    prompts.clear();
    // Five attempts on the sent slip: add, quantity, date, Command1_Click(1) and delete; each
    // gives SentSlipText and the date and quantities stay.
    w.Toolbar1->press("append2");
    press(w, 0, Quantity);
    w.DTPicker1->setFocus();
    w.DTPicker1->setDate(QDate(2026, 3, 20));
    EXPECT_EQ(w.DTPicker1->date(), QDate(2026, 3, 1));
    w.Command1_Click(1);
    w.DeleteSalesLine();
    EXPECT_EQ(prompts.texts(), QStringList(5, SentSlipText));
    EXPECT_EQ(column("SELECT 销售日期||数量 FROM 销售出货 ORDER BY rowid"),
              (QStringList{"2026-03-012.0", "2026-03-012.0"}));
    // The check box, the total and the next slip stay allowed.
    w.Check1->click();
    EXPECT_EQ(w.Text1[1]->text(), "现金销售");
    prompts.clear();
    // Slip 11 is not sent, so its line can change: entering 1 on a line of 2 gives 2 back and
    // takes 1, 10 + 2 − 1 = 11.
    w.Toolbar1->press("Fin_Next");
    EXPECT_EQ(w.Text1[2]->text(), "XS00000011");
    prompts.type("1");
    press(w, 0, Quantity);
    EXPECT_TRUE(prompts.texts() == QStringList{"请输入数量"});
    EXPECT_EQ(stock("螺丝").quantity, 11);
}

// 销售日期 typed whole twice in a row: the first taken and ended with Tab, which keeps the keyboard in the
// box; the second refused or left with Esc. The box and every line go back to the date last taken.
TEST_F(ShopSalesTest, ADateTypingRefusedOrLeftGoesBackToTheDateLastTaken) {
    bindShop();
    line("XS00000010", "螺丝", 2);
    line("XS00000010", "螺丝", 0.7);
    for (const testing_support::DateRetyping& second : testing_support::DateRetypings) {
        SCOPED_TRACE(second.what);
        // Each pass starts from a known date so the first typing is a real change.
        db().exec("UPDATE 销售出货 SET 销售日期='2027-01-01'");
        SalesSlip w;
        w.show();
        w.LoadSalesSlip("XS00000010");
        ASSERT_EQ(w.DTPicker1->date(), QDate(2027, 1, 1));
        prompts.clear();
        // The first typing is taken at once by every line of the slip.
        testing_support::typeWholeDate(w.DTPicker1, "2026-12-16", Qt::Key_Tab);
        EXPECT_EQ(column("SELECT 销售日期 FROM 销售出货"), QStringList(2, "2026-12-16"));
        // The second typing is refused or left with Esc; a message is expected only when it is
        // refused.
        testing_support::typeWholeDate(w.DTPicker1, QString::fromLatin1(second.keys), second.end);
        EXPECT_EQ(w.DTPicker1->date(), QDate(2026, 12, 16));
        EXPECT_EQ(column("SELECT 销售日期 FROM 销售出货"), QStringList(2, "2026-12-16"));
        EXPECT_EQ(prompts.texts(),
                  second.refused ? QStringList{vb::NoSuchDateText.arg(second.refused)} : QStringList{});
    }
}

// A sales line's numbers typed with the keys into the slip's input boxes, as a Chinese input method gives
// them: booked whole, or refused with the word that the number cannot be read.
TEST_F(ShopSalesTest, NumbersTypedTheWayAnInputMethodGivesThemBookWhole) {
    bindShop();
    // Stock is large so no typed quantity is refused for stock.
    product("螺丝", 5000, 2, 10000);
    SalesSlip w;
    appendCashSaleLine(w);
    stockListGives("螺丝");
    press(w, 0, ProductName);
    // Answers the slip's input boxes with the keys typed, as an input method would.
    testing_support::KeyedInputPrompts keyed;
    const struct {
        const char* field;
        const char* typed;
        double quantity, price; // the line afterwards
        const char* refused;
    } cases[] = {
        {"数量", "1,000", 1000, 0, nullptr},    {"单价", "1,500.50", 1000, 1500.5, nullptr},
        {"数量", "1,00", 1000, 1500.5, "1,00"}, {"数量", "１２．５", 12.5, 1500.5, nullptr},
        {"单价", "３．５", 12.5, 3.5, nullptr}, {"单价", "12,5", 12.5, 3.5, "12,5"},
        {"数量", "2．35", 2.35, 3.5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        keyed.clear();
        keyed.typeKeys(QString::fromUtf8(c.typed));
        testing_support::clickCellButton(*w.DBGrid1, 0, w.DBGrid1->fieldColumn(QString::fromUtf8(c.field)));
        // Every typed key is consumed by the box that asked for it.
        EXPECT_EQ(keyed.keysLeft(), 0u);
        EXPECT_EQ(keyed.texts(), c.refused
                                     ? QStringList{vb::UnreadableNumberText.arg(QString::fromUtf8(c.refused))}
                                     : QStringList{});
        EXPECT_NEAR(db().scalar("SELECT 数量 FROM 销售出货").toDouble(), c.quantity, 0.005);
        EXPECT_NEAR(db().scalar("SELECT 单价 FROM 销售出货").toDouble(), c.price, 0.005);
    }
    // Each new quantity gives the previous one back first, so only the last, 2.35, is taken from
    // the 5000.
    EXPECT_NEAR(stock("螺丝").quantity, 5000 - 2.35, 0.005);
}

TEST_F(ShopSalesTest, LinesThroughTheGridWithDecimals) {
    bindShop();
    product("螺丝", 2.35, 2, 4.7);
    product("螺母", 1, 3, 3);
    SalesSlip w;
    appendCashSaleLine(w);
    // Quantity and price wait for the product.
    press(w, 0, Quantity);
    // Price is asked only after a quantity, and quantity only after a product.
    EXPECT_EQ(prompts.last(), "请先输入“产品名称”！");
    press(w, 0, UnitPrice);
    EXPECT_EQ(prompts.last(), "请先输入数量！");
    stockListGives("螺丝");
    press(w, 0, ProductName);
    prompts.clear();
    // Answers are consumed in order: 0.7 for the quantity box, then 0.1 for the price box.
    prompts.type("0.7").type("0.1");
    press(w, 0, Quantity);
    press(w, 0, UnitPrice);
    // 2.35 − 0.7 = 1.65 left, worth 1.65 × 2 = 3.3; the line totals 0.7 × 0.1 = 0.07.
    EXPECT_EQ(stock("螺丝"), (Stock{1.65, 3.3}));
    EXPECT_EQ(column("SELECT 数量||'/'||单价||'/'||总价 FROM 销售出货"), QStringList{"0.7/0.1/0.07"});
    w.ShowSalesLineStatus();
    EXPECT_EQ(w.Panels[0]->text(), "产品名称：螺丝");
    EXPECT_EQ(w.Panels[3]->text(), "库存量： 1.65");
    // Another product for the line: the 0.7 goes back, the line starts again.
    prompts.yes();
    stockListGives("螺母");
    press(w, 0, ProductName);
    EXPECT_EQ(prompts.last(), "你要修改当前的数据吗？");
    // The change of product returns the 0.7 and resets the line to zeros for 螺母.
    EXPECT_EQ(stock("螺丝"), (Stock{2.35, 4.7}));
    EXPECT_EQ(column("SELECT 产品名称||数量||单价||总价 FROM 销售出货"), QStringList{"螺母0.00.00.0"});
    prompts.type("2.35");
    press(w, 0, Quantity);
    // Only 1 螺母 is in stock, so 2.35 is refused and the stock stays.
    EXPECT_EQ(prompts.last(), "该种产品库存量为： 1个，最多只能发出 1个");
    EXPECT_EQ(stock("螺母").quantity, 1);
    // The total box, and the delete through the pop-up menu.
    prompts.type("1").type("2.5");
    press(w, 0, Quantity);
    press(w, 0, UnitPrice);
    w.Toolbar1->press("append1");
    // The total box shows the slip's sum, 1 × 2.5 = 2.5.
    EXPECT_EQ(w.Text5->text(), "2.5");
    ASSERT_TRUE(w.ShowLineMenu());
    EXPECT_EQ(w.Dele_rol->text(), "删除：“螺母—M6”这一行");
    prompts.clear();
    prompts.yes();
    w.Dele_rol->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{"你要删除这一行吗？删除后数据将不能恢复！"});
    // The delete gives the 1 back, so 螺母 returns to 1 worth 3.
    EXPECT_EQ(stock("螺母"), (Stock{1, 3}));
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
}

// The printed slip keeps its widest figures, the slip number, the date and the page numbers whole, each on
// one line of the printed file.
TEST_F(ShopSalesTest, ThePrintedSlipKeepsEveryFigureWhole) {
    bindShop();
    // The widest figures: their product is about -9.99999999999998e+19, which must print whole.
    line("XS00000001", "螺丝", -9999999999.99999, 9999999999.99999);
    // 0.7 × 12345678.9 = 8641975.23, the second total expected on the page.
    line("XS00000001", "螺母", 0.7, 12345678.9);
    SalesSlip w;
    w.show();
    w.LoadSalesSlip("XS00000001");
    const QString pdf = programFolder() + "/销售单.pdf";
    report::Layout pages;
    // The print key opens the DataReport2 preview as a dialog; the handler keeps its pages and
    // writes the PDF to check.
    modals.on("DataReport2", [&](QDialog& d) {
        auto& preview = static_cast<report::ReportPreview&>(d);
        pages = preview.pages();
        testing_support::keepPreviewPdf(preview, "DataReport2_store_widest_figures.pdf");
        EXPECT_EQ(testing_support::printToPdfFile(preview, pdf), QStringList());
    });
    w.Toolbar1->press("append5");
    testing_support::expectFiguresPrintedWhole(pages, pdf,
                                               {"-9999999999.99999", "9999999999.99999",
                                                "-9.99999999999998e+19", "0.7", "12345678.9", "8641975.23",
                                                "XS00000001", "2026年03月01日"});
}

// The slip's search box, on the slip the menu's 销售单 opens and 上张 shows: a typed key opens its
// drop-down and completes the first value of the lines that begins with it; Enter goes to the first line
// of that value, or does nothing when the typing found none.
TEST_F(ShopSalesTest, TheSearchBoxFindsTheLineOfWhatWasTyped) {
    bindShop();
    for (const char* name : {"垫圈", "螺丝", "螺母"})
        line("XS00000001", QString::fromUtf8(name));
    mainwindow::setShell(storeShell());
    mainwindow::registerShellWindows(storeShell());
    const struct {
        const char* keys;
        QString boxText;
        int row; // the line found, or -1: nothing searched, the box keeps the keyboard
    } cases[] = {{"螺", "螺丝", 1}, {"x", "x", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        bool opened = false;
        // Runs when the menu opens the slip as Form7; every step happens inside, and append3 ends
        // it so launch returns.
        modals.on("Form7", [&](QDialog& d) {
            auto& w = static_cast<SalesSlip&>(d);
            opened = true;
            QApplication::setActiveWindow(&w);
            QApplication::processEvents(); // the window's activation, done before the user works in it
            // One step back shows slip XS00000001 with its three lines, the new slip being number
            // 2.
            w.Toolbar1->press("Fin_Back");
            ASSERT_EQ(w.DBGrid1->rowCount(), 3);
            // The search column is chosen before typing, so matches come from product names.
            w.Combo2->setCurrentText(ProductName);
            const int startRow = w.DBGrid1->currentRow();
            QTest::mouseClick(w.Combo1->lineEdit(), Qt::LeftButton);
            ASSERT_EQ(w.Combo1->count(), 3);
            testing_support::typeOnKeyboard(w.windowHandle(), QString::fromUtf8(c.keys));
            EXPECT_TRUE(w.Combo1->view()->isVisible());
            testing_support::screenshotWithPopup(&w, w.Combo1->view()->window(), "Form7_store-search");
            // "螺" completes to 螺丝, the first value starting with it, which is row 1 after 垫圈; "x"
            // matches none and the keyboard stays in the box.
            QTest::keyClick(w.windowHandle(), Qt::Key_Return);
            EXPECT_EQ(w.Combo1->currentText(), c.boxText);
            if (c.row < 0) {
                EXPECT_EQ(w.DBGrid1->currentRow(), startRow);
                EXPECT_TRUE(w.Combo1->hasFocus());
            } else {
                EXPECT_EQ(w.DBGrid1->currentRow(), c.row);
                EXPECT_EQ(w.DBGrid1->currentColumn(), w.DBGrid1->fieldColumn(ProductName));
                EXPECT_TRUE(w.DBGrid1->hasFocus());
            }
            w.Toolbar1->press("append3");
        });
        ASSERT_TRUE(mainwindow::launch("Salc_Ware", nullptr));
        EXPECT_TRUE(opened);
        // Dropped so the next case registers its own handler.
        modals.off("Form7");
    }
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(ShopSalesTest, TheReturnEntryOpensAReturnSlip) {
    bindShop();
    product("螺丝", 3, 5, 15);
    line("XS00000001", "螺丝", 1, 10);
    mainwindow::setShell(storeShell());
    mainwindow::registerShellWindows(storeShell());
    stockListGives("螺丝");
    int opened = 0;
    // Counts openings: the first comes from the return menu entry, the second from the ordinary
    // sales entry.
    modals.on("Form7", [this, &opened](QDialog& d) {
        auto& w = static_cast<SalesSlip&>(d);
        if (++opened == 2) {
            EXPECT_EQ(w.Label7->text(), SalesTitle);
            w.LoadSalesSlip("XS00000001");
            testing_support::screenshot(&w, "Form7_store");
            w.Toolbar1->press("append3");
            return;
        }
        EXPECT_EQ(w.Label7->text(), ReturnTitle);
        EXPECT_TRUE(w.returnMode());
        // The return slip takes the next free number after XS00000001.
        EXPECT_EQ(w.Text1[2]->text(), "XS00000002");
        w.Text1[1]->setText("乙商店");
        w.Text1[3]->setText("张三");
        w.Toolbar1->press("append2");
        press(w, 0, ProductName);
        prompts.type("3");
        // 3 typed on a return line is stored as -3 and adds to stock: 3 + 3 = 6, worth 30.
        press(w, 0, Quantity);
        testing_support::screenshot(&w, "Form7_store_return");
        w.Toolbar1->press("append3");
    });
    ASSERT_TRUE(mainwindow::launch("Momd_Salc_Return", nullptr));
    EXPECT_EQ(column("SELECT 销售单号||出库类别||数量 FROM 销售出货 ORDER BY rowid"),
              (QStringList{"XS00000001销售出库1.0", "XS00000002销售退回-3.0"}));
    EXPECT_EQ(stock("螺丝"), (Stock{6, 30}));
    ASSERT_TRUE(mainwindow::launch("Salc_Ware", nullptr));
    EXPECT_EQ(opened, 2);
}

TEST_F(ShopSalesTest, SteppingOpeningByNumberAndTheCashTick) {
    bindShop();
    line("XS00000001", "螺丝");
    line("XS00000002", "螺丝");
    db().exec("UPDATE 销售出货 SET 购货单位='现金销售' WHERE 销售单号='XS00000002'");
    SalesSlip w;
    w.show();
    // A new slip opens at the number after the highest, XS00000003.
    EXPECT_EQ(w.Text1[2]->text(), "XS00000003");
    w.Toolbar1->press("Fin_Back");
    EXPECT_EQ(w.Text1[2]->text(), "XS00000002");
    // A buyer of 现金销售 shows the cash box ticked; another buyer leaves it clear.
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_EQ(w.DTPicker1->date(), QDate(2026, 3, 1));
    w.Toolbar1->press("Fin_Back");
    EXPECT_EQ(w.Text1[1]->text(), "乙商店");
    EXPECT_FALSE(w.Check1->isChecked());
    prompts.clear();
    w.Toolbar1->press("Fin_Back");
    EXPECT_EQ(prompts.texts(), QStringList{"这已经是第一张销售单了！"});
    w.Toolbar1->press("Fin_Next");
    w.Toolbar1->press("Fin_Next");
    EXPECT_EQ(w.Text1[2]->text(), "XS00000003");
    EXPECT_EQ(w.Text1[1]->text(), "");
    prompts.clear();
    w.Toolbar1->press("Fin_Next");
    EXPECT_EQ(prompts.texts(), QStringList{"这已经是最后一张销售单了！"});
    EXPECT_EQ(w.Text1[2]->text(), "XS00000003");
    prompts.clear();
    // Queued answers for three 指定 presses: a cancel, a blank, then an existing number.
    prompts.cancel().type(" ").type("XS00000001");
    w.Toolbar1->press("append4");
    w.Toolbar1->press("append4");
    w.Toolbar1->press("append4");
    EXPECT_EQ(prompts.texts(), (QStringList{"请正确输入销售单号：", "没找到指定的销售单！",
                                            "请正确输入销售单号：", "请正确输入销售单号："}));
    EXPECT_EQ(w.Text1[2]->text(), "XS00000001");
    // No press added a row.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 销售出货").toInt(), 2);
}

// 指定, 上张 and 下张 over numbers that cannot be read: no "not found", first or last for a database error;
// the error is told with its number and the slip shown stays.
TEST_F(ShopSalesTest, AStepThatCannotReadTheNumbersIsToldAndTheSlipStays) {
    struct Case {
        const char* caption;
        QStringList asked; // the questions before the error
    };
    const Case cases[] = {{"指定", {"请正确输入销售单号："}}, {"上张", {}}, {"下张", {}}};
    bindShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        db().exec("DELETE FROM 销售出货");
        line("XS00000001", "螺丝", 2.35, 0.7);
        line("XS00000002", "螺丝", 0.1, 0.7);
        SalesSlip w;
        w.show();
        prompts.type("XS00000002");
        w.Toolbar1->press("append4");
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        // The table is dropped after the slip is shown, so the next read fails with NoSuchObject.
        db().exec("DROP TABLE 销售出货");
        prompts.clear();
        // Only 指定 asks for a number before reading.
        if (!c.asked.isEmpty()) prompts.type("XS00000001");
        testing_support::clickFace(testing_support::shownButton(w.Toolbar1, QString::fromUtf8(c.caption)));
        EXPECT_EQ(prompts.texts(), c.asked + QStringList{core::UnknownErrorText(db::NoSuchObject)});
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.Text1[2]->text(), "XS00000002");
        EXPECT_EQ(w.DBGrid1->rowCount(), 1);
        // The table back, empty, for the window's close.
        (void)db::createMissingTables(db(), core::storeSchema(core::session().WorkDate));
        prompts.clear();
        w.close();
        EXPECT_EQ(programEnds, 0);
    }
}

// The number is read, the lines of the slip it names are not: the slip shown stays, number and lines.
TEST_F(ShopSalesTest, AStepThatCannotReadTheLinesIsToldAndTheSlipStays) {
    struct Case {
        const char* caption;
        const char* loaded;
        QStringList asked; // the questions before the error
    };
    // 上张 starts from slip 2 and 下张 from slip 1, so each has a slip to step to.
    const Case cases[] = {{"指定", "XS00000002", {"请正确输入销售单号："}},
                          {"上张", "XS00000002", {}},
                          {"下张", "XS00000001", {}}};
    bindShop();
    line("XS00000001", "螺丝", 2.35, 0.7);
    line("XS00000002", "垫圈", 0.1, 0.7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        SalesSlip w;
        w.show();
        prompts.type(c.loaded);
        w.Toolbar1->press("append4");
        const int name = w.DBGrid1->columnOf(QStringLiteral("产品名称"));
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        const QString product = w.DBGrid1->text(0, name);
        prompts.clear();
        if (!c.asked.isEmpty()) prompts.type("XS00000001");
        {
            // Read access to 产品名称 is refused only for this click; the guard's scope ends it before
            // the checks.
            testing_support::RefusedAccess refused(db(), core::tables::SalesLines,
                                                   testing_support::RefusedAccess::Kind::Read,
                                                   QStringLiteral("产品名称"));
            testing_support::clickFace(
                testing_support::shownButton(w.Toolbar1, QString::fromUtf8(c.caption)));
        }
        EXPECT_EQ(prompts.texts(), c.asked + QStringList{core::UnknownErrorText(db::NotAuthorized)});
        // Neither the number nor the lines shown change to the slip the step named.
        EXPECT_EQ(w.Text1[2]->text(), QString::fromUtf8(c.loaded));
        // The lines read again are still the shown slip's.
        w.ApplySalesGridLayout();
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        EXPECT_EQ(w.DBGrid1->text(0, name), product);
        prompts.clear();
        w.close();
        EXPECT_EQ(programEnds, 0);
    }
}

} // namespace
