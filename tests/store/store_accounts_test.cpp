// The shop's receivables ledger and cash and bank journal, opened as the shop's main window and sales
// slip open them: the head office's windows with the shop's options.
#include "accounts/account_ledger.h"
#include "accounts/account_windows.h"
#include "accounts/cash_bank_journal.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "mainwindow/main_window.h"
#include "platform/db/database.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "store/store_shell.h"
#include "tests/store/store_fixture.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

using accounts::AccountLedger;
using accounts::CashBankJournal;

namespace {

// The party whose receivables most rows are seeded under; the collection test opens its ledger and
// expects it as the export's only parameter.
const QString Customer = QStringLiteral("客户甲");

// Loads the shop, registers the shop's windows and sets the shop's shell before the main window is
// built, so panel presses go through that shell; the window is released before the base tear-down,
// in reverse of the set-up.
class StoreAccountsTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(loadShop());
        store::registerStoreWindows();
        mainwindow::setShell(store::storeShell());
        main = std::make_unique<mainwindow::MainWindow>();
    }
    void TearDown() override {
        main.reset();
        StoreTest::TearDown();
    }
    db::Database& db() { return *core::session().Db; }
    // Inserts one 应收帐款 row dated 2026-03-01, with a single space in each other text field; `owed`
    // goes to 应收金额, `settled` to 已收金额 and `kind` to 属性, which the tests give as 赊销 or 收回.
    void receivable(const QString& party, double owed, double settled, const QString& kind) {
        db().exec(QStringLiteral(
                      "INSERT INTO 应收帐款 (单位名称,摘要内容,发生日期,业务单号,应收金额,已收金额,结算方式,"
                      "经办人员,备注,属性) VALUES (?,' ','2026-03-01',' ',?,?,' ',' ',' ',?)"),
                  {party, owed, settled, kind});
    }
    // The texts of the ledger's first three status panels: total owed, total settled and still
    // owing, in that order.
    static QStringList panels(const AccountLedger& w) {
        return {w.Panels[0]->text(), w.Panels[1]->text(), w.Panels[2]->text()};
    }
    // Counts a table's rows under a condition pasted into the SQL as it stands; the default 1=1
    // counts every row.
    int rows(const QString& table, const QString& where = QStringLiteral("1=1")) {
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }

    std::unique_ptr<mainwindow::MainWindow> main;
};

// With one receivable on file, the panel opens Form6 with no party chosen, so the grid is empty
// and the panels have no figures; App then only prompts for 单位名称, adding no row and leaving the
// hand-over's party empty.
TEST_F(StoreAccountsTest, TheLedgerOfNoCustomerFromThePanelAsksForOneBeforeAnEntry) {
    receivable(Customer, 1000, 0, QStringLiteral("赊销"));
    modals.on(QStringLiteral("Form6"), [&](QDialog& d) {
        auto& w = static_cast<AccountLedger&>(d);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("收回：应收帐款"));
        EXPECT_TRUE(w.Text1[0]->text().isEmpty());
        EXPECT_EQ(w.DBGrid1->rowCount(), 0);
        EXPECT_EQ(w.Label3->text(), QStringLiteral("往来明细帐如下："));
        EXPECT_EQ(panels(w), QStringList({"总应收金额：元", "总已收额：元", "尚欠金额：元"}));
        ASSERT_TRUE(w.Toolbar1->button(QStringLiteral("ToEXCEL")));
        // The ledger's export is keyed ToEXCEL in this shell, and no Menu_ToExcel button is
        // present.
        EXPECT_FALSE(w.Toolbar1->button(QStringLiteral("Menu_ToExcel")));
        EXPECT_EQ(w.Toolbar1->widgetForAction(w.Toolbar1->button(QStringLiteral("ToEXCEL")))->toolTip(),
                  QStringLiteral("将表格数据导出到Excel"));
        w.Toolbar1->press(QStringLiteral("App"));
        EXPECT_EQ(prompts.last(), QStringLiteral("请正确输入：“单位名称”！"));
        testing_support::screenshot(&w, QStringLiteral("store_Form6"));
    });
    // Releasing the left button on Picture5 at index 8 opens Form6, as the modal list below
    // checks.
    main->PictureArray_MouseUp(QStringLiteral("Picture5"), 8, Qt::LeftButton);
    EXPECT_EQ(modals.opened(), QStringList{"Form6"});
    EXPECT_EQ(rows(core::tables::Receivables), 1);
    EXPECT_TRUE(core::handOver().AccountParty.isEmpty());
}

