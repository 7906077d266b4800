/*
 * Drives the CashBankJournal window (Form39) through its toolbar, combo box, picker buttons and
 * grid cell buttons, with modal dialogs and prompts answered from the fixture's queues. CashTest
 * seeds one staff member, two banks and three movements. Its open helper stores the preset kind in
 * the hand-over before the window is built, so the window starts with that kind already chosen.
 * The tests follow how the chosen kind and bank filter the grid and panels, how new rows and
 * amounts are written, what deleting and closing remove, what an operator at level 2 is refused,
 * and what Print and export hand over.
 */
#include "accounts/account_windows.h"
#include "accounts/cash_bank_journal.h"
#include "core/level_guard.h"
#include "dialogs/text_entry_box.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/accounts/accounts_fixture.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace accounts;
using accounts_tests::AccountsTest;

namespace {

class CashTest : public AccountsTest {
  protected:
    void SetUp() override {
        AccountsTest::SetUp();
        addStaff(QStringLiteral("王五"));
        db().exec(
            QStringLiteral("INSERT INTO 开户银行 VALUES ('工行', ' ', ' ', ' '), ('农行', ' ', ' ', ' ')"));
        addCashRow(QStringLiteral("现金"), QStringLiteral(" "), 1500, 0);
        addCashRow(QStringLiteral("银行存款"), QStringLiteral("工行"), 100, 0);
        addCashRow(QStringLiteral("银行存款"), QStringLiteral("农行"), 0, 30);
    }
    // A kind of -1 leaves the combo box unselected, as when the window is opened from the main
    // window; 0 presets 现金 and 1 presets 银行存款.
    std::unique_ptr<CashBankJournal> open(int kind = -1) {
        core::handOver().CashBankKind = kind;
        auto w = std::make_unique<CashBankJournal>();
        w->show();
        return w;
    }
    static QStringList panels(const CashBankJournal& w) {
        return {w.Panels[0]->text(), w.Panels[1]->text(), w.Panels[2]->text(), w.Panels[3]->text()};
    }
    static QStringList shownColumns(const CashBankJournal& w) {
        QStringList out;
        for (int c = 0; c < w.DBGrid1->columnCount(); ++c)
            if (!w.DBGrid1->isColumnHidden(c)) out << w.DBGrid1->columnCaption(c);
        return out;
    }
    // Combo1_Click is called after the index is set, as a user's click would run it to refilter
    // the grid.
    static void choose(CashBankJournal& w, int kind) {
        w.Combo1->setCurrentIndex(kind);
        w.Combo1_Click();
    }
    // Sends a left-button double-click at (5, 5) directly to the widget, as if the user
    // double-clicked the box.
    static void doubleClick(QWidget* box) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    }
};

} // namespace

// The three seeded movements give 1600 − 30 = 1570 for the whole table. Choosing 现金 lists only the
// 1500 row and hides the bank picker and the bank, number and kind columns.
TEST_F(CashTest, OpenedFromTheMainWindowListsNothingUntilAKindIsChosen) {
    auto w = open();
    EXPECT_EQ(w->objectName(), QStringLiteral("Form39"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("现金银行"));
    EXPECT_EQ(w->Combo1->currentIndex(), -1);
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    EXPECT_EQ(w->DTPicker1->date(), QDate(2026, 3, 15));
    w->Toolbar1->press(QStringLiteral("App"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("请正确选择资金性质！")});
    // The balance of the whole table, before any filter.
    w->Toolbar1->press(QStringLiteral("Save"));
    EXPECT_EQ(panels(*w), (QStringList{"现金银行： ", "当前余额： 1570", "“增加金额”汇总： 1600",
                                       "“减少金额”汇总： 30"}));
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);

    choose(*w, 0);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("现金"));
    EXPECT_TRUE(w->Command2[0]->isHidden());
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(shownColumns(*w),
              (QStringList{"摘要", "发生日期", "经办人员", "增加金额", "减少金额", "备注"}));
    EXPECT_EQ(panels(*w), (QStringList{"现金银行：现金", "当前余额： 1500", "“增加金额”汇总： 1500",
                                       "“减少金额”汇总： 0"}));
}

