/*
 * Tests of the payables and receivables ledger window and how it works with the cash and bank
 * journal. Each test sets the hand-over, opens the window, presses toolbar buttons or calls grid
 * handlers, and then checks the prompt texts, the names of opened modals, the grid and the table
 * rows. Scripted answers are used in the order they are given. `picks` feeds the `Command2_Click`
 * pick buttons. `prompts.type`, `yes` and `no` answer the input box and the questions.
 */
#include "accounts/account_ledger.h"
#include "accounts/account_windows.h"
#include "accounts/cash_bank_journal.h"
#include "core/level_guard.h"
#include "dialogs/text_entry_box.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/accounts/accounts_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/shown_whole.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace accounts;
using accounts_tests::AccountsTest;

namespace {

// The two ledger tables. They are queried directly and passed to `addLedgerRow`.
const QString Payables = QStringLiteral("应付帐款");
const QString Receivables = QStringLiteral("应收帐款");
// A supplier registered in SetUp. Most payables tests use it as the partner.
const QString Supplier = QStringLiteral("甲厂");

// Registers partners of both sides and one staff member, and records what each posting hands to
// the cash window.
class LedgerTest : public AccountsTest {
  protected:
    void SetUp() override {
        AccountsTest::SetUp();
        // Two suppliers let a test switch partners. The single 销货单位 partner is for the receivables
        // side.
        addPartner(Supplier, QStringLiteral("供货单位"));
        addPartner(QStringLiteral("乙厂"), QStringLiteral("供货单位"));
        addPartner(QStringLiteral("丙店"), QStringLiteral("销货单位"));
        addStaff(QStringLiteral("王五"));
        // The cash window opened by a posting: what it was given.
        modals.on(QStringLiteral("Form39"), [this](QDialog& d) {
            auto& cash = dynamic_cast<CashBankJournal&>(d);
            cashKind = cash.Combo1->currentIndex();
            cashDescription = cash.Text1[4]->text();
        });
    }
    // The mode and the partner go into the hand-over before the ledger is constructed, because the
    // title, labels and rows depend on them. Showing the window makes geometry and focus checks
    // possible.
    std::unique_ptr<AccountLedger> open(LedgerKind kind, const QString& action, const QString& party = {}) {
        auto& h = core::handOver();
        h.AccountAction = action;
        h.AccountParty = party;
        auto w = std::make_unique<AccountLedger>(kind);
        w->show();
        return w;
    }
    // The captions of the visible columns, in grid order.
    static QStringList shownColumns(const AccountLedger& w) {
        QStringList out;
        for (int c = 0; c < w.DBGrid1->columnCount(); ++c)
            if (!w.DBGrid1->isColumnHidden(c)) out << w.DBGrid1->columnCaption(c);
        return out;
    }
    // Status panels in order: total owed, paid, still owed.
    static QStringList panels(const AccountLedger& w) {
        return {w.Panels[0]->text(), w.Panels[1]->text(), w.Panels[2]->text()};
    }
    // Enters an amount through the current row's amount button.
    static void enterAmount(AccountLedger& w) { w.DBGrid1_ButtonClick(w.DBGrid1->currentColumn()); }
    // Reads one field of one row, found by its SQLite rowid.
    double amountOf(const QString& table, const QString& field, qint64 rowId) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(field, table), {rowId})
            .toDouble();
    }

    // Stays -2 when Form39 never opened. -1 means the cash window was given no preset kind.
    int cashKind = -2;
    QString cashDescription;
};

} // namespace

