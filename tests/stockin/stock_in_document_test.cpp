/*
 * Drives the stock-in document window (StockInDocument) through its grid cell buttons, header
 * boxes, toolbar, menus and print preview, against a company the ProgramFolderTest fixture opens
 * fresh for each test. Each test stores 进货数据 lines with line(), loads a document number, queues
 * answers in prompts and handlers in modals before the action that raises them, then checks the
 * grid, the stored rows, the product stock read by stock() and the modify flag read by flag(). The
 * tests expect the flag at "0" while a window is open and at "1" after a clean close. After a
 * failed close the flag stays "0", and RecoverIfModifyFailed then puts the journal copy back.
 */
#include "accounts/account_windows.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "dialogs/input_source.h"
#include "dialogs/pick_list_dialog.h"
#include "dialogs/text_entry_box.h"
#include "platform/os/settings_file.h"
#include "platform/report/report_preview.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/vb/vb.h"
#include "reports/print_field_chooser.h"
#include "reports/report_recordset.h"
#include "stock/stock_rules.h"
#include "stockin/stock_in_document.h"
#include "tests/support/document_books.h"
#include "tests/support/keyed_input.h"
#include "tests/support/print_to_pdf.h"
#include "tests/support/printed_document.h"
#include "tests/support/printed_whole.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/toolbar_as_shown.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <sys/stat.h>

using namespace stockin;
using stock::StockRow;

namespace {

// Table holding the modify flag. flag() reads it, and the recovery calls pass the same name.
const QString FlagTable = QStringLiteral("修改数据成功否");

class StockInDocumentTest : public testing_support::ProgramFolderTest {
  protected:
    // The print, export and account windows are registered before the company opens. The work date
    // 2024-05-09 is why new document numbers start with 202405, and why the paging test does not
    // list 2024060001.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        reports::registerPrintAndExport();
        accounts::registerAccountWindows();
        // The head office's ledger, as its target table registers it.
        core::registerWindowOpener(QStringLiteral("PayablesLedger"), [](QWidget* o) {
            accounts::OpenLedgerWindow(o, accounts::LedgerKind::Payables);
        });
        openCompany(QStringLiteral("入库公司"), core::CommercialKind);
        core::session().WorkDate = QDate(2024, 5, 9);
        core::handOver().DocTypeName = QStringLiteral("采购入库单");
        // Stock the tests start from. 螺丝 is 10 at 5 (total 50), 螺母 holds nothing, and 垫圈 is 4 at
        // 2.5.
        testing_support::insertProducts(
            db(), {{"螺丝", "M6", "个", 10, 5}, {"螺母", "M6", "个", 0, 0}, {"垫圈", "6mm", "包", 4, 2.5}});
    }
    db::Database& db() { return *core::session().Db; }
    // Stores one line and returns its rowid, which later UPDATEs address. A name of " " makes the
    // blank line the window treats as unfinished. A level1 of " " makes the damaged line that
    // blocks a close.
    qint64 line(const QString& number, const QString& name, const QString& category = "采购入库",
                const QString& level1 = "五金") {
        return testing_support::storeStockInLine(db(), number, name, category, level1);
    }
    StockRow stock(const QString& name) { return testing_support::stockOfProduct(db(), name); }
    QString flag() { return company::ReadModifyFlag(FlagTable); }
    // Presses a grid cell's button. Across these tests, column 7 picks the product, 10 asks the
    // quantity, 11 the price, and 17 and 20 open the text entry dialog.
    void press(StockInDocument& w, int row, int column) { testing_support::pressCellButton(w, row, column); }
};

// Each handed-over document kind sets the printed title, the category box, the cash box and the
// return explanation. An empty kind gives the generic 入库单 title, and an unknown kind falls back to
// the purchase title with no category.
TEST_F(StockInDocumentTest, KindsOpenWithTitleKindAndCashBox) {
    struct Case {
        QString docType, title, category;
        bool cashBox, explanation;
    };
    const std::vector<Case> cases = {
        {"采购入库单", "采购入库单", "采购入库", true, false},
        {"建帐期初数", "建帐期初数", "建帐期初数", false, false},
        {"盘点盈余入库单", "盘点盈余入库单", "盘点盈余入库", false, false},
        {"其他方式入库单", "其他方式入库单", "其他方式入库", false, false},
        {"采购退货单", "采购退货单", "采购退货", true, true},
        {"", "入库单", "", false, false},
        {"随便", "采购入库单", "", false, false},
    };
    // A new window per case. With nothing stored the number is 2024050001, and the flag reads "0"
    // while the window is open and "1" once it closes.
    for (const Case& c : cases) {
        core::handOver().DocTypeName = c.docType;
        StockInDocument w;
        w.show();
        EXPECT_EQ(w.windowTitle(), "入库单");
        EXPECT_EQ(w.Label7->text(), c.title) << c.docType.toStdString();
        EXPECT_EQ(w.Text1[1]->text(), c.category);
        EXPECT_EQ(w.Check1->isVisibleTo(&w), c.cashBox) << c.docType.toStdString();
        EXPECT_EQ(w.Label2->isVisibleTo(&w), c.explanation);
        EXPECT_EQ(w.Text1[3]->text(), "2024050001");
        EXPECT_EQ(flag(), "0");
        w.close();
        EXPECT_EQ(flag(), "1");
    }
    // No case may end the program.
    EXPECT_EQ(programEnds, 0);
}

TEST_F(StockInDocumentTest, PurchaseOfThreeLines) {
    line("2024050001", "螺丝");
    line("2024050001", "螺母");
    line("2024050001", "垫圈");
    line("2024050002", "螺丝");
    StockInDocument w;
    w.show();
    // The spaces around the number are dropped. Only the three lines of 2024050001 load, never the
    // 2024050002 one.
    w.LoadStockInDocument(" 2024050001 ");
    ASSERT_EQ(w.DBGrid1->rowCount(), 3);
    EXPECT_TRUE(w.DBGrid1->isColumnHidden(0));
    EXPECT_TRUE(w.DBGrid1->isColumnHidden(6));
    EXPECT_FALSE(w.DBGrid1->isColumnHidden(7));
    // The derived columns 8, 9, 12 and 13 carry no cell button, so only columns 10 and 11 take
    // typed values.
    for (int column : {8, 9, 12, 13})
        EXPECT_FALSE(w.DBGrid1->hasButton(column)) << column;
    EXPECT_EQ(w.Text1[0]->text(), "甲厂");
    EXPECT_EQ(w.Label7->text(), "采购入库单");

    // Six answers, used in press order: quantity then price for each row. "12abc" books 12, as the
    // 螺母 stock below shows.
    prompts.type("10").type("8").type("12abc").type("3.5").type("6").type("2.5");
    press(w, 0, 10);
    press(w, 0, 11);
    press(w, 1, 10);
    press(w, 1, 11);
    press(w, 2, 10);
    press(w, 2, 11);
    EXPECT_EQ(prompts.unused(), 0u);
    // 螺丝: 10 at 5 (50) plus 10 at 8 (80) gives 20 units at 130/20 = 6.5. 螺母: 12 at 3.5 = 42 from
    // nothing. 垫圈: 4 at 2.5 plus 6 at 2.5 gives 10 units and 25.
    EXPECT_EQ(stock("螺丝"), (StockRow{20, 6.5, 130}));
    EXPECT_EQ(stock("螺母"), (StockRow{12, 3.5, 42}));
    EXPECT_EQ(stock("垫圈"), (StockRow{10, 2.5, 25}));
    EXPECT_EQ(w.DBGrid1->text(1, 12), "42");
    // After a price is booked the cursor stays in the price column.
    EXPECT_EQ(w.DBGrid1->currentColumn(), 11);

    // Command5 sums the line totals: 80 + 42 + 15 = 137.
    w.Command5_Click();
    EXPECT_EQ(w.Text5->text(), "137");
    // Clicking the product cell shows that product's name, stock and minimum stock in the status
    // panels.
    w.DBGrid1->setCurrentRow(0, 7);
    w.DBGrid1_Click();
    EXPECT_EQ(w.Panels[0]->text(), "产品名称：螺丝");
    EXPECT_EQ(w.Panels[3]->text(), "库存量：20");
    EXPECT_EQ(w.Panels[4]->text(), "最低库存量：2");
    testing_support::screenshot(&w, "Form18");
}

