/*
 * Table-driven tests of the accounts ledger rules, run against the database that the AccountsTest
 * fixture opens through db(). Rows are seeded with the fixture's addLedgerRow into the payables or
 * receivables table and read back through the rule functions. Those functions cover totals and
 * their panel texts, amount parsing at a decimal pattern, the mapping from payment method to cash
 * kind, posting texts, modes read from an action, and row writes, deletes and statements keyed by
 * rowid. The totals test empties the ledger table before each case, so no case sees another case's
 * rows.
 */
#include "accounts/ledger_rules.h"
#include "tests/accounts/accounts_fixture.h"

using namespace accounts;
using accounts_tests::AccountsTest;

namespace {

// Names of the two ledger tables. The totals test picks one by LedgerKind, and the row test seeds
// both through the fixture's addLedgerRow.
const QString Payables = QStringLiteral("应付帐款");
const QString Receivables = QStringLiteral("应收帐款");

// Empty subclass that gives these tests their own suite name and keeps AccountsTest's database
// setup.
class LedgerRulesTest : public AccountsTest {};

} // namespace

// Only the named party's rows count, and both the owed and the settled rows are summed. For 甲,
// 1000 + 500 owed and 300 settled give 1500 − 300 = 1200, and 乙's 9000 is left out. The expected
// texts set the panel format: a blank between label and a non-negative number, a minus sign in
// that place for a negative one, no zero before the point (.75), and nothing between label and 元
// when the party has no rows.
TEST_F(LedgerRulesTest, TotalsCountBothModesOfThePartnerOnly) {
    struct Row {
        const char* party;
        // Amounts for the two modes. Each row here sets one of them and leaves the other at 0.
        double owed, settled;
        // Action text stored in the row, such as 赊购 or 支付 on payables and 赊销 or 收回 on receivables.
        const char* attribute;
    };
    struct Case {
        LedgerKind kind;
        std::vector<Row> rows;
        const char* party;
        QStringList panels;
    } cases[] = {
        {LedgerKind::Payables,
         {{"甲", 1000, 0, "赊购"}, {"甲", 500, 0, "赊购"}, {"甲", 0, 300, "支付"}, {"乙", 9000, 0, "赊购"}},
         "甲",
         {"总欠金额： 1500元", "已付金额： 300元", "尚欠金额： 1200元"}},
        {LedgerKind::Receivables,
         {{"甲", 1000, 0, "赊销"}, {"甲", 500, 0, "赊销"}, {"甲", 0, 300, "收回"}},
         "甲",
         {"总应收金额： 1500元", "总已收额： 300元", "尚欠金额： 1200元"}},
        // No rows: every sum is missing and each label is followed directly by 元.
        {LedgerKind::Payables,
         {{"乙", 5, 0, "赊购"}},
         "甲",
         {"总欠金额：元", "已付金额：元", "尚欠金额：元"}},
        {LedgerKind::Payables, {}, "", {"总欠金额：元", "已付金额：元", "尚欠金额：元"}},
        // Overpaid, and numbers between -1 and 1.
        {LedgerKind::Payables,
         {{"O'Neil", 100, 0, "赊购"}, {"O'Neil", 0, 130.5, "支付"}},
         "O'Neil",
         {"总欠金额： 100元", "已付金额： 130.5元", "尚欠金额：-30.5元"}},
        {LedgerKind::Receivables,
         {{"丙", 0.75, 0, "赊销"}, {"丙", 0, 0.25, "收回"}},
         "丙",
         {"总应收金额： .75元", "总已收额： .25元", "尚欠金额： .5元"}},
        // Sums whose binary difference is noise: the balance is 0 at the pattern's precision.
        {LedgerKind::Receivables,
         {{"丁", 0.1, 0, "赊销"}, {"丁", 0.2, 0, "赊销"}, {"丁", 0, 0.3, "收回"}},
         "丁",
         {"总应收金额： .3元", "总已收额： .3元", "尚欠金额： 0元"}},
        {LedgerKind::Payables,
         {{"戊", 0.7, 0, "赊购"}, {"戊", 0, 0.1, "支付"}, {"戊", 0, 0.2, "支付"}, {"戊", 0, 0.4, "支付"}},
         "戊",
         {"总欠金额： .7元", "已付金额： .7元", "尚欠金额： 0元"}},
        {LedgerKind::Payables,
         {{"己", 1.1, 0, "赊购"}, {"己", 2.2, 0, "赊购"}, {"己", 0, 3.3, "支付"}, {"己", 0, 0.01, "支付"}},
         "己",
         {"总欠金额： 3.3元", "已付金额： 3.31元", "尚欠金额：-.01元"}},
    };
    // The ledger table is emptied before each case, so the sums never include an earlier case's
    // rows. The table name goes through checkedTable because SQL can bind only values, not table
    // names.
    for (const auto& c : cases) {
        const QString table = c.kind == LedgerKind::Payables ? Payables : Receivables;
        db().exec(QStringLiteral("DELETE FROM ") + db().checkedTable(table));
        for (const Row& r : c.rows)
            addLedgerRow(table, QString::fromUtf8(r.party), r.owed, r.settled,
                         QString::fromUtf8(r.attribute));
        // Totals are read for the party and rendered at the 0.00 pattern. The 0.1 + 0.2 − 0.3 case
        // shows that the balance must come out as 0 at that precision, not as the tiny binary
        // remainder.
        EXPECT_EQ(TotalsPanels(c.kind, ReadLedgerTotals(db(), c.kind, QString::fromUtf8(c.party)),
                               QStringLiteral("0.00")),
                  c.panels)
            << c.party;
    }
}