TEST_F(StoreAccountsTest, ACollectionOffersTheCashJournalOfItsKindAndAChangeAsksInItsOwnWords) {
    receivable(Customer, 1000, 0, QStringLiteral("赊销"));
    receivable(Customer, 500, 0, QStringLiteral("赊销"));
    receivable(Customer, 0, 0.5, QStringLiteral("收回"));
    receivable(QStringLiteral("客户乙"), 0, 0, QStringLiteral("赊销")); // an amount never typed
    core::session().DecimalPattern = QStringLiteral("0.00");
    modals.on(QStringLiteral("Form6"), [&](QDialog& d) {
        auto& w = static_cast<AccountLedger&>(d);
        // 应收 is 1000 + 500 = 1500, 已收 is 0.5 (shown as .5) and the balance is 1500 − 0.5 = 1499.5;
        // 客户乙's row is not this customer's and counts for nothing.
        EXPECT_EQ(panels(w), QStringList({"总应收金额： 1500元", "总已收额： .5元", "尚欠金额： 1499.5元"}));
        EXPECT_EQ(w.DBGrid1->rowCount(), 1) << "the grid shows the mode's rows";
        w.Text1[1]->setText(QStringLiteral("王五"));
        w.Text1[2]->setText(QStringLiteral("转帐支票"));
        w.Toolbar1->press(QStringLiteral("App"));
        // App adds a new 收回 row, so the grid grows from one row to two.
        ASSERT_EQ(w.DBGrid1->rowCount(), 2);
        // The amount of the new row: 12.456 at the pattern, then the offer, answered yes.
        prompts.type(QStringLiteral("12.456")).yes();
        w.DBGrid1_ButtonClick(w.DBGrid1->currentColumn());
        EXPECT_TRUE(prompts.texts().contains(QStringLiteral("此次收回的货款要增加到“现金银行”里吗？")));
        // The 0.5 already received plus 12.456 rounded at 0.00 to 12.46 gives 12.96.
        EXPECT_EQ(panels(w)[1], QStringLiteral("总已收额： 12.96元"));
        // A change: the question, the amount, then the offer in the words of a change, answered no.
        prompts.yes().type(QStringLiteral("20")).no();
        w.DBGrid1_ButtonClick(w.DBGrid1->currentColumn());
        EXPECT_EQ(prompts.last(), QStringLiteral("此次更改需要修改相应的“现金银行”数据吗？"));
        // The export takes the customer's rows of both kinds, as the print does.
        w.Toolbar1->press(QStringLiteral("ToEXCEL"));
        EXPECT_EQ(core::handOver().ExportSql.params, QVariantList{Customer});
        EXPECT_FALSE(core::handOver().ExportSql.sql.contains(QStringLiteral("属性")));
        w.Toolbar1->press(QStringLiteral("Quit"));
    });
    modals.on(QStringLiteral("Form39"), [&](QDialog& d) {
        auto& cash = static_cast<CashBankJournal&>(d);
        EXPECT_EQ(cash.Combo1->currentText(), QStringLiteral("银行存款"));
        EXPECT_EQ(cash.Text1[4]->text(), QStringLiteral("收回客户甲货款"));
        EXPECT_TRUE(cash.Toolbar1->button(QStringLiteral("Memu_TOEXCEL")));
        cash.Text1[1]->setText(QStringLiteral("王五"));
        cash.Toolbar1->press(QStringLiteral("App"));
        EXPECT_EQ(prompts.last(), QStringLiteral("请正确选现金银行！"));
    });
    // The sales slip's "收回应收帐款": its customer, the shop's ledger.
    accounts::OpenLedger(nullptr, accounts::LedgerKind::Receivables, Customer, QStringLiteral("收回"),
                         accounts::storeLedgerOptions());
    // Form39 opens once, from the yes to the first offer; the change's offer, answered no, opens
    // no second journal.
    EXPECT_EQ(modals.opened(), QStringList({"Form6", "Form39", "Form41"}));
    // The change replaced the new row's 12.46 with 20.
    EXPECT_DOUBLE_EQ(
        db().scalar(QStringLiteral("SELECT 已收金额 FROM 应收帐款 WHERE 经办人员='王五'")).toDouble(), 20);
    // Rows without an amount went, those of every customer.
    EXPECT_EQ(rows(core::tables::Receivables, QStringLiteral("应收金额=0 AND 已收金额=0")), 0);
    // Four rows were seeded and one added; only 客户乙's all-zero row went, which leaves 4.
    EXPECT_EQ(rows(core::tables::Receivables), 4);
    EXPECT_EQ(core::handOver().CashBankKind, -1);
}