TEST_F(StockInDocumentTest, LineButtonRefusalsAndInputCases) {
    // The blank line's rowid is kept so the test can check that no quantity reached it.
    const qint64 blank = line("2024050001", " ");
    line("2024050001", "螺丝");
    line("2024050001", "螺母", "采购入库", " "); // a product under a blank category
    line("2024050001", "螺栓");                  // a product the catalogue has no row for
    StockInDocument w;
    w.show();
    w.LoadStockInDocument("2024050001");
    struct Case {
        int row, column;
        QStringList typed;
        QString message;
    };
    // Row 0 is the blank line, row 1 is 螺丝, row 2 has a blank category and row 3 names a product
    // with no catalogue row. An empty or all-space answer cancels without a word. Besides real
    // overflow, 2e15 is also refused as too large.
    const std::vector<Case> cases = {
        {0, 10, {}, "请先选入“产品名称”项！"},
        {0, 11, {}, "请先输入数量！"},
        {2, 10, {}, "没有正确选“产品名称”，请删除此行后重新选入！"},
        {1, 10, {""}, ""},
        {1, 10, {"   "}, ""},
        {1, 10, {"abc"}, "请正确输入产品数量,不能为零！"},
        {1, 10, {"1e309"}, stock::TooLargeText}, // not a number the books can hold
        {1, 10, {"-1e309"}, stock::TooLargeText},
        {1, 10, {"2e15"}, stock::TooLargeText},
        {3, 10, {"5"}, stock::DamagedProductText},
        {1, 14, {}, "此项内容禁止更改！"},
        {1, 15, {}, "此项内容禁止更改！"},
        {1, 16, {}, "此项内容禁止更改！"},
    };
    for (const Case& c : cases) {
        // Prompts are cleared each time so that only this press's messages count. Only Message
        // entries are collected, so input boxes never appear in the list.
        prompts.clear();
        for (const QString& t : c.typed)
            prompts.type(t);
        press(w, c.row, c.column);
        const QStringList messages = [&] {
            QStringList m;
            for (const auto& s : prompts.shown())
                if (s.kind == ui::ScriptedPrompts::Shown::Message) m << s.text;
            return m;
        }();
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message})
            << c.row << "/" << c.column;
    }
    // Nothing was booked: 螺丝 keeps 10/5/50 and every quantity still sums to 0.
    EXPECT_EQ(stock("螺丝"), (StockRow{10, 5, 50}));
    EXPECT_EQ(db().scalar("SELECT 数量 FROM 进货数据 WHERE rowid=?", {blank}).toDouble(), 0);
    EXPECT_EQ(db().scalar("SELECT sum(数量) FROM 进货数据").toDouble(), 0);
}

// Numbers typed into the line's input boxes with the keys, as a Chinese input method gives them: groups of
// thousands and full-width forms book the number typed; a comma that cannot be a thousands mark is refused
// with the word that the number cannot be read, and nothing is booked.
TEST_F(StockInDocumentTest, NumbersTypedTheWayAnInputMethodGivesThemBookWhole) {
    line("2024050001", "螺丝");
    StockInDocument w;
    w.show();
    w.LoadStockInDocument("2024050001");
    // Keys arrive as real key events in the input box instead of scripted answers.
    testing_support::KeyedInputPrompts keyed;
    const struct {
        int column; // 10 数量, 11 单价
        const char* typed;
        double quantity, price; // the line afterwards
        const char* refused;    // the text the refusal names, or nullptr
    } cases[] = {
        {10, "1,000", 1000, 0, nullptr},      {11, "1,500.50", 1000, 1500.5, nullptr},
        {10, "12．5", 12.5, 1500.5, nullptr}, {10, "１，２００", 1200, 1500.5, nullptr},
        {10, "1,00", 1200, 1500.5, "1,00"},   {11, "３．５", 1200, 3.5, nullptr},
        {11, "12,5", 1200, 3.5, "12,5"},      {10, "１２.５", 12.5, 3.5, nullptr},
        {10, "－0.7", -0.7, 3.5, nullptr},    {10, "２．３５ｋｇ", 2.35, 3.5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        keyed.clear();
        keyed.typeKeys(QString::fromUtf8(c.typed));
        testing_support::clickCellButton(*w.DBGrid1, 0, c.column);
        // Every keyed text must be used by the input box the button opened.
        EXPECT_EQ(keyed.keysLeft(), 0u);
        const QStringList refused =
            c.refused ? QStringList{vb::UnreadableNumberText.arg(QString::fromUtf8(c.refused))}
                      : QStringList{};
        EXPECT_EQ(keyed.texts(), refused);
        // The stored line follows each booking. A refusal leaves both columns as they were.
        EXPECT_NEAR(db().scalar("SELECT 数量 FROM 进货数据").toDouble(), c.quantity, 0.005);
        EXPECT_NEAR(db().scalar("SELECT 单价 FROM 进货数据").toDouble(), c.price, 0.005);
    }
    // Stock is 10 plus only the last quantity, 2.35, giving 12.35. Each booking replaces the
    // line's earlier one and does not add to it.
    EXPECT_NEAR(stock("螺丝").quantity, 12.35, 0.005);
    testing_support::screenshot(&w, "Form18-typed-numbers");
}

TEST_F(StockInDocumentTest, PurchaseReturnStoresNegativeQuantities) {
    // The kind must be handed over before the window is built, because construction reads it (see
    // the kinds test).
    core::handOver().DocTypeName = "采购退货单";
    line("2024050001", "螺丝", "采购退货");
    StockInDocument w;
    w.show();
    w.LoadStockInDocument("2024050001");
    EXPECT_TRUE(w.Label2->isVisibleTo(&w));
    prompts.type("4").type("6");
    press(w, 0, 10);
    press(w, 0, 11);
    // The line is stored as -4 at 6 = -24. Stock goes to 10 - 4 = 6, and the total would be 50 -
    // 24 = 26. The expected 4.33 and 25.98 match 26/6 rounded to two places and then 6 × 4.33.
    EXPECT_EQ(stock("螺丝"), (StockRow{6, 4.33, 25.98}));
    EXPECT_EQ(w.DBGrid1->text(0, 12), "-24");
}

TEST_F(StockInDocumentTest, DeletingALineTakesItBack) {
    line("2024050001", "螺丝");
    StockInDocument w;
    w.show();
    w.LoadStockInDocument("2024050001");
    // In order: quantity 10, price 8, price 6, quantity 15. The line ends as 15 at 6 = 90.
    prompts.type("10").type("8").type("6").type("15");
    press(w, 0, 10);
    press(w, 0, 11);
    press(w, 0, 11);
    press(w, 0, 10);
    EXPECT_EQ(stock("螺丝"), (StockRow{25, 5.5, 137.5}));

    // PrepareLineMenu names the current line's product and model in the delete entry. It returns
    // false when there is no line.
    ASSERT_TRUE(w.PrepareLineMenu());
    EXPECT_EQ(w.Dele_rol->text(), "删除：“螺丝—M6”这一行");
    // A "no" answer keeps the row. Only the "yes" below deletes it.
    prompts.no();
    w.Dele_rol->trigger();
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
    prompts.yes();
    w.Dele_rol->trigger();
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    // The delete takes back 15 at 6: 25 - 15 = 10 units and 137.5 - 90 = 47.5, which prices at
    // 4.75.
    EXPECT_EQ(stock("螺丝"), (StockRow{10, 4.75, 47.5}));
    EXPECT_FALSE(w.PrepareLineMenu()); // no menu on an empty grid
}

// A typed day that February does not have is refused with a word; the lines keep the document's date.
TEST_F(StockInDocumentTest, ADateThatDoesNotExistIsRefusedAndTheLinesKeepTheirs) {
    line("2024050001", "螺丝");
    StockInDocument w;
    w.show();
    w.LoadStockInDocument("2024050001");
    // Setting the date here already writes it to the line (2026-02-10 below), before the prompts
    // are cleared.
    w.DTPicker1->setDate(QDate(2026, 2, 10));
    prompts.clear();
    w.DTPicker1->setFocus();
    w.DTPicker1->setCurrentSection(QDateTimeEdit::DaySection);
    w.DTPicker1->setSelectedSection(QDateTimeEdit::DaySection);
    // Typing 30 into February's day section makes 2026-02-30, which is refused. Both the picker
    // and the line keep the 10th.
    QTest::keyClicks(w.DTPicker1, "30");
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.texts(), QStringList{"日期“2026-02-30”不存在，请重新输入！"});
    EXPECT_EQ(w.DTPicker1->date(), QDate(2026, 2, 10));
    EXPECT_EQ(db().column("SELECT 进货日期 FROM 进货数据"), QStringList{"2026-02-10"});
}