// Supplier rows: 1000 and 500 owed, 300 paid. 乙厂's 70 must not count toward Supplier.
TEST_F(LedgerTest, OpenedFromTheMenuShowsNoPartnerAndPickingOneListsItsRowsOfTheModeOnly) {
    addLedgerRow(Payables, Supplier, 1000, 0, QStringLiteral("赊购"));
    addLedgerRow(Payables, Supplier, 500, 0, QStringLiteral("赊购"));
    addLedgerRow(Payables, Supplier, 0, 300, QStringLiteral("支付"));
    addLedgerRow(Payables, QStringLiteral("乙厂"), 70, 0, QStringLiteral("赊购"));
    auto w = open(LedgerKind::Payables, QStringLiteral("增加"));
    EXPECT_EQ(w->objectName(), QStringLiteral("Form2"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("增加：应付帐款"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("增加"));
    EXPECT_EQ(w->Text1[0]->text(), QString());
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("往来明细帐如下："));
    EXPECT_EQ(panels(*w), (QStringList{"总欠金额：元", "已付金额：元", "尚欠金额：元"}));
    EXPECT_TRUE(w->Text1[2]->isHidden());
    // The partner pick list is limited to suppliers on the payables side.
    EXPECT_EQ(core::handOver().CustomerFilter, QStringLiteral("供货单位"));

    picks << Supplier;
    w->Command2_Click(0);
    EXPECT_FALSE(pickAddEnabled) << "the pick list adds no rows here";
    EXPECT_EQ(core::handOver().AccountParty, Supplier);
    // Only the two 赊购 rows show in 增加 mode.
    EXPECT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("与：“甲厂”的往来帐明细如下："));
    // The totals cover the partner's rows of both modes: 1000+500=1500 owed, 300 paid,
    // 1500-300=1200 still owed.
    EXPECT_EQ(panels(*w), (QStringList{"总欠金额： 1500元", "已付金额： 300元", "尚欠金额： 1200元"}));
    EXPECT_EQ(shownColumns(*w),
              (QStringList{"摘要内容", "发生日期", "业务单号", "应付金额", "经办人员", "备注"}));
    EXPECT_EQ(w->DBGrid1->currentRow(), 1) << "the last row is current";
    // The last row's amount cell is current and carries the entry button.
    EXPECT_EQ(w->DBGrid1->currentColumn(), static_cast<int>(OwedColumn));
    EXPECT_EQ(w->DBGrid1->buttonColumn(), static_cast<int>(OwedColumn));
    testing_support::screenshot(w.get(), QStringLiteral("Form2"));

    // The second mode of the same partner: its own rows, the method box, the same totals.
    w.reset();
    // The padded partner " 甲厂 " still matches its rows, so the partner is trimmed before use.
    auto paying = open(LedgerKind::Payables, QStringLiteral("支付"), QStringLiteral(" 甲厂 "));
    EXPECT_EQ(paying->windowTitle(), QStringLiteral("支付：应付帐款"));
    EXPECT_EQ(paying->Label2->text(), QStringLiteral("付款"));
    EXPECT_EQ(paying->Text1[4]->text(), QStringLiteral("支付货款"));
    EXPECT_FALSE(paying->Text1[2]->isHidden());
    // Only the 支付 row of 300.
    EXPECT_EQ(paying->DBGrid1->rowCount(), 1);
    EXPECT_EQ(shownColumns(*paying),
              (QStringList{"摘要内容", "发生日期", "业务单号", "已付金额", "经办人员", "备注"}));
    EXPECT_EQ(panels(*paying), (QStringList{"总欠金额： 1500元", "已付金额： 300元", "尚欠金额： 1200元"}));
    testing_support::screenshot(paying.get(), QStringLiteral("Form2_pay"));
}

