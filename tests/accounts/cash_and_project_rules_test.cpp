/*
 * Checks the cash and project rules that run without a window, against rows the fixture writes
 * straight into 现金银行 and 发出存货. CashRulesTest seeds six movements across three kinds and two banks.
 * Each case turns a kind and a box into a CashCondition, reads the sums with ReadCashSums and
 * formats them with CashPanels, then confirms that OpenCashRows and the bound CashRowsStatement
 * list the same number of rows. Further tests cover the order in which a new movement is checked,
 * how AddCashRow and SetCashAmount write a row, the removal of all-zero rows, and project lines
 * matched by their exact name.
 */
#include "accounts/cash_bank_rules.h"
#include "accounts/project_rules.h"
#include "tests/accounts/accounts_fixture.h"

using namespace accounts;
using accounts_tests::AccountsTest;

namespace {

// Each of these six movements has exactly one nonzero amount, so DeleteZeroCashRows keeps all of
// them. Increases sum to 1500 + 100 + 12.5 = 1612.5, and decreases to 12.5 + 99.5 + 30 = 142.
class CashRulesTest : public AccountsTest {
  protected:
    void SetUp() override {
        AccountsTest::SetUp();
        addCashRow(QStringLiteral("现金"), QStringLiteral(" "), 1500, 0);
        addCashRow(QStringLiteral("现金"), QStringLiteral(" "), 0, 12.5);
        addCashRow(QStringLiteral("银行存款"), QStringLiteral("工行"), 100, 0);
        addCashRow(QStringLiteral("银行存款"), QStringLiteral("工行"), 0, 99.5);
        addCashRow(QStringLiteral("银行存款"), QStringLiteral("农行"), 0, 30);
        addCashRow(QStringLiteral("其他货币资金"), QStringLiteral(" "), 12.5, 0);
    }
};

} // namespace

// In the panel text a nonnegative balance gets a space where a negative one gets its minus sign,
// and a fraction loses its leading zero. For 工行, 100 − 99.5 shows " .5", while for 农行, 0 − 30
// shows "-30".
TEST_F(CashRulesTest, SumsFollowTheKindOrTheBankAndShowTheirPlainForm) {
    struct Case {
        std::optional<CashCondition> condition;
        QString box;
        QStringList panels;
        int rows;
    } cases[] = {
        // Before the first filter the grid lists nothing, while the sums cover the whole table.
        {std::nullopt,
         QStringLiteral(" "),
         {"现金银行： ", "当前余额： 1470.5", "“增加金额”汇总： 1612.5", "“减少金额”汇总： 142"},
         0},
        {CashConditionFor(QStringLiteral("现金"), QStringLiteral("现金")),
         QStringLiteral("现金"),
         {"现金银行：现金", "当前余额： 1487.5", "“增加金额”汇总： 1500", "“减少金额”汇总： 12.5"},
         2},
        {CashConditionFor(QStringLiteral("银行存款"), QString()),
         QString(),
         {"现金银行：", "当前余额：-29.5", "“增加金额”汇总： 100", "“减少金额”汇总： 129.5"},
         3},
        {CashConditionFor(QStringLiteral("银行存款"), QStringLiteral("工行")),
         QStringLiteral("工行"),
         {"现金银行：工行", "当前余额： .5", "“增加金额”汇总： 100", "“减少金额”汇总： 99.5"},
         2},
        {CashConditionFor(QStringLiteral("银行存款"), QStringLiteral("农行")),
         QStringLiteral("农行"),
         {"现金银行：农行", "当前余额：-30", "“增加金额”汇总： 0", "“减少金额”汇总： 30"},
         1},
        {CashConditionFor(QStringLiteral("银行汇票"), QStringLiteral("银行汇票")),
         QStringLiteral("银行汇票"),
         {"现金银行：银行汇票", "当前余额： 0", "“增加金额”汇总： 0", "“减少金额”汇总： 0"},
         0},
        // A bank's name with a quote is a bound value like any other.
        {CashConditionFor(QStringLiteral("银行存款"), QStringLiteral("O'Bank")),
         QStringLiteral("O'Bank"),
         {"现金银行：O'Bank", "当前余额： 0", "“增加金额”汇总： 0", "“减少金额”汇总： 0"},
         0},
    };
    // The grid count from OpenCashRows must agree with running the handed-over statement, so the
    // window and whatever consumes the statement see the same rows.
    for (const auto& c : cases) {
        EXPECT_EQ(CashPanels(c.box, ReadCashSums(db(), c.condition), QStringLiteral("0.00")), c.panels)
            << c.box.toStdString();
        EXPECT_EQ(OpenCashRows(db(), c.condition).recordCount(), c.rows) << c.box.toStdString();
        const db::BoundSql handed = CashRowsStatement(c.condition);
        EXPECT_EQ(static_cast<int>(db().rows(handed.sql, handed.params).size()), c.rows)
            << c.box.toStdString();
    }
    // No kind chosen yet: the box's text is compared with 资金性质.
    EXPECT_EQ(CashConditionFor(QString(), QStringLiteral("现金")),
              (CashCondition{QStringLiteral("资金性质"), QStringLiteral("现金")}));
}