// 进货日期 typed whole twice in a row: the first taken and ended with Tab, which keeps the keyboard in the
// box; the second refused or left with Esc. The box and every line go back to the date last taken.
TEST_F(StockInDocumentTest, ADateTypingRefusedOrLeftGoesBackToTheDateLastTaken) {
    line("2024050001", "螺丝");
    line("2024050001", "螺母");
    // Each retyping starts from a reset 2027-01-01 so that every case sees the same load.
    for (const testing_support::DateRetyping& second : testing_support::DateRetypings) {
        SCOPED_TRACE(second.what);
        db().exec("UPDATE 进货数据 SET 进货日期='2027-01-01'");
        StockInDocument w;
        w.show();
        w.LoadStockInDocument("2024050001");
        ASSERT_EQ(w.DTPicker1->date(), QDate(2027, 1, 1));
        prompts.clear();
        // The first date is ended with Tab and written to both lines before the second typing is
        // tried.
        testing_support::typeWholeDate(w.DTPicker1, "2026-12-16", Qt::Key_Tab);
        EXPECT_EQ(db().column("SELECT 进货日期 FROM 进货数据"), QStringList(2, "2026-12-16"));
        testing_support::typeWholeDate(w.DTPicker1, QString::fromLatin1(second.keys), second.end);
        EXPECT_EQ(w.DTPicker1->date(), QDate(2026, 12, 16));
        EXPECT_EQ(db().column("SELECT 进货日期 FROM 进货数据"), QStringList(2, "2026-12-16"));
        testing_support::screenshot(&w, "Form18-date-taken");
        // Only retypings that carry a refused text expect the no-such-date word.
        EXPECT_EQ(prompts.texts(),
                  second.refused ? QStringList{vb::NoSuchDateText.arg(second.refused)} : QStringList{});
    }
}

// Enter in the pick list of a header box books what the search box holds, read by the field's kind, also
// while the drop-down the typing opened highlights its first entry; an entry of the drop-down is booked
// when the user moved to it. 仓库名称 reads the number field 人事库.基本工资 (entries −3, 0, 7), 经办人员
// the names of 人事库.
TEST_F(StockInDocumentTest, EnterInAHeaderPickListBooksWhatWasTyped) {
    using testing_support::Chinese;
    line("2024050001", "螺丝");
    line("2024050001", "螺母");
    for (const auto& [name, pay] :
         std::vector<std::pair<QString, double>>{{"张三", 7}, {"李四", -3}, {"赵六", 0}})
        db().exec("INSERT INTO 人事库 (姓名, 基本工资) VALUES (?, ?)", {name, pay});
    // Makes 仓库名称's pick list read 人事库.基本工资, so its entries are the numbers -3, 0 and 7.
    dialogs::SaveInputSource(db(), "进货数据", "仓库名称", {"人事库", "基本工资"});
    const int warehouse = 7, person = 2;
    struct Case {
        const char* what;
        int box;
        std::function<void(QWindow*)> keys; // what the user types in the pick list, before Enter
        QString refused;                    // the pick list's word, the list then left with 退出
        QString booked;                     // the box and every line afterwards
    };
    const auto typed = [](const QString& text, Chinese chinese = Chinese::Keys) {
        return [text, chinese](QWindow* w) { testing_support::typeOnKeyboard(w, text, chinese); };
    };
    // An unreadable number is refused and the list is left, so the box keeps 主仓库. "1,000" books
    // 1000. Moving down after typing "1" books 0. A name the list lacks keeps 李四, whether typed by
    // keys or through the input method.
    const Case cases[] = {
        {"a number that cannot be read", warehouse, typed("1,00"), vb::UnreadableNumberText.arg("1,00"),
         "主仓库"},
        {"thousands", warehouse, typed("1,000"), {}, "1000"},
        {"moved to the second entry",
         warehouse,
         [](QWindow* w) {
             testing_support::typeOnKeyboard(w, "1");
             QTest::keyClick(w, Qt::Key_Down);
         },
         {},
         "0"},
        {"a name the list does not hold", person, typed("王五"), {}, "李四"},
        {"the same through the input method", person, typed("王五", Chinese::InputMethod), {}, "李四"},
        {"a name it holds through the input method", person, typed("赵六", Chinese::InputMethod), {}, "赵六"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same warehouse and person in both lines.
        db().exec("UPDATE 进货数据 SET 仓库名称='主仓库', 经办人员='李四'");
        StockInDocument w;
        w.show();
        w.LoadStockInDocument("2024050001");
        prompts.clear();
        prompts.yes(); // 你确定修改此单的…吗？
        modals.on("Form8", [&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            c.keys(d.windowHandle());
            QTest::keyClick(d.windowHandle(), Qt::Key_Return);
            if (!c.refused.isEmpty()) {
                EXPECT_TRUE(d.isVisible()) << "the text stays to be mended";
                testing_support::screenshot(&d, "Form8-unreadable-number");
                // After a refusal the dialog stays open for mending. The test leaves it through
                // its append2 button.
                static_cast<dialogs::PickListDialog&>(d).Toolbar1->press("append2");
            }
        });
        w.Command2[c.box]->click();
        const QString field = c.box == warehouse ? "仓库名称" : "经办人员";
        EXPECT_EQ(prompts.texts().mid(1), c.refused.isEmpty() ? QStringList{} : QStringList{c.refused});
        EXPECT_EQ(w.Text1[c.box]->text(), c.booked);
        // Whatever is booked reaches both lines of the document.
        EXPECT_EQ(db().column("SELECT " + field + " FROM 进货数据"), QStringList(2, c.booked));
        if (c.booked == "1000") testing_support::screenshot(&w, "Form18-picked-number");
        modals.off("Form8");
    }
}

TEST_F(StockInDocumentTest, BrowsingOperatorIsRefusedEveryWrite) {
    line("2024050001", "螺丝");
    // Level "2" is the browsing operator. Every write the tests try below expects the same
    // refusal.
    core::session().OperatorLevel = "2";
    StockInDocument w;
    w.show();
    w.LoadStockInDocument("2024050001");
    const QString refusal = "你的权限不能操作此项功能!";
    press(w, 0, 10);
    press(w, 0, 11);
    press(w, 0, 7);
    press(w, 0, 20);
    w.PickHeaderValue(7);
    w.Command1_Click(4);
    w.Check1->click();
    w.DTPicker1->setDate(QDate(2024, 5, 20));
    w.PrepareLineMenu();
    w.Dele_rol->trigger();
    // Nine identical refusals come from these calls. The box stays unticked, the date returns to
    // the line's 2024-05-03, and the line and stock are unchanged.
    EXPECT_EQ(prompts.texts(), QStringList(9, refusal));
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_EQ(w.DTPicker1->date(), QDate(2024, 5, 3));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 进货数据 WHERE 进货日期='2024-05-03' AND 数量=0 "
                          "AND 供货单位='甲厂'")
                  .toInt(),
              1);
    EXPECT_EQ(stock("螺丝"), (StockRow{10, 5, 50}));
}