// With 银行存款 preset and no bank chosen, both bank rows are listed and the balance is 100 − 30 = 70,
// but adding a row still needs a bank.
TEST_F(CashTest, APresetBankKindListsEveryBankUntilABankIsChosen) {
    auto w = open(1);
    w->Text1[4]->setText(QStringLiteral("支付甲厂货款"));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("银行存款"));
    EXPECT_FALSE(w->Command2[0]->isHidden());
    EXPECT_EQ(w->Text1[0]->text(), QString());
    EXPECT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(panels(*w)[0], QStringLiteral("现金银行："));
    EXPECT_EQ(panels(*w)[1], QStringLiteral("当前余额： 70"));
    w->Toolbar1->press(QStringLiteral("App"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("请正确选现金银行！")});

    // The fixture's Form8 handler takes queued names in order, so Command2_Click(0) picks 工行 and
    // Command2_Click(1) picks 王五.
    picks << QStringLiteral("工行");
    w->Command2_Click(0);
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(panels(*w), (QStringList{"现金银行：工行", "当前余额： 100", "“增加金额”汇总： 100",
                                       "“减少金额”汇总： 0"}));
    picks << QStringLiteral("王五");
    w->Command2_Click(1);
    // The new movement takes its summary from Text1[4] and stores its number as one space; the
    // cursor lands on the movement's 增加金额 cell.
    w->Toolbar1->press(QStringLiteral("App"));
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(
        db().rows(QStringLiteral(
                      "SELECT 银行名称, 摘要, 业务单号, 资金性质 FROM 现金银行 ORDER BY rowid DESC LIMIT 1"))
            .front(),
        (db::Row{QStringLiteral("工行"), QStringLiteral("支付甲厂货款"), QStringLiteral(" "),
                 QStringLiteral("银行存款")}));
    EXPECT_EQ(w->DBGrid1->currentRow(), 1);
    EXPECT_EQ(w->DBGrid1->columnCaption(w->DBGrid1->currentColumn()), QStringLiteral("增加金额"));
    testing_support::screenshot(w.get(), QStringLiteral("Form39"));

    // Choosing 银行存款 again lists every bank deposit again.
    choose(*w, 1);
    EXPECT_EQ(w->DBGrid1->rowCount(), 3);
    // Quit resets the hand-over kind, and the movement added above, still at 0 on both sides, is
    // removed, leaving the three seeded rows.
    w->Toolbar1->press(QStringLiteral("Quit"));
    EXPECT_EQ(core::handOver().CashBankKind, -1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 现金银行")), 3) << "the movement left at 0 is gone";
}