// Form39 from the panel starts with no kind chosen, so App refuses; once 现金 and a handler are
// given, an increase of 12.5 and a decrease of 0.1 are stored, and a second movement left without
// an amount is not kept.
TEST_F(StoreAccountsTest, TheCashJournalFromThePanelRefusesUntilItHasAKindAndPrintsWhatItShows) {
    core::session().DecimalPattern = QStringLiteral("0.00");
    modals.on(QStringLiteral("Form39"), [&](QDialog& d) {
        auto& w = static_cast<CashBankJournal&>(d);
        EXPECT_EQ(w.Combo1->currentIndex(), -1);
        w.Toolbar1->press(QStringLiteral("App"));
        EXPECT_EQ(prompts.last(), QStringLiteral("请正确选择资金性质！"));
        // 导出 before a kind: the print field chooser over a statement without rows.
        w.Toolbar1->press(QStringLiteral("Memu_TOEXCEL"));
        EXPECT_EQ(core::handOver().PrintTable, core::tables::CashBank);
        // With no kind chosen, the print statement returns no rows.
        EXPECT_EQ(db().rows(core::handOver().PrintSql.sql, core::handOver().PrintSql.params).size(), 0u);

        // Index 0 is the kind stored as 现金, as the check at the end shows.
        w.Combo1->setCurrentIndex(0);
        w.Combo1_Click();
        w.Toolbar1->press(QStringLiteral("App"));
        EXPECT_EQ(prompts.last(), QStringLiteral("请正确选经办人员！"));
        w.Text1[1]->setText(QStringLiteral("王五"));
        w.Toolbar1->press(QStringLiteral("App"));
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        prompts.type(QStringLiteral("12.5"));
        w.DBGrid1_ButtonClick(w.DBGrid1->fieldColumn(accounts::IncreaseField));
        prompts.type(QStringLiteral("0.1"));
        w.DBGrid1_ButtonClick(w.DBGrid1->fieldColumn(accounts::DecreaseField));
        // 12.5 increased less 0.1 decreased gives a balance of 12.4.
        EXPECT_EQ(w.Panels[1]->text(), QStringLiteral("当前余额： 12.4"));
        w.Toolbar1->press(QStringLiteral("App")); // a second movement, left without an amount
        EXPECT_EQ(w.DBGrid1->rowCount(), 2);
        w.Toolbar1->press(QStringLiteral("Memu_TOEXCEL"));
        // The print statement covers both grid rows, including the one without an amount.
        EXPECT_EQ(db().rows(core::handOver().PrintSql.sql, core::handOver().PrintSql.params).size(), 2u);
        testing_support::screenshot(&w, QStringLiteral("store_Form39"));
        w.Toolbar1->press(QStringLiteral("Quit"));
    });
    // Picture5 at index 6 opens the cash and bank journal, Form39.
    main->PictureArray_MouseUp(QStringLiteral("Picture5"), 6, Qt::LeftButton);
    // Form32 opens twice, once for each Memu_TOEXCEL press.
    EXPECT_EQ(modals.opened(), QStringList({"Form39", "Form32", "Form32"}));
    const auto stored =
        db().rows(QStringLiteral("SELECT 银行名称, 资金性质, 增加金额, 减少金额 FROM 现金银行"));
    // Only one movement is stored once the window quits; the second one, which had no amount, is
    // not among the stored rows.
    ASSERT_EQ(stored.size(), 1u);
    // No bank name was typed, so 银行名称 holds a single space.
    EXPECT_EQ(stored[0].at(0).toString(), QStringLiteral(" "));
    EXPECT_EQ(stored[0].at(1).toString(), QStringLiteral("现金"));
    EXPECT_DOUBLE_EQ(stored[0].at(2).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(stored[0].at(3).toDouble(), 0.1);
}

} // namespace