TEST_F(StockInDocumentTest, TheFindFrameGoesToTheFirstLineOfTheValue) {
    line("2024050001", "螺丝");
    line("2024050001", "螺母");
    line("2024050002", "螺丝");
    StockInDocument w;
    w.show();
    w.LoadStockInDocument("2024050001");
    // The find frame: by 产品名称.
    w.Combo2->setCurrentText("产品名称");
    // Taking focus fills Combo1 with this document's values of the chosen column. That is two
    // names, and 2024050002's 螺丝 is not counted again.
    w.Combo1_GotFocus();
    EXPECT_EQ(w.Combo1->count(), 2);
    w.Combo1->setEditText("螺母");
    // The search lands on the first row holding the value, in the product column.
    w.Command3_Click();
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);
    EXPECT_EQ(w.DBGrid1->currentColumn(), 7);
}

TEST_F(StockInDocumentTest, PickedProductReplacesTheLine) {
    line("2024050001", "螺丝");
    StockInDocument w;
    w.show();
    w.LoadStockInDocument("2024050001");
    prompts.type("10").type("8");
    press(w, 0, 10);
    press(w, 0, 11);
    // Does what the catalogue does when it picks 垫圈 for the line.
    core::registerLinePicker("ProductCatalogue", [this](QWidget*, core::DocumentLineTarget& target) {
        const auto row = target.currentLineRowId();
        ASSERT_TRUE(row);
        db::Transaction t(db());
        target.takeBackLine(db(), *row);
        db().exec("UPDATE 进货数据 SET (一级类型,产品名称,规格型号,单位,数量,单价,总价) = "
                  "('五金','垫圈','6mm','包',0,0,0) WHERE rowid=?",
                  {*row});
        t.commit();
        target.lineWritten(*row);
    });
    prompts.clear();
    // Answered "no", the picker never runs and 螺丝 stays 20/6.5/130.
    prompts.no();
    press(w, 0, 7);
    EXPECT_EQ(stock("螺丝"), (StockRow{20, 6.5, 130}));
    prompts.yes();
    press(w, 0, 7);
    // Replaced with a no-op that captures nothing, since the first picker holds this fixture.
    core::registerLinePicker("ProductCatalogue", [](QWidget*, core::DocumentLineTarget&) {});
    EXPECT_EQ(prompts.texts(), (QStringList{"你要修改当前的数据吗？", "你要修改当前的数据吗？"}));
    // Taking back 10 at 8 (80) from 20 units and 130 leaves 10 units and 50, priced 5.
    EXPECT_EQ(stock("螺丝"), (StockRow{10, 5, 50}));
    EXPECT_EQ(w.DBGrid1->text(0, 7), "垫圈");
    EXPECT_EQ(w.DBGrid1->text(0, 10), "0");
    EXPECT_EQ(flag(), "0");
}

TEST_F(StockInDocumentTest, CloseDeletesBlankLinesOrStopsOnDamage) {
    line("2024050001", "螺丝");
    // A blank line in another month's document, which the first close is expected to delete.
    line("2024040001", " ");
    {
        StockInDocument w;
        w.show();
        w.close();
    }
    // The close removed the blank line and left the 螺丝 line.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 进货数据").toInt(), 1);
    EXPECT_EQ(flag(), "1");

    StockInDocument w;
    // The journal copy is taken when the window shows, so it holds only the one line.
    w.show(); // the journal copy holds one line
    // A damaged line added after the copy. On close it ends the program with the failure word and
    // leaves the flag at "0".
    line("2024050001", "螺母", "采购入库", " ");
    w.close();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(prompts.last(), "此次对“入库单”的操作失败！系统将自动，请重新登陆后再操作！");
    EXPECT_EQ(flag(), "0");
    // Recovery restores the copy, so one line remains and the flag returns to "1".
    EXPECT_TRUE(company::RecoverIfModifyFailed(FlagTable, "总店_修改数据前备份"));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 进货数据").toInt(), 1);
    EXPECT_EQ(flag(), "1");
}

} // namespace

namespace {

TEST_F(StockInDocumentTest, AnOpeningAfterACloseThatChangedNothingKeepsTheJournalCopy) {
    line("2024050001", "螺丝");
    const QString copy = company::JournalFolder() + "/" + company::companyDatabaseName();
    // A copy taken again is a new file: its status changed at another moment.
    auto copyId = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(copy).constData(), &st) == 0
                   ? qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec
                   : 0;
    };
    {
        StockInDocument w;
        w.show();
        w.close();
    }
    const auto first = copyId();
    ASSERT_NE(first, 0);
    {
        StockInDocument w;
        w.show();
        // Only the flag changed since the first copy, so this opening keeps the old file.
        EXPECT_EQ(copyId(), first) << "only the flag changed since the copy";
        EXPECT_EQ(flag(), "0");
        w.LoadStockInDocument("2024050001");
        prompts.type("4.7");
        press(w, 0, 10);
        // 10 plus the typed 4.7 gives 14.7.
        EXPECT_DOUBLE_EQ(stock("螺丝").quantity, 14.7);
        // The program ends here with the flag at "0": the next start puts the kept copy back.
    }
    EXPECT_EQ(flag(), "0");
    // With the flag still "0", recovery brings back the copy: 10/5/50 and a line quantity of 0.
    ASSERT_TRUE(company::RecoverIfModifyFailed(FlagTable, "总店_修改数据前备份"));
    EXPECT_EQ(stock("螺丝"), (StockRow{10, 5, 50}));
    EXPECT_EQ(db().scalar("SELECT 数量 FROM 进货数据").toDouble(), 0.0);
    EXPECT_EQ(flag(), "1");

    // Books changed since the copy: the next opening copies again.
    db().exec("UPDATE 产品明细 SET 最低库存量 = 3");
    StockInDocument w;
    w.show();
    EXPECT_NE(copyId(), first);
    EXPECT_EQ(db::Database::open(copy, os::databasePassword())
                  ->scalar("SELECT 最低库存量 FROM 产品明细 WHERE 产品名称='螺丝'")
                  .toDouble(),
              3.0);
}