// In doubles, 0.1 + 0.2 − 0.3 is not exactly zero, so the balance has to be rounded to the given
// pattern before it is shown; with two or four decimals it reads 0.
TEST_F(CashRulesTest, SumsWithBinaryNoiseShowTheirPlainDecimal) {
    addCashRow(QStringLiteral("银行存款"), QStringLiteral("建行"), 0.1, 0);
    addCashRow(QStringLiteral("银行存款"), QStringLiteral("建行"), 0.2, 0);
    addCashRow(QStringLiteral("银行存款"), QStringLiteral("建行"), 0, 0.3);
    const auto sums =
        ReadCashSums(db(), CashConditionFor(QStringLiteral("银行存款"), QStringLiteral("建行")));
    ASSERT_NE(sums.balance(), 0); // the raw difference is noise
    EXPECT_EQ(CashPanels(QStringLiteral("建行"), sums, QStringLiteral("0.00")),
              (QStringList{"现金银行：建行", "当前余额： 0", "“增加金额”汇总： .3", "“减少金额”汇总： .3"}));
    EXPECT_EQ(CashPanels(QStringLiteral("建行"), sums, QStringLiteral("0.0000"))[1],
              QStringLiteral("当前余额： 0"));
}

// Gaps are reported in the order kind, box, person, and the first empty field found is the one
// named; a box holding a single space passes.
TEST_F(CashRulesTest, NewMovementsAreCheckedInOrderAndWrittenAsTheBoxesStand) {
    struct Case {
        const char *kind, *box, *person;
        std::optional<CashGap> gap;
    } cases[] = {
        {"", "", "", CashGap::Kind},
        {"银行存款", "", "", CashGap::Box},
        {"现金", "现金", "", CashGap::Person},
        {"现金", " ", "王五", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto r =
            CheckNewCashRow(QString::fromUtf8(c.kind), QString::fromUtf8(c.box), QString::fromUtf8(c.person));
        EXPECT_EQ(r ? std::optional(r->gap) : std::nullopt, c.gap) << c.kind;
    }
    EXPECT_EQ(CheckNewCashRow(QString(), QString(), QString())->message,
              QStringLiteral("请正确选择资金性质！"));
    EXPECT_EQ(CheckNewCashRow(BankDepositKind, QString(), QString())->message,
              QStringLiteral("请正确选现金银行！"));
    EXPECT_EQ(CheckNewCashRow(BankDepositKind, QStringLiteral("工行"), QString())->message,
              QStringLiteral("请正确选经办人员！"));

    // Empty texts are stored as one space and both amounts start at 0, as the first row read back
    // shows; the bank summary keeps its leading space.
    const qint64 cash = AddCashRow(db(), {QStringLiteral("现金"), QStringLiteral("现金"), QString(),
                                          QString(), QStringLiteral("王五"), QDate(2026, 3, 3)});
    const qint64 bank =
        AddCashRow(db(), {BankDepositKind, QStringLiteral("工行"), QStringLiteral(" 支付甲货款"),
                          QStringLiteral("A1"), QStringLiteral("王五"), QDate(2026, 3, 4)});
    EXPECT_EQ(db().rows(QStringLiteral("SELECT * FROM 现金银行 WHERE rowid = ?"), {cash}).front(),
              (db::Row{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QDate(2026, 3, 3),
                       QStringLiteral("王五"), 0.0, 0.0, QStringLiteral("现金"), QStringLiteral(" ")}));
    EXPECT_EQ(
        db().rows(QStringLiteral("SELECT 银行名称, 摘要 FROM 现金银行 WHERE rowid = ?"), {bank}).front(),
        (db::Row{QStringLiteral("工行"), QStringLiteral(" 支付甲货款")}));

    // After 12.5 is written to the bank movement, only the cash movement still has two zero
    // amounts, so one of the 6 + 2 rows goes and 7 remain.
    SetCashAmount(db(), bank, DecreaseField, 12.5);
    // Closing removes every row whose two amounts are 0, of any kind, and only those.
    EXPECT_EQ(DeleteZeroCashRows(db()), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 现金银行")), 7);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 现金银行 WHERE rowid = ?"), {cash}), 0);
}

// Lines are matched on the whole project name with the name bound, so "O" does not catch the two
// "O'Neil楼" lines, which sum to 1234.5 + 0.25 = 1234.75. A line whose total is NULL is still
// listed but gives empty text, not 0.
TEST_F(AccountsTest, ProjectLinesAreSelectedByTheWholeNameAndSummed) {
    auto issue = [&](const QString& project, const QVariant& total) { addProjectIssue(project, 1.0, total); };
    issue(QStringLiteral("O'Neil楼"), 1234.5);
    issue(QStringLiteral("O'Neil楼"), 0.25);
    issue(QStringLiteral("O"), 7);
    issue(QStringLiteral("空项目"), QVariant());
    struct Case {
        const char* project;
        int rows;
        const char* total;
    } cases[] = {{"O'Neil楼", 2, "1234.75"}, {"O", 1, "7"}, {"没有的项目", 0, ""}, {"空项目", 1, ""}};
    for (const auto& c : cases) {
        const db::BoundSql s = ProjectRowsStatement(QString::fromUtf8(c.project));
        EXPECT_EQ(static_cast<int>(db().rows(s.sql, s.params).size()), c.rows) << c.project;
        EXPECT_EQ(ProjectTotalText(db(), QString::fromUtf8(c.project)), QString::fromUtf8(c.total))
            << c.project;
    }
    // With no project chosen, the statement still runs but lists nothing.
    const db::BoundSql none = ProjectRowsStatement(std::nullopt);
    EXPECT_TRUE(db().rows(none.sql, none.params).empty());
}