// The longest date shows whole in the date box, beside its calendar button and inside the window, in each
// ledger and mode and in the cash and bank journal.
TEST_F(LedgerTest, TheLongestDateShowsWholeInTheDateBox) {
    auto payables = open(LedgerKind::Payables, QStringLiteral("增加"));
    auto paying = open(LedgerKind::Payables, QStringLiteral("支付"), Supplier);
    auto receivables = open(LedgerKind::Receivables, QStringLiteral("收回"), QStringLiteral("丙店"));
    // -1 is the value the cash window leaves behind when it closes (see the payment test), so it
    // opens here without a preset kind.
    core::handOver().CashBankKind = -1;
    auto cash = std::make_unique<CashBankJournal>();
    cash->show();
    const struct {
        const char* name;
        QWidget* window;
        QDateEdit* box;
    } cases[] = {{"Form2", payables.get(), payables->DTPicker1},
                 {"Form2_pay", paying.get(), paying->DTPicker1},
                 {"Form2_collect", receivables.get(), receivables->DTPicker1},
                 {"Form39", cash.get(), cash->DTPicker1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window));
        // The dates cover two-digit and one-digit months and days. 12-25 gives the widest text.
        for (const QDate& d : {QDate(2026, 12, 25), QDate(2026, 11, 30), QDate(2026, 1, 1)}) {
            c.box->setDate(d);
            const testing_support::DateTextFit fit = testing_support::dateTextFit(c.box);
            EXPECT_TRUE(fit.fits()) << c.box->text().toStdString() << ": " << fit.needed << " > " << fit.room;
        }
        c.box->setDate(QDate(2026, 12, 25));
        EXPECT_EQ(c.box->text(), QStringLiteral("2026年12月25日"));
        // The whole box must lie inside the window, not only its text inside the box.
        EXPECT_TRUE(c.window->rect().contains(c.box->geometry()));
        testing_support::screenshot(c.window, QStringLiteral("%1_date").arg(QLatin1String(c.name)));
    }
}

TEST_F(LedgerTest, PickingAnotherPartnerEmptiesTheHeaderAndTheSameOneChangesNothing) {
    auto w = open(LedgerKind::Payables, QStringLiteral("支付"), Supplier);
    w->Text1[1]->setText(QStringLiteral("王五"));
    w->Text1[2]->setText(QStringLiteral("转帐支票"));
    w->Text1[3]->setText(QStringLiteral("B-7"));
    w->Text1[4]->setText(QStringLiteral("付一部分"));
    picks << Supplier;
    w->Command2_Click(0);
    // Picking the same partner again keeps the header as it was typed.
    EXPECT_EQ(w->Text1[3]->text(), QStringLiteral("B-7"));
    EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("付一部分"));
    picks << QStringLiteral("乙厂");
    w->Command2_Click(0);
    // Another partner clears the person, method and reference boxes. The description box goes back
    // to the mode's default text.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(w->Text1[i]->text(), QString()) << i;
    EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("支付货款"));
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("乙厂"));
}

TEST_F(LedgerTest, ANewRowCopiesTheHeaderAndTakesItsAmountThroughTheButton) {
    auto w = open(LedgerKind::Payables, QStringLiteral("增加"), Supplier);
    w->Text1[1]->setText(QStringLiteral("王五"));
    w->DTPicker1->setDate(QDate(2026, 3, 9));
    w->Toolbar1->press(QStringLiteral("App"));
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    const qint64 id = w->DBGrid1->currentRowId();
    // The appended row copies the partner, the date and the person from the header, and takes 赊购
    // as its kind. Empty text fields are stored as a single space, and both amounts start at 0.
    EXPECT_EQ(
        db().rows(QStringLiteral("SELECT * FROM 应付帐款 WHERE rowid = ?"), {id}).front(),
        (db::Row{Supplier, QStringLiteral("赊购"), QDate(2026, 3, 9), QStringLiteral(" "), 0.0, 0.0,
                 QStringLiteral(" "), QStringLiteral("王五"), QStringLiteral(" "), QStringLiteral("赊购")}));
    // The fixture's working date is 2026-03-15.
    EXPECT_EQ(w->DTPicker1->date(), QDate(2026, 3, 15)) << "the reload puts the working date back";

    prompts.type(QStringLiteral("12.344"));
    enterAmount(*w);
    // "12.344" is kept to two decimals: 12.34.
    EXPECT_DOUBLE_EQ(amountOf(Payables, QStringLiteral("应付金额"), id), 12.34);
    EXPECT_EQ(panels(*w)[0], QStringLiteral("总欠金额： 12.34元"));
    // In 增加 mode an amount brings no cash question.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("请输入金额：")}) << "no posting in the first mode";

    // A non-zero amount is changed only after Yes; 0 and words are refused.
    prompts.clear();
    prompts.no();
    enterAmount(*w);
    prompts.yes().type(QStringLiteral("abc"));
    enterAmount(*w);
    prompts.yes().type(QStringLiteral("-200"));
    enterAmount(*w);
    EXPECT_EQ(prompts.texts(), (QStringList{"你要更改数据吗？", "你要更改数据吗？", "请输入金额：",
                                            "请正确输入不为0的数字！", "你要更改数据吗？", "请输入金额："}));
    EXPECT_DOUBLE_EQ(amountOf(Payables, QStringLiteral("应付金额"), id), -200);
    EXPECT_TRUE(modals.opened().isEmpty());
}