TEST_F(StockInDocumentTest, LoadingADocument) {
    line("2024050001", "螺丝");
    // The first document's supplier is 现金购入, so loading it ticks and shows the cash box.
    db().exec("UPDATE 进货数据 SET 供货单位='现金购入'");
    line("2024050002", "螺丝", "建帐期初数");
    StockInDocument w;
    w.show();
    struct Case {
        QString number, message, title;
        bool cashTicked, cashShown;
    };
    // All cases share one window. A refused or empty number leaves the title and box as the last
    // good load left them. A nine-digit number is refused for its length.
    const std::vector<Case> cases = {
        {" 2024050001", "", "采购入库单", true, true},
        {"2024050002", "", "建帐期初数", false, false},
        {"202405001", "请正确输入进货单号!十位长度", "建帐期初数", false, false},
        {"", "", "建帐期初数", false, false},
        {"2024050009", "还没有该进货单号！或该单号的内容已被删除！", "建帐期初数", false, false},
    };
    for (const Case& c : cases) {
        prompts.clear();
        w.LoadStockInDocument(c.number);
        EXPECT_EQ(prompts.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message})
            << c.number.toStdString();
        EXPECT_EQ(w.Label7->text(), c.title);
        EXPECT_EQ(w.Check1->isChecked(), c.cashTicked) << c.number.toStdString();
        EXPECT_EQ(w.Check1->isVisibleTo(&w), c.cashShown);
    }
    // Re-reading after the unknown number shows that nothing loaded: the grid is empty and the
    // header keeps the last number shown.
    w.ApplyStockInGridLayout();                  // re-read
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);         // the number without lines leaves an empty grid
    EXPECT_EQ(w.Text1[3]->text(), "2024050002"); // and the header shown before
    // Loading wrote nothing back.
    EXPECT_EQ(db().column("SELECT 供货单位 FROM 进货数据 ORDER BY rowid"), (QStringList{"现金购入", "甲厂"}));
}

} // namespace

namespace {

TEST_F(StockInDocumentTest, TextEntryOfHeaderAndLine) {
    line("2024050001", "螺丝");
    line("2024050002", "螺丝");
    StockInDocument w;
    w.show();
    w.LoadStockInDocument("2024050001");
    QString typed;
    // The text dialog's handler puts in the case's text and presses append1, which the tests
    // expect to take it.
    modals.on("Form13", [&](QDialog& d) {
        d.findChild<QPlainTextEdit*>()->setPlainText(typed);
        d.findChild<ui::KeyedToolBar*>("Toolbar1")->press("append1");
    });
    struct Case {
        std::function<void()> act;
        QString typed, sql;
        QStringList values;
    };
    // Header edits (Command1_Click(4)) write 发票号码 to this document's lines only, so the 2024050002
    // line keeps " ". Empty or all-space text is stored as " ".
    const std::vector<Case> cases = {
        {[&] { w.Command1_Click(4); }, "F-77", "SELECT 发票号码 FROM 进货数据 ORDER BY rowid", {"F-77", " "}},
        {[&] { w.Command1_Click(4); }, "", "SELECT 发票号码 FROM 进货数据 ORDER BY rowid", {" ", " "}},
        {[&] { press(w, 0, 20); },
         "到货破损两件",
         "SELECT 备注 FROM 进货数据 ORDER BY rowid",
         {"到货破损两件", " "}},
        {[&] { press(w, 0, 17); }, "  ", "SELECT 存放地点 FROM 进货数据 ORDER BY rowid", {" ", " "}},
        // More than a Text field holds is refused in the box; a memo takes it.
        {[&] { w.Command1_Click(4); },
         QString(256, u'F'),
         "SELECT 发票号码 FROM 进货数据 ORDER BY rowid",
         {" ", " "}},
        {[&] { press(w, 0, 20); },
         QString(300, u'y'),
         "SELECT 备注 FROM 进货数据 ORDER BY rowid",
         {QString(300, u'y'), " "}},
        {[&] { press(w, 0, 17); },
         QString(256, u'x'),
         "SELECT 存放地点 FROM 进货数据 ORDER BY rowid",
         {" ", " "}},
    };
    for (const Case& c : cases) {
        typed = c.typed;
        c.act();
        EXPECT_EQ(db().column(c.sql), c.values) << c.typed.toStdString();
    }
    // Two refusals, one for each over-long Text field.
    EXPECT_EQ(prompts.texts(), QStringList(2, dialogs::TooLongText.arg(256).arg(255)));
    // Seven actions, seven openings of the text dialog.
    EXPECT_EQ(modals.opened(), QStringList(7, "Form13"));
    EXPECT_EQ(w.DBGrid1->currentColumn(), 17);
}

} // namespace

// ---- the toolbar and the account links ----