TEST_F(CashTest, AmountsAreEnteredThroughTheCellButtonsAndRoundedToThePattern) {
    auto w = open(0);
    picks << QStringLiteral("王五");
    w->Command2_Click(1);
    w->Toolbar1->press(QStringLiteral("App"));
    const qint64 id = w->DBGrid1->currentRowId();
    EXPECT_EQ(
        db().rows(QStringLiteral("SELECT 银行名称, 摘要, 业务单号, 资金性质 FROM 现金银行 WHERE rowid = ?"),
                  {id})
            .front(),
        (db::Row{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("现金")}));
    const int increase = w->DBGrid1->columnOf(QStringLiteral("增加金额"));
    const int decrease = w->DBGrid1->columnOf(QStringLiteral("减少金额"));
    EXPECT_EQ(w->DBGrid1->buttonColumn(), increase);

    // While the cell is 0 the amount is asked for at once; once it holds 12.5, every later click
    // first asks whether to change it.
    prompts.type(QStringLiteral("12.5"));
    w->DBGrid1_ButtonClick(increase);
    EXPECT_EQ(w->DBGrid1->currentText(increase), QStringLiteral("12.5"));
    EXPECT_EQ(panels(*w)[1], QStringLiteral("当前余额： 1512.5"));
    // 0, nothing and Cancel change nothing; another amount only after Yes.
    prompts.yes().type(QStringLiteral("0"));
    w->DBGrid1_ButtonClick(increase);
    prompts.yes().cancel();
    w->DBGrid1_ButtonClick(increase);
    prompts.no();
    w->DBGrid1_ButtonClick(increase);
    w->DBGrid1->setCurrentRow(w->DBGrid1->currentRow(), decrease);
    // -0.004 rounds to zero at the amount pattern, so 减少金额 stays 0.0 even though only the amount
    // was asked for.
    prompts.type(QStringLiteral("-0.004"));
    w->DBGrid1_ButtonClick(decrease);
    EXPECT_EQ(prompts.texts(),
              (QStringList{"请输入金额：", "要更改表格里该数据吗？", "请输入金额：", "要更改表格里该数据吗？",
                           "请输入金额：", "要更改表格里该数据吗？", "请输入金额："}));
    EXPECT_EQ(
        db().rows(QStringLiteral("SELECT 增加金额, 减少金额 FROM 现金银行 WHERE rowid = ?"), {id}).front(),
        (db::Row{12.5, 0.0}));

    // The 备注 cell's button opens the text box Form13; this handler types the remark and presses
    // append1 to accept it.
    modals.on(QStringLiteral("Form13"), [](QDialog& d) {
        auto& box = dynamic_cast<dialogs::TextEntryBox&>(d);
        box.Text1->setPlainText(QStringLiteral("已到账"));
        box.Toolbar1->press(QStringLiteral("append1"));
    });
    w->DBGrid1_ButtonClick(w->DBGrid1->columnOf(QStringLiteral("备注")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 备注 FROM 现金银行 WHERE rowid = ?"), {id}).toString(),
              QStringLiteral("已到账"));
    EXPECT_EQ(modals.opened().last(), QStringLiteral("Form13"));
}

TEST_F(CashTest, DeletingAndClosingRemoveOnlyWhatTheyShould) {
    addCashRow(QStringLiteral("其他货币资金"), QStringLiteral(" "), 0, 0);
    // Preset kind 2 lists no rows, so Delete is refused with a prompt before any confirmation is
    // asked.
    auto w = open(2);
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    w->Toolbar1->press(QStringLiteral("Table_Delete"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("表格里还没有内容！")});
    choose(*w, 0);
    prompts.clear();
    // Delete asks first: No keeps all four rows, while Yes removes the listed 现金 movement and the
    // balance drops to 0.
    prompts.no();
    w->Toolbar1->press(QStringLiteral("Table_Delete"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 现金银行")), 4);
    prompts.yes();
    w->Toolbar1->press(QStringLiteral("Table_Delete"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 现金银行 WHERE 资金性质 = '现金'")), 0);
    EXPECT_EQ(panels(*w)[1], QStringLiteral("当前余额： 0"));
    // Closing also removes the all-zero 其他货币资金 row, which was never listed, and leaves the two
    // bank rows.
    w->reject();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 现金银行")), 2)
        << "the zero row of another kind went too";
}

TEST_F(CashTest, TheBankListOpensOnlyForBankDepositsAndABrowsingOperatorWritesNothing) {
    // The bank list opens only for 银行存款; for 现金 a double-click opens no dialog and the box keeps
    // its text.
    auto w = open(0);
    doubleClick(w->Text1[0]);
    EXPECT_TRUE(modals.opened().isEmpty());
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("现金"));
    choose(*w, 1);
    picks << QStringLiteral("农行");
    doubleClick(w->Text1[0]);
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form8")});
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("农行"));

    // At operator level 2, adding, entering an amount and deleting are each refused with
    // NoRightText. Closing then also keeps the zero 现金 row just added, so four rows remain.
    core::session().OperatorLevel = QStringLiteral("2");
    addCashRow(QStringLiteral("现金"), QStringLiteral(" "), 0, 0);
    w->Text1[1]->setText(QStringLiteral("王五"));
    w->Toolbar1->press(QStringLiteral("App"));
    w->DBGrid1_ButtonClick(w->DBGrid1->columnOf(QStringLiteral("减少金额")));
    w->Toolbar1->press(QStringLiteral("Table_Delete"));
    EXPECT_EQ(prompts.texts(), QStringList(3, core::NoRightText));
    w->reject();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 现金银行")), 4);
}

// Before a kind is chosen, Print hands over 现金银行 with a statement that lists nothing. After 银行存款
// and 农行 are chosen, Print and export hand over the same statement with 农行 bound, and it lists the
// one shown row.
TEST_F(CashTest, PrintAndExportHandOverTheListedRows) {
    auto w = open();
    w->Toolbar1_ButtonClick(QStringLiteral("Print"));
    auto& h = core::handOver();
    EXPECT_EQ(h.PrintTable, QStringLiteral("现金银行"));
    EXPECT_TRUE(db().rows(h.PrintSql.sql, h.PrintSql.params).empty()) << "nothing listed yet";
    choose(*w, 1);
    picks << QStringLiteral("农行");
    w->Command2_Click(0);
    w->Toolbar1_ButtonClick(QStringLiteral("Print"));
    w->Toolbar1_ButtonClick(QStringLiteral("Memu_ToExcel"));
    EXPECT_EQ(h.PrintSql, h.ExportSql);
    EXPECT_EQ(h.PrintSql.params, QVariantList{QStringLiteral("农行")});
    EXPECT_EQ(db().rows(h.PrintSql.sql, h.PrintSql.params).size(), 1u);
    EXPECT_FALSE(w->Toolbar1->button(QStringLiteral("Print"))->isEnabled());
    EXPECT_FALSE(w->Toolbar1->button(QStringLiteral("Memu_ToExcel"))->isEnabled());
}