TEST_F(LedgerTest, APaymentOffersTheCashWindowWithTheKindOfItsMethodAndTheDescription) {
    auto w = open(LedgerKind::Payables, QStringLiteral("支付"), Supplier);
    w->Text1[1]->setText(QStringLiteral("王五"));
    w->Toolbar1->press(QStringLiteral("App"));
    // A payment needs a settlement method. App writes no row and starts blinking the method box.
    EXPECT_EQ(prompts.last(), QStringLiteral("请正确输入：“结算方式”！"));
    EXPECT_TRUE(w->Timer1.isActive());
    EXPECT_EQ(w->BlinkBox, w->Text1[2]);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应付帐款")), 0);

    picks << QStringLiteral("转帐支票");
    w->Command2_Click(2);
    EXPECT_FALSE(w->Timer1.isActive()) << "the box that takes the focus stops the blinking";
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("转帐支票"));
    w->Toolbar1->press(QStringLiteral("App"));
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    // In pay mode the paid-amount column is current.
    EXPECT_EQ(w->DBGrid1->currentColumn(), static_cast<int>(SettledColumn));

    prompts.clear();
    prompts.type(QStringLiteral("300")).yes();
    enterAmount(*w);
    EXPECT_EQ(prompts.texts(), (QStringList{"请输入金额：", "此次支付的货款要减少“现金银行”相应数额吗？"}));
    // Yes to the cash question opens Form8 first and then Form39.
    EXPECT_EQ(modals.opened(), (QStringList{"Form8", "Form39"}));
    EXPECT_EQ(cashKind, 1) << "银行存款";
    // The description is built from the mode, the partner and 货款.
    EXPECT_EQ(cashDescription, QStringLiteral("支付甲厂货款"));
    EXPECT_EQ(core::handOver().CashBankKind, -1) << "the cash window resets it when it closes";

    // Changing it asks the change question; No opens nothing.
    prompts.clear();
    // Yes to change, the amount 280, then No to the cash question. No modal opens and the changing
    // flag is cleared.
    prompts.yes().type(QStringLiteral("280")).no();
    enterAmount(*w);
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("此次更改需要修改相应的“现金银行”数据吗？"));
    EXPECT_EQ(modals.opened().size(), 2);
    EXPECT_FALSE(w->ChangingEntry);

    // Deleting from the pop-up menu asks the change question too.
    prompts.clear();
    prompts.yes().yes();
    w->dele->trigger();
    EXPECT_EQ(prompts.texts(), (QStringList{"你确定要删除这一行吗？删除后将不能恢复！",
                                            "此次更改需要修改相应的“现金银行”数据吗？"}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应付帐款")), 0);
    // Yes to both questions deletes the row and opens one more modal, bringing the count to three.
    EXPECT_EQ(modals.opened().size(), 3);
}

TEST_F(LedgerTest, AReceivablesMethodOfThePayablesSideLeavesNoPresetKind) {
    addLedgerRow(Receivables, QStringLiteral("丙店"), 0, 0, QStringLiteral("收回"));
    auto w = open(LedgerKind::Receivables, QStringLiteral("收回"), QStringLiteral("丙店"));
    // The receivables ledger is Form6 and its label reads 收款.
    EXPECT_EQ(w->objectName(), QStringLiteral("Form6"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("收回：应收帐款"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("收款"));
    // 现金付款 is a method of the payables side, so it maps to no receivables kind and leaves cashKind
    // at -1.
    w->Text1[2]->setText(QStringLiteral("现金付款"));
    prompts.type(QStringLiteral("50")).yes();
    enterAmount(*w);
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("此次收回的货款要增加到“现金银行”里吗？"));
    EXPECT_EQ(cashKind, -1);
    EXPECT_EQ(cashDescription, QStringLiteral("收回丙店货款"));
    core::handOver().CashBankKind = 2;
    w->Toolbar1->press(QStringLiteral("Quit"));
    // Quit resets the cash kind, even after it was set to 2.
    EXPECT_EQ(core::handOver().CashBankKind, -1);
}

TEST_F(LedgerTest, AFailedWriteIsReportedAndOffersNoPosting) {
    addLedgerRow(Payables, Supplier, 0, 0, QStringLiteral("支付"));
    // These triggers make every update and delete on 应付帐款 fail, so each write below raises a
    // database error.
    db().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON 应付帐款 BEGIN SELECT RAISE(ABORT, 'no'); END"));
    db().exec(QStringLiteral(
        "CREATE TRIGGER refuse_delete BEFORE DELETE ON 应付帐款 BEGIN SELECT RAISE(ABORT, 'no'); END"));
    auto w = open(LedgerKind::Payables, QStringLiteral("支付"), Supplier);
    w->Text1[2]->setText(QStringLiteral("转帐支票"));
    prompts.type(QStringLiteral("300"));
    enterAmount(*w);
    // First the amount input, then the unknown-error text with its code. No cash question follows
    // a failed write.
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_TRUE(prompts.texts()[1].startsWith(QStringLiteral("出现未知错误！错误编号：")))
        << prompts.last().toStdString();
    prompts.clear();
    prompts.yes();
    w->Toolbar1->press(QStringLiteral("Table_Delete"));
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_TRUE(prompts.texts()[1].startsWith(QStringLiteral("出现未知错误！错误编号：")));
    // Every scripted answer was used: the confirm and the amount, but no extra question.
    EXPECT_EQ(prompts.unused(), 0u);
    EXPECT_TRUE(modals.opened().isEmpty());
    EXPECT_EQ(w->DBGrid1->rowCount(), 1) << "re-read: the row is still there";
}

TEST_F(LedgerTest, ABrowsingOperatorWritesNothing) {
    addLedgerRow(Payables, Supplier, 0, 0, QStringLiteral("赊购"));
    addLedgerRow(Payables, Supplier, 10, 0, QStringLiteral("赊购"));
    // Level "2" is refused writes. App, amount entry, delete and the remark button each give the
    // no-right text, four in all.
    core::session().OperatorLevel = QStringLiteral("2");
    auto w = open(LedgerKind::Payables, QStringLiteral("增加"), Supplier);
    w->Text1[1]->setText(QStringLiteral("王五"));
    w->Toolbar1->press(QStringLiteral("App"));
    enterAmount(*w);
    w->dele->trigger();
    w->DBGrid1->setCurrentRow(0, RemarkColumn);
    w->DBGrid1_ButtonClick(RemarkColumn);
    EXPECT_EQ(prompts.texts(), QStringList(4, core::NoRightText));
    w->Toolbar1->press(QStringLiteral("Quit"));
    // With no right, closing also keeps the zero-amount row, unlike the next test.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应付帐款")), 2) << "closing deletes nothing either";
}

TEST_F(LedgerTest, ClosingDeletesTheWaitingRowsOfEveryPartnerAndForgetsThePartner) {
    addLedgerRow(Payables, QStringLiteral("乙厂"), 0, 0, QStringLiteral("支付"));
    addLedgerRow(Payables, QStringLiteral("乙厂"), 5, 0, QStringLiteral("赊购"));
    addLedgerRow(Receivables, QStringLiteral("丙店"), 0, 0, QStringLiteral("赊销"));
    auto w = open(LedgerKind::Payables, QStringLiteral("增加"), Supplier);
    w->Text1[1]->setText(QStringLiteral("王五"));
    w->Toolbar1->press(QStringLiteral("App"));
    // Two 乙厂 rows plus the appended zero-amount Supplier row.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应付帐款")), 3);
    w->Toolbar1->press(QStringLiteral("Quit"));
    EXPECT_FALSE(w->isVisible());
    // Closing removes every zero-amount payables row, whatever its partner: 乙厂's 0-row and the new
    // row go, and 乙厂's 5-row stays. The receivables table is untouched.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应付帐款")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应收帐款")), 1);
    EXPECT_EQ(core::handOver().AccountParty, QString());
}

TEST_F(LedgerTest, RemarksGoThroughTheTextBoxAndOtherCellsDoNothingOnADoubleClick) {
    addLedgerRow(Payables, Supplier, 10, 0, QStringLiteral("赊购"));
    // Two identical rows, so the remark must be written by rowid and reach only the current row.
    addLedgerRow(Payables, Supplier, 10, 0, QStringLiteral("赊购")); // the same row twice
    auto w = open(LedgerKind::Payables, QStringLiteral("增加"), Supplier);
    // The text box handler types the remark and presses its append button.
    modals.on(QStringLiteral("Form13"), [](QDialog& d) {
        auto& box = dynamic_cast<dialogs::TextEntryBox&>(d);
        box.Text1->setPlainText(QStringLiteral("已对账"));
        box.Toolbar1->press(QStringLiteral("append1"));
    });
    w->DBGrid1->setCurrentRow(1, RemarkColumn);
    EXPECT_EQ(w->DBGrid1->buttonColumn(), static_cast<int>(RemarkColumn));
    w->DBGrid1_DblClick();
    EXPECT_EQ(db().column(QStringLiteral("SELECT 备注 FROM 应付帐款 ORDER BY rowid")),
              (QStringList{" ", "已对账"}));
    for (int c : {DescriptionColumn, DateColumn, ReferenceColumn, PersonColumn}) {
        w->DBGrid1->setCurrentRow(0, c);
        // Only the remark column carries a button. A double click elsewhere opens nothing and
        // prompts nothing.
        EXPECT_EQ(w->DBGrid1->buttonColumn(), -1);
        w->DBGrid1_DblClick();
    }
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form13")});
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(LedgerTest, GuardsAndRefusalsOfTheToolbar) {
    auto w = open(LedgerKind::Payables, QStringLiteral("增加"));
    w->Toolbar1->press(QStringLiteral("Table_Delete"));
    w->Toolbar1->press(QStringLiteral("App"));
    w->Toolbar1_ButtonClick(QStringLiteral("Print"));
    // Without a partner: Delete finds no rows, App asks for the partner name, and Print asks to
    // choose a partner.
    EXPECT_EQ(prompts.texts(), (QStringList{"表格里还没有内容！", "请正确输入：“单位名称”！",
                                            "请正确选择往来单位！否则不能正常打印！"}));
    EXPECT_EQ(w->BlinkBox, w->Text1[0]);
    // The blinking box's background is white on even ticks. The ninth tick stops the timer and
    // gives the box the focus colour.
    for (int tick = 1; tick <= 9; ++tick) {
        w->Timer1_Timer();
        if (tick < 9) {
            EXPECT_EQ(ui::backgroundOf(w->Text1[0]) == QColor(Qt::white), tick % 2 == 0) << tick;
        }
    }
    EXPECT_FALSE(w->Timer1.isActive()) << "the ninth tick gives the box the focus";
    EXPECT_EQ(ui::backgroundOf(w->Text1[0]), ui::FocusColour);

    // Hidden columns stay hidden.
    picks << Supplier;
    w->Command2_Click(0);
    prompts.clear();
    w->Text1[1]->setText(QStringLiteral("王五"));
    w->Toolbar1->press(QStringLiteral("App"));
    // Unhiding a hidden column is undone, with a prompt.
    w->DBGrid1->setColumnHidden(SettledColumn, false);
    EXPECT_TRUE(w->DBGrid1->isColumnHidden(SettledColumn));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("不能改变这一列的宽度！")});
    // Print and export wait for their windows; their hand-over is ready.
    EXPECT_FALSE(w->Toolbar1->button(QStringLiteral("Print"))->isEnabled());
    EXPECT_FALSE(w->Toolbar1->button(QStringLiteral("Menu_ToExcel"))->isEnabled());
}

// A partner with an apostrophe checks that the statements carry the partner as a bound parameter.
TEST_F(LedgerTest, PrintHandsOverBothModesAndExportTheModeOnScreen) {
    addLedgerRow(Payables, QStringLiteral("O'Neil"), 10, 0, QStringLiteral("赊购"));
    addLedgerRow(Payables, QStringLiteral("O'Neil"), 0, 4, QStringLiteral("支付"));
    auto w = open(LedgerKind::Payables, QStringLiteral("支付"), QStringLiteral("O'Neil"));
    w->Toolbar1_ButtonClick(QStringLiteral("Print"));
    w->Toolbar1_ButtonClick(QStringLiteral("Menu_ToExcel"));
    const auto& h = core::handOver();
    EXPECT_EQ(h.PrintTable, Payables);
    EXPECT_EQ(h.PrintSql, PartyRowsStatement(LedgerKind::Payables, QStringLiteral("O'Neil")));
    // The print statement covers both modes' rows (2). The export covers only the 支付 row on screen
    // (1).
    EXPECT_EQ(db().rows(h.PrintSql.sql, h.PrintSql.params).size(), 2u);
    EXPECT_EQ(db().rows(h.ExportSql.sql, h.ExportSql.params).size(), 1u);
}

TEST_F(LedgerTest, TheRegistryRowOfTheMethodBoxIsPutBackWhenMissing) {
    // Removes the method box's registry row. Picking a method must write it back.
    db().exec(QStringLiteral("DELETE FROM 属性 WHERE 表名 = '应付帐款' AND 字段名 = '结算方式'"));
    auto w = open(LedgerKind::Payables, QStringLiteral("支付"), Supplier);
    picks << QStringLiteral("银行汇票");
    w->Command2_Click(2);
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("银行汇票"));
    EXPECT_EQ(db().rows(QStringLiteral(
                  "SELECT 调入表, 调入字段 FROM 属性 WHERE 表名 = '应付帐款' AND 字段名 = '结算方式'")),
              (std::vector<db::Row>{{QStringLiteral("应付帐款结算方式"), QStringLiteral("结算方式")}}));
    EXPECT_EQ(core::handOver().AttrField, QStringLiteral("结算方式"));
}

TEST_F(LedgerTest, OpenLedgerPassesThePartnerAndTheMode) {
    addLedgerRow(Receivables, QStringLiteral("丙店"), 0, 9, QStringLiteral("收回"));
    int rows = -1;
    QString caption;
    modals.on(QStringLiteral("Form6"), [&](QDialog& d) {
        rows = dynamic_cast<AccountLedger&>(d).DBGrid1->rowCount();
        caption = d.windowTitle();
    });
    // The padded partner and the mode reach the modal ledger. Once it returns, the partner in the
    // hand-over is cleared.
    OpenLedger(nullptr, LedgerKind::Receivables, QStringLiteral(" 丙店 "), QStringLiteral("收回"));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(caption, QStringLiteral("收回：应收帐款"));
    EXPECT_EQ(core::handOver().AccountParty, QString());
}