namespace {

TEST_F(StockInDocumentTest, AddChecksTheKindsRequiredBoxesFirstTheWarehouse) {
    struct Case {
        QString kind, supplier, person, warehouse, message;
        int blinkBox; // -1: the line is added
    };
    // A kind is checked before anything else, and a padded " 采购入库 " still counts as one. 供货单位 is
    // needed for 采购入库, 退料入库 and 采购退货, where " " counts as missing. The warehouse is checked before
    // the person. blinkBox is the Text1 index that should blink.
    const std::vector<Case> cases = {
        {"采购入库", "", "李四", "主仓库", "请正确输入：“供货单位”！", 0},
        {"采购入库", "现金购入", "李四", "主仓库", "", -1},
        {"退料入库", " ", "李四", "主仓库", "请正确输入：“供货单位”！", 0},
        {"采购退货", "", "李四", "主仓库", "请正确输入：“供货单位”！", 0},
        {"建帐期初数", "", "李四", "主仓库", "", -1},
        {"盘点盈余入库", "", "", "主仓库", "请正确输入：“经办人员”！", 2},
        {"半成品入库", "", "李四", "主仓库", "", -1},
        {"其他方式入库", "", "", "", "请正确输入“仓库名称”！", 7},
        {" 采购入库 ", "甲厂", "", "主仓库", "请正确输入：“经办人员”！", 2},
        {"随便", "甲厂", "李四", "主仓库", "请正确输入：“入库类别”！", 1},
        {"", "甲厂", "李四", "主仓库", "请正确输入：“入库类别”！", 1},
    };
    StockInDocument w;
    w.show();
    for (const Case& c : cases) {
        const std::string at = (c.kind + "/" + c.message).toStdString();
        db().exec("DELETE FROM 进货数据");
        prompts.clear();
        // Stops the blink and clears its target so that each case shows only its own.
        w.Timer1->stop();
        w.BlinkBox = nullptr;
        w.Text1[0]->setText(c.supplier);
        w.Text1[1]->setText(c.kind);
        w.Text1[2]->setText(c.person);
        w.Text1[7]->setText(c.warehouse);
        w.Toolbar1->press("append2");
        EXPECT_EQ(prompts.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << at;
        // One line is added exactly when no box is refused.
        EXPECT_EQ(db().scalar("SELECT count(*) FROM 进货数据").toInt(), c.blinkBox < 0 ? 1 : 0) << at;
        EXPECT_EQ(w.BlinkBox, c.blinkBox < 0 ? nullptr : w.Text1[c.blinkBox]) << at;
        EXPECT_EQ(w.Timer1->isActive(), c.blinkBox >= 0) << at;
        if (c.blinkBox < 0) {
            // An empty supplier is stored as " ".
            EXPECT_EQ(db().scalar("SELECT 供货单位 FROM 进货数据").toString(),
                      c.supplier.isEmpty() ? " " : c.supplier)
                << at;
        }
    }
}

TEST_F(StockInDocumentTest, AddedLineCopiesTheHeaderAndTheDateAndWaitsForItsProduct) {
    line("2024040001", "螺丝");
    StockInDocument w;
    w.show();
    // Box 3 is the number and is left alone. Empty boxes are stored as " ", and 存放地点 keeps its
    // padding.
    const QStringList header{"乙厂", "采购入库", "王五", "", "", " 二号架 ", "", "主仓库"};
    for (int i : {0, 1, 2, 4, 5, 6, 7})
        w.Text1[i]->setText(header[i]);
    w.DTPicker1->setDate(QDate(2024, 5, 7));
    w.Toolbar1->press("append2");
    EXPECT_EQ(prompts.texts(), QStringList{});
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    EXPECT_EQ(w.DBGrid1->currentColumn(), 7);
    const auto row =
        db().rows("SELECT 一级类型,二级类型,三级类型,四级类型,五级类型,进货单号,供货单位,产品名称,"
                  "规格型号,单位,数量,单价,总价,进货日期,仓库名称,经办人员,入库类别,存放地点,"
                  "发票号码,特殊说明,备注 FROM 进货数据 WHERE 进货单号='2024050001'");
    ASSERT_EQ(row.size(), 1u);
    // The 2024040001 line is another month, so the new number is 2024050001. Quantity, price and
    // total start at 0, and the date is the picker's.
    const db::Row expected{" ",      " ",    " ",        " ",        " ", "2024050001", "乙厂",
                           " ",      " ",    " ",        0.0,        0.0, 0.0,          "2024-05-07",
                           "主仓库", "王五", "采购入库", " 二号架 ", " ", " ",          " "};
    for (int c = 0; c < static_cast<int>(expected.size()); ++c) {
        if (c >= 10 && c <= 12)
            EXPECT_EQ(row[0][c].toDouble(), 0.0) << c;
        else if (c == 13)
            EXPECT_EQ(row[0][c].toDate(), QDate(2024, 5, 7));
        else
            EXPECT_EQ(row[0][c].toString(), expected[c].toString()) << c;
    }

    // The line waits for its product: a second 增加 adds nothing and points at it.
    w.Toolbar1->press("append2");
    EXPECT_EQ(prompts.texts(), QStringList{"请正确选入“产品名称”"});
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 进货数据").toInt(), 2);
    EXPECT_EQ(w.DBGrid1->currentRow(), 0);
    EXPECT_EQ(w.DBGrid1->currentColumn(), 7);
}

TEST_F(StockInDocumentTest, BrowsingOperatorCannotSaveOrAdd) {
    core::session().OperatorLevel = "2";
    StockInDocument w;
    w.show();
    w.Text1[0]->setText("甲厂");
    w.Text1[2]->setText("李四");
    w.Text1[7]->setText("主仓库");
    w.Toolbar1->press("append1");
    w.Toolbar1->press("append2");
    EXPECT_EQ(prompts.texts(), QStringList(2, "你的权限不能操作此项功能!"));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 进货数据").toInt(), 0);
}

TEST_F(StockInDocumentTest, PreviousAndNextStepThroughTheListAndStartANewDocumentPastTheLast) {
    for (const char* n : {"2024050001", "2024050002", "2024050003"})
        line(QString::fromUtf8(n), "螺丝");
    line("2024060001", "螺丝"); // after the working month: not listed
    StockInDocument w;
    w.show();
    // A new window opens one past the month's highest stored number.
    EXPECT_EQ(w.Text1[3]->text(), "2024050004");
    auto step = [&](const char* key) {
        prompts.clear();
        w.Toolbar1->press(QString::fromUtf8(key));
        return w.Text1[3]->text();
    };
    EXPECT_EQ(step("Dang_UP"), "2024050003");
    EXPECT_EQ(step("Dang_UP"), "2024050002");
    EXPECT_EQ(step("Dang_UP"), "2024050001");
    EXPECT_EQ(prompts.texts(), QStringList{});
    // At the first document the number stays and a word says so. The grid still shows that
    // document's one line.
    EXPECT_EQ(step("Dang_UP"), "2024050001");
    EXPECT_EQ(prompts.texts(), QStringList{"这已是第一张进货单了！"});
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
    EXPECT_EQ(step("Dang_NEXT"), "2024050002");
    EXPECT_EQ(step("Dang_NEXT"), "2024050003");

    // Past the last: a new document with the next number and a new journal copy.
    const QString copy = company::JournalFolder() + "/" + company::companyDatabaseName();
    // The copy is removed and the flag set so that the new document's fresh copy and flag "0" can
    // be seen.
    QFile::remove(copy);
    ASSERT_TRUE(company::SetModifyFlag("1"));
    EXPECT_EQ(step("Dang_NEXT"), "2024050004");
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    EXPECT_EQ(w.Text1[1]->text(), "采购入库");
    EXPECT_EQ(w.Text1[2]->text(), "");
    EXPECT_EQ(w.Label7->text(), "采购入库单");
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(flag(), "0");

    // The new document gets a line; 上张 goes to the greatest stored number below it, 下张 back to it.
    w.Text1[0]->setText("甲厂");
    w.Text1[2]->setText("李四");
    w.Text1[7]->setText("主仓库");
    w.Toolbar1->press("append2");
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    EXPECT_EQ(step("Dang_UP"), "2024050003");
    EXPECT_EQ(step("Dang_NEXT"), "2024050004");
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
    EXPECT_EQ(step("Dang_NEXT"), "2024050005");
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
}

TEST_F(StockInDocumentTest, PagingWithoutStoredDocumentsAndAtTheMonthsLimit) {
    StockInDocument w;
    w.show();
    // With nothing stored, paging either way stays on 2024050001 without a word.
    w.Toolbar1->press("Dang_UP");
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_EQ(w.Text1[3]->text(), "2024050001");
    w.Toolbar1->press("Dang_NEXT");
    EXPECT_EQ(w.Text1[3]->text(), "2024050001");
    EXPECT_EQ(w.Label7->text(), "采购入库单");

    // At 9999 the next number would pass the month's limit. An error word is shown and the number
    // stays.
    w.Text1[3]->setText("2024059999");
    w.Toolbar1->press("Dang_NEXT");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last(), "本月已填制了9999张入库单,已达到最大限制,不能再填制！");
    EXPECT_EQ(prompts.shown().front().icon, prompts::Icon::Error);
    EXPECT_EQ(w.Text1[3]->text(), "2024059999");
}

TEST_F(StockInDocumentTest, KeysMatchExactlyAndExitRunsTheCloseCleanUp) {
    line("2024050001", " ");
    StockInDocument w;
    w.show();
    // 往来 has no key, so clicking it runs only the common closing step: focus goes to the grid and
    // no dialog opens.
    QToolButton* accounts = testing_support::shownButton(w.Toolbar1, "往来");
    ASSERT_TRUE(accounts);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Combo2->setFocus();
    testing_support::clickFace(accounts); // a button without a key: the common closing only
    EXPECT_TRUE(w.DBGrid1->hasFocus());
    EXPECT_TRUE(modals.opened().isEmpty());
    // Keys match exactly: "Append3" does nothing, while "append3" closes the window.
    w.Toolbar1_ButtonClick("Append3");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(prompts.texts(), QStringList{});
    w.Toolbar1->press("append3");
    EXPECT_FALSE(w.isVisible());
    // The exit deletes the blank line, sets the flag to "1" and resets the customer filter.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 进货数据").toInt(), 0);
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(core::handOver().CustomerFilter, "全部单位");
    EXPECT_EQ(programEnds, 0);
}

TEST_F(StockInDocumentTest, ExportHandsOverOnlyThisDocumentsLinesToThePrintFieldChooser) {
    line("2024050001", "螺丝");
    line("2024050001", "螺母");
    line("2024050002", "垫圈");
    StockInDocument w;
    w.show();
    // The number answered for append4 selects the document to export.
    prompts.type("2024050001");
    w.Toolbar1->press("append4");
    QString table;
    db::BoundSql lines;
    modals.on("Form32", [&](QDialog&) {
        table = core::handOver().PrintTable;
        lines = core::handOver().PrintSql;
    });
    w.Toolbar1->press("ToExcel");
    EXPECT_EQ(modals.opened(), QStringList{"Form32"});
    EXPECT_EQ(table, "进货数据");
    // The handed-over SQL is read with its SELECT * narrowed to names. It yields this document's
    // two lines, not 垫圈.
    EXPECT_EQ(db().column(lines.sql.replace("SELECT *", "SELECT 产品名称"), lines.params),
              (QStringList{"螺丝", "螺母"}));
}

TEST_F(StockInDocumentTest, AccountLinksOpenThePayablesLedgerForTheSupplierAndTheCashJournal) {
    StockInDocument w;
    w.show();
    w.Text1[0]->setText("  甲厂 ");
    QString party, caption;
    modals.on("Form2", [&](QDialog& d) {
        // Reads the party box of the account dialog, or "?" if it has none.
        party = d.findChild<QLineEdit*>("Text1_0") ? d.findChild<QLineEdit*>("Text1_0")->text() : "?";
        caption = d.windowTitle();
    });
    w.WL_add->trigger();
    // The supplier is trimmed before it is handed to the ledger.
    EXPECT_EQ(party, "甲厂");
    EXPECT_EQ(caption, "增加：应付帐款");
    w.Text1[0]->setText("乙厂 ");
    w.WL_ZH->trigger();
    EXPECT_EQ(party, "乙厂");
    EXPECT_EQ(caption, "支付：应付帐款");
    w.Text1[0]->setText("");
    w.WL_add->trigger();
    // An empty supplier hands over an empty party, not the one used before.
    EXPECT_EQ(party, "") << "no earlier partner";
    w.Toolbar2->press("OK");
    // Toolbar2's OK opens the cash journal (Form39) after the three ledger openings.
    EXPECT_EQ(modals.opened(), (QStringList{"Form2", "Form2", "Form2", "Form39"}));
    EXPECT_EQ(w.WL->actions().size(), 3);
}

} // namespace