// ReadAmount sorts an answer into three kinds. Cancelled covers a missing or blank answer. Refused
// covers text with no leading number, a value that rounds to 0 at the pattern, or one too large to
// hold. Amount covers everything else, rounded to the pattern's decimals (12.344 → 12.34, 2.5 at
// pattern 0 → 3). The number is read from the start of the text, so 12abc gives 12, and
// surrounding blanks are dropped.
TEST_F(LedgerRulesTest, AmountsAreRoundedToThePatternAndZeroOrWordsRefused) {
    using K = AmountEntry::Kind;
    struct Case {
        // std::nullopt stands for a dialog closed without an answer.
        std::optional<QString> answer;
        const char* pattern;
        K kind;
        double value;
    } cases[] = {
        {QStringLiteral("12.344"), "0.00", K::Amount, 12.34},
        {QStringLiteral("12.345"), "0.00", K::Amount, 12.35},
        {QStringLiteral(" -200 "), "0.00", K::Amount, -200},
        {QStringLiteral("12abc"), "0.00", K::Amount, 12},
        {QStringLiteral("2.5"), "0", K::Amount, 3},
        {QStringLiteral("0"), "0.00", K::Refused, 0},
        {QStringLiteral("0.000"), "0.00", K::Refused, 0},
        {QStringLiteral("abc"), "0.00", K::Refused, 0},
        // Kept as 0.00 it would be a row still waiting for its amount.
        {QStringLiteral("0.001"), "0.00", K::Refused, 0},
        // Blanks between the digits count for nothing; a number the books cannot hold is refused.
        {QStringLiteral("1 500.5"), "0.00", K::Amount, 1500.5},
        {QStringLiteral("1e309"), "0.00", K::Refused, 0},
        {QStringLiteral("-1e400"), "0.00", K::Refused, 0},
        {QStringLiteral("2e15"), "0.00", K::Refused, 0},
        {QStringLiteral(""), "0.00", K::Cancelled, 0},
        {QStringLiteral("   "), "0.00", K::Cancelled, 0},
        {std::nullopt, "0.00", K::Cancelled, 0},
    };
    for (const auto& c : cases) {
        const AmountEntry e = ReadAmount(c.answer, QString::fromUtf8(c.pattern));
        // value_or gives the cancelled case a readable label in the failure message.
        EXPECT_EQ(e.kind, c.kind) << c.answer.value_or(QStringLiteral("<cancel>")).toStdString();
        EXPECT_DOUBLE_EQ(e.value, c.value) << c.answer.value_or(QString()).toStdString();
    }
}

// A method maps to a cash kind only on an exact match, so a leading blank or an unknown method
// gives -1. 现金付款 and 收现金货款 are each known to one ledger only, with 0 there and -1 in the other.
// The posting texts place the partner inside a fixed phrase, and the question for a change (true)
// is the same for both ledgers.
TEST_F(LedgerRulesTest, PaymentMethodsMapToCashKindsExactly) {
    struct Case {
        const char* method;
        int payables, receivables;
    } cases[] = {
        {"银行电汇", 1, 1},    {"现金支票", 1, 1}, {"转帐支票", 1, 1}, {"现金付款", 0, -1},
        {"收现金货款", -1, 0}, {"银行汇票", 2, 2}, {"其他方式", 3, 3}, {" 转帐支票", -1, -1},
        {"赊账", -1, -1},      {"", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CashKindForMethod(LedgerKind::Payables, QString::fromUtf8(c.method)), c.payables)
            << c.method;
        EXPECT_EQ(CashKindForMethod(LedgerKind::Receivables, QString::fromUtf8(c.method)), c.receivables)
            << c.method;
    }
    EXPECT_EQ(PostingDescription(LedgerKind::Payables, QStringLiteral("甲厂")),
              QStringLiteral("支付甲厂货款"));
    EXPECT_EQ(PostingDescription(LedgerKind::Receivables, QStringLiteral("乙店")),
              QStringLiteral("收回乙店货款"));
    EXPECT_EQ(PostingQuestion(LedgerKind::Payables, false),
              QStringLiteral("此次支付的货款要减少“现金银行”相应数额吗？"));
    EXPECT_EQ(PostingQuestion(LedgerKind::Receivables, false),
              QStringLiteral("此次收回的货款要增加到“现金银行”里吗？"));
    for (LedgerKind k : {LedgerKind::Payables, LedgerKind::Receivables})
        EXPECT_EQ(PostingQuestion(k, true), QStringLiteral("此次更改需要修改相应的“现金银行”数据吗？"));
}