// ---- printing ----

namespace {

// Joins the texts of whichever page-number labels a page holds. A missing label adds nothing.
QString pageNumber(const report::Page& p) {
    QString out;
    for (const char* n : {"Label2", "Label3", "Label5", "Label6", "Label7"})
        out += p.find(QString::fromUtf8(n)) ? p.find(QString::fromUtf8(n))->text : QString();
    return out;
}

// Counts items of one name over all pages.
int countOnPages(const report::Layout& l, const QString& name) {
    int n = 0;
    for (const report::Page& p : l.pages)
        n += p.count(name);
    return n;
}

TEST_F(StockInDocumentTest, PrintShowsOnlyThisDocumentWithItsSettingsSumsAndPageNumbers) {
    // 45 lines alternating 螺母 and 螺丝, with quantities 1 to 45 at price 2.
    for (int i = 0; i < 45; ++i)
        db().exec("UPDATE 进货数据 SET 数量=?, 单价=2, 总价=? WHERE rowid=?",
                  {i + 1, 2 * (i + 1), line("2024050001", i % 2 ? "螺丝" : "螺母")});
    line("2024050002", "垫圈");
    // Another document with large figures. If it leaked into the print, the sums would show it.
    db().exec("UPDATE 进货数据 SET 数量=1000, 总价=1000 WHERE 进货单号='2024050002'");
    report::Layout pages;
    bool rsOpen = true;
    bool keepPdf = true;
    modals.on("DataReport1", [&](QDialog& d) {
        auto& preview = static_cast<report::ReportPreview&>(d);
        pages = preview.pages();
        // Records whether the report recordset is still open when the preview shows.
        rsOpen = reports::ReportRs().isOpen();
        EXPECT_EQ(d.windowTitle(), "打印预览");
        if (keepPdf) testing_support::keepPreviewPdf(preview, "DataReport1.pdf");
    });
    StockInDocument w;
    w.show();
    prompts.type("2024050001");
    w.Toolbar1->press("append4");
    ASSERT_TRUE(w.Toolbar1->button("append5")->isEnabled());
    w.Toolbar1->press("append5");
    EXPECT_FALSE(rsOpen) << "closed before the preview shows";
    ASSERT_EQ(pages.pages.size(), 2u);
    EXPECT_EQ(countOnPages(pages, "Text1"), 45) << "this document's lines only";
    const report::Page& first = pages.pages.front();
    const report::Page& last = pages.pages.back();
    EXPECT_EQ(pageNumber(first), "第：1页 共：2页");
    EXPECT_EQ(pageNumber(last), "第：2页 共：2页");
    EXPECT_EQ(first.find("Label4")->text, "入库单");
    EXPECT_EQ(last.find("Label4")->text, "入库单") << "the page header on every page";
    EXPECT_EQ(first.find("Label17")->text, "甲厂");
    EXPECT_EQ(first.find("Label18")->text, "2024050001");
    EXPECT_EQ(first.find("Label19")->text, "2024年05月03日");
    EXPECT_EQ(first.find("Label20")->text, "李四");
    EXPECT_EQ(first.find("Label4")->font.family, "宋体");
    EXPECT_EQ(first.count("Function1"), 0);
    ASSERT_NE(last.find("Function1"), nullptr);
    // 1 + … + 45 = 45 × 46 / 2 = 1035, and the totals at price 2 give 2070. The sums print on the
    // last page only.
    EXPECT_EQ(last.find("Function1")->text, "1035"); // 1 + ... + 45
    EXPECT_EQ(last.find("Function2")->text, "2070");
    EXPECT_EQ(last.find("Label24")->text, "入库公司");
    EXPECT_EQ(last.find("Label23")->text, "【Numora】进销存软件");

    // 入库单号 switched off: its caption and value go, nothing else; a title of one's own.
    keepPdf = false;
    // The tests write switches to the last settings row and the title text to the first row.
    db().exec("UPDATE 入库报表设置 SET 入库单号=0 WHERE rowid=(SELECT MAX(rowid) FROM 入库报表设置)");
    db().exec(
        "UPDATE 入库报表设置 SET 报表头='采购入库单' WHERE rowid=(SELECT MIN(rowid) FROM 入库报表设置)");
    w.Toolbar1->press("append5");
    const report::Page& again = pages.pages.front();
    // Only the number's caption and value disappear. The other header labels stay.
    EXPECT_EQ(again.find("Label8"), nullptr);
    EXPECT_EQ(again.find("Label18"), nullptr);
    for (const char* n : {"Label9", "Label17", "Label10", "Label19", "Label11", "Label20", "Label4"})
        EXPECT_NE(again.find(QString::fromUtf8(n)), nullptr) << n;
    EXPECT_EQ(again.find("Label4")->text, "采购入库单");

    // The title switched off with the text "0" hides it whatever its text.
    db().exec("UPDATE 入库报表设置 SET 报表头='0' WHERE rowid=(SELECT MAX(rowid) FROM 入库报表设置)");
    w.Toolbar1->press("append5");
    EXPECT_EQ(pages.pages.front().find("Label4"), nullptr);
    EXPECT_EQ(modals.opened(), QStringList(3, "DataReport1"));
}

// Names as long as the window and the workbook hold them print whole on the form: the supplier's wraps in
// the header, the product's, the model's and the remark wrap in their line, which grows; nothing is cut
// and nothing runs into another text.
TEST_F(StockInDocumentTest, NamesOfTwoHundredCharactersPrintWholeOnTheForm) {
    auto repeated = [](const QString& part, int size) {
        QString s;
        while (s.size() < size)
            s += part;
        return s.left(size);
    };
    // 199 repeated characters plus a last marker, so a cut at the end would show.
    const QString product = repeated(QStringLiteral("不锈钢内六角圆柱头螺钉"), 199) + QStringLiteral("末");
    const QString supplier =
        repeated(QStringLiteral("上海浦东华联五金机电设备有限公司"), 199) + QStringLiteral("尾");
    const QString model = QStringLiteral("M6×20 A2-70 DIN912 ISO4762 GB/T70.1");
    const QString remark = repeated(QStringLiteral("月底前付清余款，到货后验收合格再付。"), 80);
    const qint64 first = line("2024050001", "螺丝");
    db().exec("UPDATE 进货数据 SET 产品名称=?, 规格型号=?, 备注=?, 数量=1234.5, 单价=0.7, 总价=864.15 WHERE "
              "rowid=?",
              {product, model, remark, first});
    // The second line makes the quantity sum 1234.5 + 2.35 = 1236.85.
    db().exec("UPDATE 进货数据 SET 数量=2.35, 单价=4, 总价=9.4 WHERE rowid=?", {line("2024050001", "垫圈")});
    db().exec("UPDATE 进货数据 SET 供货单位=?, 经办人员='欧阳晓明' WHERE 进货单号='2024050001'", {supplier});
    report::Layout pages;
    modals.on("DataReport1", [&](QDialog& d) {
        auto& preview = static_cast<report::ReportPreview&>(d);
        pages = preview.pages();
        testing_support::keepPreviewPdf(preview, "DataReport1_long_names.pdf");
    });
    StockInDocument w;
    w.show();
    prompts.type("2024050001");
    w.Toolbar1->press("append4");
    ASSERT_EQ(w.Text1[0]->text(), supplier) << "the window holds it whole";
    w.Toolbar1->press("append5");
    ASSERT_EQ(pages.pages.size(), 1u);
    // No printed text may be cut.
    EXPECT_EQ(testing_support::cutTexts(pages), QStringList());
    const report::Page& p = pages.pages.front();
    EXPECT_EQ(p.find("Label17")->text, supplier);
    EXPECT_GT(p.find("Label17")->printedLines().size(), 1);
    QStringList names, models, remarks;
    for (const report::Item& i : p.items) {
        if (i.name == "Text1") names << i.text;
        if (i.name == "Text2") models << i.text;
        if (i.name == "Text6") remarks << i.text;
    }
    EXPECT_EQ(names, (QStringList{product, "垫圈"}));
    EXPECT_EQ(models, (QStringList{model, "6mm"}));
    EXPECT_EQ(remarks.value(0), remark);
    EXPECT_EQ(p.find("Function1")->text, "1236.85");
    EXPECT_EQ(p.find("Label20")->text, "欧阳晓明");
    // The page line and the short values keep to one line each.
    for (const char* name : {"Label2", "Label3", "Label5", "Label6", "Label7", "Label18", "Label19",
                             "Label20", "Label23", "Function1", "Function2"})
        EXPECT_EQ(p.find(name)->printedLines().size(), 1) << name;
}

// The widest figures the window takes (five places, fifteen digits and the sign; a total past 1e15
// written with its exponent), the document number, the date and the page numbers print whole, each on one
// line of the printed file; the texts beside them give up their room and wrap.
TEST_F(StockInDocumentTest, FiguresDatesAndTheNumberPrintWholeAtTheWidestTheWindowTakes) {
    // Five decimal places are what allow the widest figures to be typed.
    core::session().DecimalPattern = "0.00000";
    for (const char* name : {"螺丝", "螺母", "垫圈"})
        line("2024050001", name);
    const QString remark = QStringLiteral("月底前付清余款，到货后验收合格再付。");
    db().exec("UPDATE 进货数据 SET 备注=?", {remark});
    StockInDocument w;
    w.show();
    w.LoadStockInDocument("2024050001");
    ASSERT_EQ(w.DBGrid1->rowCount(), 3);
    // Row 0 is -9999999999.99999 at 9999999999.99999, a total shown as -9.99999999999998e+19. Row
    // 1 is 0.7 at 12345678.9 = 8641975.23. Row 2 is 2.35 at 0.1.
    prompts.type("-9999999999.99999").type("9999999999.99999");
    prompts.type("0.7").type("12345678.9").type("2.35").type("0.1");
    for (int row = 0; row < 3; ++row) {
        press(w, row, 10);
        press(w, row, 11);
    }
    EXPECT_EQ(prompts.unused(), 0u);
    const auto booked = db().rows("SELECT 数量, 单价 FROM 进货数据 ORDER BY rowid");
    ASSERT_EQ(booked.size(), 3u);
    EXPECT_EQ(booked[0].value(0).toDouble(), -9999999999.99999) << "the window takes the widest figures";
    EXPECT_EQ(booked[0].value(1).toDouble(), 9999999999.99999);
    EXPECT_EQ(booked[1].value(1).toDouble(), 12345678.9);

    const QString pdf = programFolder() + "/入库单.pdf";
    report::Layout pages;
    modals.on("DataReport1", [&](QDialog& d) {
        auto& preview = static_cast<report::ReportPreview&>(d);
        pages = preview.pages();
        testing_support::keepPreviewPdf(preview, "DataReport1_widest_figures.pdf");
        // The same preview also goes to a PDF file, in which each figure must print whole.
        EXPECT_EQ(testing_support::printToPdfFile(preview, pdf), QStringList());
    });
    w.Toolbar1->press("append5");
    testing_support::expectFiguresPrintedWhole(pages, pdf,
                                               {"-9999999999.99999", "9999999999.99999",
                                                "-9.99999999999998e+19", "0.7", "12345678.9", "8641975.23",
                                                "2.35", "0.1", "2024050001", "2024年05月03日"});
    // The remark wraps to leave room for the figures.
    EXPECT_GT(pages.pages[0].find("Text6")->printedLines().size(), 1) << "the remark gives up its room";
}

TEST_F(StockInDocumentTest, PrintedPurchaseReturnSumsItsNegativeFigures) {
    for (int q : {-2, -3})
        db().exec("UPDATE 进货数据 SET 数量=?, 单价=5, 总价=? WHERE rowid=?",
                  {q, 5 * q, line("2024050001", "螺丝", "采购退货")});
    report::Layout pages;
    modals.on("DataReport1", [&](QDialog& d) { pages = static_cast<report::ReportPreview&>(d).pages(); });
    StockInDocument w;
    w.show();
    prompts.type("2024050001");
    w.Toolbar1->press("append4");
    w.Toolbar1->press("append5");
    ASSERT_EQ(pages.pages.size(), 1u);
    const report::Page& p = pages.pages.front();
    EXPECT_EQ(p.count("Text4"), 2);
    // The quantities -2 - 3 = -5 and the totals -10 - 15 = -25.
    EXPECT_EQ(p.find("Function1")->text, "-5");
    EXPECT_EQ(p.find("Function2")->text, "-25");
}

// A report connection that cannot read the lines shows the error and no preview.
TEST_F(StockInDocumentTest, PrintWhoseLinesCannotBeReadSaysSo) {
    line("2024050001", "螺丝");
    StockInDocument w;
    w.show();
    prompts.type("2024050001");
    w.Toolbar1->press("append4");
    // The report connection on a file without the document tables.
    auto& s = core::session();
    // Points the report connection at a new empty file that has no document tables.
    s.AdoConn = db::Database::open(dataPath() + "别的.mdb", "384961", db::Database::Mode::CreateNew);
    const auto before = prompts.shown().size();
    w.Toolbar1->press("append5");
    // Exactly one word, the unknown-error prompt, and no preview opens. The recordset is left
    // closed.
    ASSERT_EQ(prompts.shown().size(), before + 1);
    EXPECT_TRUE(prompts.last().startsWith("出现未知错误！错误编号")) << prompts.last().toStdString();
    EXPECT_TRUE(modals.opened().isEmpty());
    EXPECT_FALSE(reports::ReportRs().isOpen());
}

} // namespace