// ModeOf trims the action and accepts only actions of the given ledger. So 收回 is Second on
// receivables but None on payables, and an empty action is None.
TEST_F(LedgerRulesTest, ModesReadTheTrimmedActionOfTheirOwnLedger) {
    EXPECT_EQ(ModeOf(LedgerKind::Payables, QStringLiteral(" 增加 ")), LedgerMode::First);
    EXPECT_EQ(ModeOf(LedgerKind::Payables, QStringLiteral("支付")), LedgerMode::Second);
    EXPECT_EQ(ModeOf(LedgerKind::Payables, QStringLiteral("收回")), LedgerMode::None);
    EXPECT_EQ(ModeOf(LedgerKind::Receivables, QStringLiteral("收回")), LedgerMode::Second);
    EXPECT_EQ(ModeOf(LedgerKind::Receivables, QString()), LedgerMode::None);
}

// AddLedgerRow returns the new row's rowid, and later writes and deletes go by that rowid, so two
// rows with identical values can still be told apart.
TEST_F(LedgerRulesTest, RowsAreWrittenAndDeletedByRowIdAmongDuplicates) {
    const auto k = LedgerKind::Payables;
    const NewLedgerRow header{QStringLiteral("甲"), QStringLiteral("王五"), QString(),
                              QStringLiteral("  "), QStringLiteral("赊购"), QDate(2026, 3, 2)};
    const qint64 first = AddLedgerRow(db(), k, LedgerMode::First, header);
    const qint64 second = AddLedgerRow(db(), k, LedgerMode::First, header); // the same values twice
    ASSERT_NE(first, second);
    // The stored row shows the empty and all-blank header fields written as a single blank, with
    // both amounts starting at 0.
    const auto row = db().rows(QStringLiteral("SELECT * FROM 应付帐款 WHERE rowid = ?"), {first}).front();
    EXPECT_EQ(row, (db::Row{QStringLiteral("甲"), QStringLiteral("赊购"), QDate(2026, 3, 2),
                            QStringLiteral(" "), 0.0, 0.0, QStringLiteral(" "), QStringLiteral("王五"),
                            QStringLiteral(" "), QStringLiteral("赊购")}));

    // Amount and remark go to the second row only. The first row, with the same values, keeps 0.
    SetLedgerAmount(db(), k, LedgerMode::First, second, 12.34);
    SetLedgerRemark(db(), k, second, QStringLiteral("第二行"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT 应付金额 FROM 应付帐款 WHERE rowid = ?"), {first}).toDouble(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 备注 FROM 应付帐款 WHERE rowid = ?"), {second}).toString(),
              QStringLiteral("第二行"));

    // Close: every partner's waiting rows go, rows with an amount stay.
    addLedgerRow(Payables, QStringLiteral("乙"), 0, 0, QStringLiteral("支付"));
    addLedgerRow(Payables, QStringLiteral("乙"), 0, 50, QStringLiteral("支付"));
    addLedgerRow(Receivables, QStringLiteral("乙"), 0, 0, QStringLiteral("赊销"));
    // On payables, two rows have both amounts at 0: the first 甲 row and 乙's first row, so two are
    // deleted. The second 甲 row with 12.34 and 乙's row with 50 stay.
    EXPECT_EQ(DeleteWaitingLedgerRows(db(), k), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应付帐款")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应收帐款")), 1) << "the other ledger is not touched";

    // Deleting by rowid removes only the second 甲 row, so no 甲 row remains and only 乙's settled
    // row is left.
    DeleteLedgerRow(db(), k, second);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应付帐款 WHERE 单位名称 = '甲'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应付帐款")), 1);
}

// The print statement binds the party as a parameter, so the quote in O'Neil needs no escaping,
// and it returns the party's rows of both modes (2). The export statement for Second returns only
// the 支付 row, and 别家 appears in neither.
TEST_F(LedgerRulesTest, PrintCoversBothModesAndExportTheModeOnScreen) {
    const QString party = QStringLiteral("O'Neil");
    addLedgerRow(Payables, party, 10, 0, QStringLiteral("赊购"));
    addLedgerRow(Payables, party, 0, 4, QStringLiteral("支付"));
    addLedgerRow(Payables, QStringLiteral("别家"), 0, 4, QStringLiteral("支付"));
    const db::BoundSql print = PartyRowsStatement(LedgerKind::Payables, party);
    const db::BoundSql exported = LedgerRowsStatement(LedgerKind::Payables, party, LedgerMode::Second);
    EXPECT_EQ(print.params, QVariantList{party});
    EXPECT_EQ(db().rows(print.sql, print.params).size(), 2u);
    EXPECT_EQ(db().rows(exported.sql, exported.params).size(), 1u);
    EXPECT_EQ(OpenLedgerRows(db(), LedgerKind::Payables, party, LedgerMode::Second).recordCount(), 1);
}
