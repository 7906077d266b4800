/*
 * Tests of the stock rules on the books of the commercial company: each test writes X's row in
 * 产品明细, adds receipt or issue lines, runs entries, price changes, deletions and take-backs through
 * StockRules, and compares the product's 数量/单价/总价 and the line figures exactly, at the pattern
 * "0.00" unless a test sets another. StockRulesTest writes the lines and reads stock and line
 * figures through a new StockRules each time. Tests that loop over cases clear 产品明细 and the line
 * tables first, because every case shares the one company file.
 */
#include "core/schema_names.h"
#include "stock/stock_rules.h"
#include "tests/stock/stock_fixture.h"

using namespace stock;
using core::ProductKey;
using stock_tests::X;

namespace {

// The checks below count rows of 进货数据 and 发出存货 after deletions made through these two names.
const QString& Lines = core::tables::StockInLines;
const QString& Issues = core::tables::StockOutLines;

class StockRulesTest : public stock_tests::StockBooksTest {
  protected:
    // A receipt line of the key with a stock-in number; its figures stay blank unless given.
    qint64 line(const ProductKey& k, LineFigures f = {}) {
        return documentLine(Lines, k, f, {{core::columns::StockInNumber, QStringLiteral("2024050001")}});
    }
    // An issue line; the warehouse defaults to a single space.
    qint64 issueLine(const ProductKey& k, LineFigures f = {},
                     const QString& warehouse = QStringLiteral(" ")) {
        return documentLine(Issues, k, f, {{core::columns::WarehouseName, warehouse}});
    }
    // value_or turns a missing or damaged product row into the default StockRow, which the
    // damaged-row test reads as a quantity of 0.
    StockRow stock(const ProductKey& k = X) {
        return StockRules(db(), pattern).stockOf(k).value_or(StockRow{});
    }
    // The line must exist: readLine's result is dereferenced unchecked.
    LineFigures figures(qint64 row) { return StockRules(db(), pattern).readLine(Lines, row)->figures; }
    // Tests that need another pattern set this before building their StockRules.
    QString pattern = QStringLiteral("0.00");
};

TEST_F(StockRulesTest, WorkedExampleStepByStep) {
    product(X, 10, 5, 50);
    StockRules rules(db(), pattern);
    const qint64 row = line(X);
    struct Step {
        const char* what;
        std::function<void()> act;
        StockRow stock;
        LineFigures line;
    };
    const std::vector<Step> steps = {
        {"quantity 10",
         [&] { EXPECT_TRUE(rules.enterReceiptQuantity(Lines, row, 10).accepted()); },
         {20, 5, 100},
         {10, 0, 0}},
        {"first price 8",
         [&] { EXPECT_TRUE(rules.enterReceiptPrice(Lines, row, 8).accepted()); },
         {20, 6.5, 130},
         {10, 8, 80}},
        {"price replaced by 6",
         [&] { EXPECT_TRUE(rules.enterReceiptPrice(Lines, row, 6).accepted()); },
         {20, 5.5, 110},
         {10, 6, 60}},
        {"quantity 15",
         [&] { EXPECT_TRUE(rules.enterReceiptQuantity(Lines, row, 15).accepted()); },
         {25, 5.5, 137.5},
         {15, 6, 90}},
        {"same quantity again",
         [&] { EXPECT_TRUE(rules.enterReceiptQuantity(Lines, row, 15).accepted()); },
         {25, 5.5, 137.5},
         {15, 6, 90}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(stock(), s.stock) << s.what;
        EXPECT_EQ(figures(row), s.line) << s.what;
    }
    // Deleting takes out the line's 15 and its 90: 10 left, 137.5 − 90 = 47.5, so 4.75.
    EXPECT_TRUE(rules.deleteReceiptLine(Lines, row).accepted());
    EXPECT_EQ(stock(), (StockRow{10, 4.75, 47.5}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM 进货数据")).toInt(), 0);
    // The row is already gone, so a second deletion reports LineGone.
    EXPECT_EQ(rules.deleteReceiptLine(Lines, row).outcome, LineEntry::Outcome::LineGone);
}

TEST_F(StockRulesTest, PurchaseReturnIsANegativeReceipt) {
    product(X, 10, 5, 50);
    StockRules rules(db(), pattern);
    const qint64 row = line(X);
    for (const QString& typed : {QStringLiteral("4"), QStringLiteral("-4")}) {
        // With the purchase-return flag, "4" and "-4" both read as −4.
        const EntryReading n = rules.readReceiptQuantity(typed, 0, true);
        ASSERT_TRUE(n.accepted());
        EXPECT_EQ(n.value, -4) << typed.toStdString();
    }
    EXPECT_EQ(rules.readReceiptQuantity(QStringLiteral("-5"), 0, false).value,
              -5); // other kinds keep the sign

    // An unpriced −4 leaves the stock at the average: 6 @ 5 = 30.
    EXPECT_TRUE(rules.enterReceiptQuantity(Lines, row, -4).accepted());
    EXPECT_EQ(stock(), (StockRow{6, 5, 30}));
    // Priced at 6, the line is −24: 50 − 24 = 26 over 6 gives 4.33, and the value becomes 6·4.33 =
    // 25.98 rather than 26.
    EXPECT_TRUE(rules.enterReceiptPrice(Lines, row, 6).accepted());
    EXPECT_EQ(stock(), (StockRow{6, 4.33, 25.98}));
    EXPECT_EQ(figures(row), (LineFigures{-4, 6, -24}));
    // Deleting the return puts its units back.
    EXPECT_TRUE(rules.deleteReceiptLine(Lines, row).accepted());
    EXPECT_EQ(stock().quantity, 10);
}

TEST_F(StockRulesTest, RoundingFollowsThePattern) {
    // Set before the rules are built, so every reading below rounds to whole units.
    pattern = QStringLiteral("0");
    product(X, 0, 0, 0);
    StockRules rules(db(), pattern);
    EXPECT_EQ(rules.readReceiptQuantity(QStringLiteral("2.4"), 0, false).value, 2);
    EXPECT_EQ(rules.readReceiptQuantity(QStringLiteral("2.5"), 0, false).value, 3);
    EXPECT_EQ(rules.readReceiptQuantity(QStringLiteral("-2.5"), 0, false).value, -3); // half away from zero
    EXPECT_EQ(rules.readReceiptPrice(QStringLiteral("3.6"), 2).value, 4);
    const qint64 row = line(X);
    EXPECT_TRUE(rules.enterReceiptQuantity(Lines, row, 3).accepted());
    EXPECT_TRUE(rules.enterReceiptPrice(Lines, row, 3).accepted());
    const qint64 second = line(X);
    EXPECT_TRUE(rules.enterReceiptQuantity(Lines, second, 4).accepted());
    // The average is rounded to the pattern first and the value follows it: 7·4 = 28, not 25.
    EXPECT_TRUE(rules.enterReceiptPrice(Lines, second, 4).accepted()); // (3·3 + 4·4)/7 = 3.57 → 4
    EXPECT_EQ(stock(), (StockRow{7, 4, 28}));
    // Five places: 1.234565 goes up to 1.23457.
    EXPECT_EQ(StockRules(db(), QStringLiteral("0.00000")).rounded(1.234565), 1.23457);
}

TEST_F(StockRulesTest, DecimalQuantitiesLeaveNoBinaryNoise) {
    struct Case {
        const char* what;
        std::function<void(StockRules&)> steps;
        StockRow after;
    };
    // A priced receipt: quantity first, then price, as a user enters them.
    const auto receipt = [this](StockRules& r, double q, double p) {
        const qint64 row = line(X);
        EXPECT_TRUE(r.enterReceiptQuantity(Lines, row, q).accepted());
        EXPECT_TRUE(r.enterReceiptPrice(Lines, row, p).accepted());
        return row;
    };
    // Returns the IssueEntry so a case can check refusal and message.
    const auto issue = [this](StockRules& r, double q) {
        const qint64 row = issueLine(X);
        return r.enterIssueQuantity(Issues, row, q);
    };
    const std::vector<Case> cases = {
        {"0.1 @ 1.23 and 0.2 @ 4.56, both deleted",
         [&](StockRules& r) {
             const qint64 a = receipt(r, 0.1, 1.23), b = receipt(r, 0.2, 4.56);
             // (0.1·1.23 + 0.2·4.56) / 0.3 = 3.45; the value 1.035 comes out as 1.04, up at the
             // pattern.
             EXPECT_EQ(stock(), (StockRow{0.3, 3.45, 1.04}));
             EXPECT_TRUE(r.deleteReceiptLine(Lines, a).accepted());
             EXPECT_TRUE(r.deleteReceiptLine(Lines, b).accepted());
         },
         {0, 0, 0}},
        {"whole stock returned at another price keeps the cost, value 0",
         [&](StockRules& r) {
             receipt(r, 0.1, 5);
             receipt(r, 0.2, 5);
             const qint64 back = line(X);
             const EntryReading n = r.readReceiptQuantity(QStringLiteral("0.3"), 0, true);
             EXPECT_TRUE(r.enterReceiptQuantity(Lines, back, n.value).accepted());
             // The whole 0.3 goes out, so the cost stays 5 with value 0 although the return is
             // priced at 6.
             EXPECT_TRUE(r.enterReceiptPrice(Lines, back, 6).accepted());
             EXPECT_EQ(figures(back), (LineFigures{-0.3, 6, -1.8}));
         },
         {0, 5, 0}},
        {"0.7 received, 0.4 issued, the 0.3 left issued",
         [&](StockRules& r) {
             receipt(r, 0.7, 2);
             EXPECT_TRUE(issue(r, 0.4).accepted());
             const IssueEntry rest = issue(r, 0.3);
             EXPECT_TRUE(rest.accepted()) << rest.message.toStdString();
         },
         {0, 2, 0}},
        {"more than the 0.3 left is refused with the figure shown",
         [&](StockRules& r) {
             receipt(r, 0.7, 2);
             EXPECT_TRUE(issue(r, 0.4).accepted());
             // After 0.4 of 0.7 the 0.3 left is the most allowed; the message shows it as " .3"
             // without a leading zero.
             EXPECT_EQ(issue(r, 0.4).message, QStringLiteral("该种产品总库存量为： .3个，最多只能发出 .3个"));
         },
         {0.3, 2, 0.6}},
        {"1.1 + 2.2 received, 3.3 issued and given back",
         [&](StockRules& r) {
             receipt(r, 1.1, 3);
             receipt(r, 2.2, 3);
             const qint64 out = issueLine(X);
             EXPECT_TRUE(r.enterIssueQuantity(Issues, out, 3.3).accepted());
             EXPECT_EQ(stock().quantity, 0);
             // Giving back the 3.3 issued restores it at the cost 3: 9.9.
             EXPECT_TRUE(r.deleteIssueLine(Issues, out).accepted());
         },
         {3.3, 3, 9.9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* t : {"DELETE FROM 产品明细", "DELETE FROM 进货数据", "DELETE FROM 发出存货"})
            db().exec(QString::fromUtf8(t));
        product(X, 0, 0, 0);
        StockRules rules(db(), pattern);
        c.steps(rules);
        // The expected rows must match exactly, which holds only because every stored figure is
        // rounded to the pattern.
        EXPECT_EQ(stock(), c.after); // exactly: the figures are stored rounded
    }
}

// Reading typed text: blank text is Silent with value 0 and no message, text with no number is
// Refused, leading digits are read and the rest ignored, and the product of the value with the
// line's other cell is capped.
TEST_F(StockRulesTest, TypedTextCases) {
    StockRules rules(db(), pattern);
    using O = EntryReading::Outcome;
    struct Case {
        const char* typed;
        double otherCell; // the line's price for a quantity, its quantity for a price
        O outcome;
        double value;
        QString message;
    };
    const std::vector<Case> quantities = {
        {"", 0, O::Silent, 0, {}},
        {"   ", 5, O::Silent, 0, {}},
        {"abc", 0, O::Refused, 0, ZeroQuantityText},
        {"12abc", 0, O::Accepted, 12, {}},
        {" 7 ", 0, O::Accepted, 7, {}},
        {"10000000000", 100, O::Accepted, 1e10, {}}, // exactly 1e12 is allowed
        {"10000000001", 100, O::Refused, 0, TooLargeText},
        {"-10000000001", 100, O::Accepted, -10000000001, {}}, // a negative product never hits the cap
    };
    for (const Case& c : quantities) {
        const EntryReading r = rules.readReceiptQuantity(QString::fromUtf8(c.typed), c.otherCell, false);
        EXPECT_EQ(r.outcome, c.outcome) << c.typed;
        EXPECT_EQ(r.value, c.value) << c.typed;
        EXPECT_EQ(r.message, c.message) << c.typed;
    }
    const std::vector<Case> prices = {
        {"", 10, O::Silent, 0, {}},
        {"  ", 10, O::Silent, 0, {}},
        {"x", 10, O::Refused, 0, ZeroPriceText},
        {"12abc", 10, O::Accepted, 12, {}},
        {"-3", 10, O::Accepted, -3, {}},               // a negative price is taken
        {"1.5e12", 0.5, O::Refused, 0, ZeroPriceText}, // within the product cap, above the price cap
        {"1e12", 1, O::Accepted, 1e12, {}},
        {"200000000000", 10, O::Refused, 0, TooLargeText},
        {"200000000000", -10, O::Accepted, 2e11, {}},
    };
    for (const Case& c : prices) {
        const EntryReading r = rules.readReceiptPrice(QString::fromUtf8(c.typed), c.otherCell);
        EXPECT_EQ(r.outcome, c.outcome) << c.typed;
        EXPECT_EQ(r.value, c.value) << c.typed;
        EXPECT_EQ(r.message, c.message) << c.typed;
    }
}

// Pricing a line already counted in the stock: with no cost yet the stock takes the price whatever
// its size; with no stock a cost already there is kept and the value is 0. Either way the line
// gets the price and its rounded total.
TEST_F(StockRulesTest, AverageCasesAndEmptyStock) {
    StockRules rules(db(), pattern);
    struct Case {
        const char* what;
        StockRow before;
        LineFigures line; // already booked in the stock row
        double price;
        StockRow after;
    };
    const std::vector<Case> cases = {
        {"no cost yet takes the price whatever the stock", {30, 0, 0}, {10, 0, 0}, 7, {30, 7, 210}},
        {"no cost and no stock", {0, 0, 0}, {-5, 0, 0}, 7, {0, 7, 0}},
        {"no stock keeps the average, value 0", {0, 4, 0}, {-5, 0, 0}, 3, {0, 4, 0}},
        {"no stock after a priced return keeps it too", {0, 4, 0}, {-5, 2, -10}, 3, {0, 4, 0}},
    };
    for (const Case& c : cases) {
        db().exec(QStringLiteral("DELETE FROM 产品明细"));
        product(X, c.before.quantity, c.before.price, c.before.value);
        const qint64 row = line(X, c.line);
        const LineFigures now = rules.enterReceiptPrice(Lines, row, c.price).figures;
        EXPECT_EQ(stock(), c.after) << c.what;
        EXPECT_EQ(now, (LineFigures{c.line.quantity, c.price, rules.rounded(c.line.quantity * c.price)}))
            << c.what;
    }
}

// Taking a receipt line back out of the stock.
TEST_F(StockRulesTest, ReversalCases) {
    StockRules rules(db(), pattern);
    struct Case {
        const char* what;
        StockRow before;
        LineFigures line;
        StockRow after;
    };
    const std::vector<Case> cases = {
        {"priced line holding the whole stock", {10, 6, 60}, {10, 6, 60}, {0, 0, 0}},
        {"unpriced line keeps the average", {10, 6, 60}, {4, 0, 0}, {6, 6, 36}},
        {"unpriced line holding the whole stock", {10, 6, 60}, {10, 0, 0}, {0, 6, 0}},
        {"priced return line", {6, 4.33, 25.98}, {-4, 6, -24}, {10, 5, 50}},
        {"blank figures only recompute the value", {3, 2.5, 99}, {0, 0, 0}, {3, 2.5, 7.5}},
    };
    for (const Case& c : cases) {
        db().exec(QStringLiteral("DELETE FROM 产品明细"));
        product(X, c.before.quantity, c.before.price, c.before.value);
        rules.reverseReceipt({X, c.line});
        EXPECT_EQ(stock(), c.after) << c.what;
    }
}

TEST_F(StockRulesTest, IssueGiveBackKeepsTheAverage) {
    StockRules rules(db(), pattern);
    product(X, 7, 3.333, 23.33);
    rules.giveBackIssue({X, {3, 9.9, 29.7}});
    // 10·3.333 = 33.33.
    EXPECT_EQ(stock(), (StockRow{10, 3.333, 33.33}));
    rules.giveBackIssue({X, {-4, 9.9, -39.6}}); // a sales return line takes its units out again
    // 6·3.333 = 19.998, stored as 20 at the pattern.
    EXPECT_EQ(stock(), (StockRow{6, 3.333, 20}));
}

// A product row that is missing or has a figure that is not a number: every entry reports it with
// DamagedProductText, and the line figures, product row and transaction state are all left as they
// were.
TEST_F(StockRulesTest, DamagedOrMissingProductRowIsReportedAndNothingChanges) {
    StockRules rules(db(), pattern);
    using O = LineEntry::Outcome;
    struct Case {
        const char* what;
        const char* tamper; // run after the product row X (10 / 5 / 50) is written; empty for none
        bool missing;
    };
    const std::vector<Case> cases = {
        {"数量 empty", "UPDATE 产品明细 SET 数量=NULL", false},
        {"数量 text", "UPDATE 产品明细 SET 数量='abc'", false},
        {"单价 text", "UPDATE 产品明细 SET 单价='x'", false},
        {"总价 text", "UPDATE 产品明细 SET 总价='?'", false},
        {"row gone", "DELETE FROM 产品明细", true},
    };
    for (const Case& c : cases) {
        db().exec(QStringLiteral("DELETE FROM 产品明细"));
        db().exec(QStringLiteral("DELETE FROM 进货数据"));
        db().exec(QStringLiteral("DELETE FROM 发出存货"));
        product(X, 10, 5, 50);
        const qint64 receipt = line(X, {100, 2, 200});
        const qint64 issue = issueLine(X, {4, 0, 0});
        // Each case's tamper runs after the rows are written, so the lines exist before the
        // product row breaks.
        db().exec(QString::fromUtf8(c.tamper));
        const auto productRows = [&] {
            return db().rows(QStringLiteral("SELECT 数量, 单价, 总价 FROM 产品明细"));
        };
        const auto before = productRows();
        const O expected = c.missing ? O::ProductMissing : O::ProductDamaged;

        const LineEntry q = rules.enterReceiptQuantity(Lines, receipt, 80);
        EXPECT_EQ(q.outcome, expected) << c.what;
        EXPECT_EQ(q.message, DamagedProductText) << c.what;
        EXPECT_EQ(rules.enterReceiptPrice(Lines, receipt, 3).outcome, expected) << c.what;
        const IssueEntry i = rules.enterIssueQuantity(Issues, issue, 1);
        EXPECT_EQ(i.outcome, expected) << c.what; // never "请先采购"
        EXPECT_EQ(i.message, DamagedProductText) << c.what;
        EXPECT_EQ(figures(receipt), (LineFigures{100, 2, 200})) << c.what;
        EXPECT_EQ(StockRules(db(), pattern).readLine(Issues, issue)->figures, (LineFigures{4, 0, 0}))
            << c.what;
        // stockOf gives nothing for a damaged or missing row, which stock() shows as 0.
        EXPECT_EQ(stock(X).quantity, 0) << c.what; // stockOf knows no such stock
        EXPECT_FALSE(rules.stockOf(X)) << c.what;

        if (c.missing) {
            // The way out the message names: the line can still be deleted (nothing to take back).
            EXPECT_TRUE(rules.deleteIssueLine(Issues, issue).accepted()) << c.what;
            EXPECT_TRUE(rules.deleteReceiptLine(Lines, receipt).accepted()) << c.what;
        } else {
            // With a damaged row, deletions are refused too, so both line rows remain.
            EXPECT_EQ(rules.deleteReceiptLine(Lines, receipt).outcome, expected) << c.what;
            EXPECT_EQ(rules.deleteIssueLine(Issues, issue).outcome, expected) << c.what;
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM 进货数据")).toInt(), 1) << c.what;
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM 发出存货")).toInt(), 1) << c.what;
            // A take-back inside a pick throws, so the pick rolls back.
            EXPECT_THROW(rules.reverseReceipt(*rules.readLine(Lines, receipt)), db::DbError) << c.what;
            EXPECT_THROW(rules.giveBackIssue(*rules.readLine(Issues, issue)), db::DbError) << c.what;
        }
        EXPECT_EQ(productRows(), before) << c.what;
        // No transaction may be left open after any refused call.
        EXPECT_FALSE(db().inTransaction()) << c.what;
    }
}

// Triggers make every write to 进货数据 abort; each call must throw and leave the product row as
// booked, and repeating the attempt shows nothing is counted twice.
TEST_F(StockRulesTest, FailedEntryOrDeletionChangesNothing) {
    product(X, 10, 5, 50);
    StockRules rules(db(), pattern);
    const qint64 row = line(X);
    EXPECT_TRUE(rules.enterReceiptQuantity(Lines, row, 10).accepted());
    EXPECT_TRUE(rules.enterReceiptPrice(Lines, row, 8).accepted());
    const StockRow booked = stock();

    // The line row cannot be written or deleted: the product row must stay as it was each time.
    db().exec(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON 进货数据 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    db().exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON 进货数据 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW((void)rules.enterReceiptQuantity(Lines, row, 15), db::DbError);
        EXPECT_THROW((void)rules.enterReceiptPrice(Lines, row, 6), db::DbError);
        EXPECT_THROW((void)rules.deleteReceiptLine(Lines, row), db::DbError);
        EXPECT_EQ(stock(), booked);
        EXPECT_FALSE(db().inTransaction());
    }
    db().exec(QStringLiteral("DROP TRIGGER refuse_update"));
    db().exec(QStringLiteral("DROP TRIGGER refuse_delete"));
    EXPECT_TRUE(rules.enterReceiptQuantity(Lines, row, 15).accepted()); // counted once, after the failures
    // 5 more units at the average 6.5: 130 + 32.5 = 162.5 over 25.
    EXPECT_EQ(stock(), (StockRow{25, 6.5, 162.5}));
    EXPECT_TRUE(rules.deleteReceiptLine(Lines, row).accepted());
    EXPECT_EQ(stock(), (StockRow{10, 4.25, 42.5})); // (162.5 − 15·8) / 10
}

// A stock change outside a document line (an import, a receipt, a give-back) moves the value with the
// quantity at the product's cost, at the pattern.
TEST_F(StockRulesTest, AStockMovedAtCostKeepsItsValueAtItsQuantityTimesItsPrice) {
    // MoveStockAtCost: the new value is the new quantity times the stored price, rounded to the
    // pattern. The expected text joins the stored 数量 and 总价 in SQL.
    const struct {
        const char* what;
        QVariant price; // 单价 as stored
        double quantity, value, change;
        QString after; // 数量/总价
    } cases[] = {
        {"a sale of 0.7 out of 2.35 at 4.35", 4.35, 2.35, 10.22, -0.7, "1.65/7.18"},
        {"0.1 back onto 0.6: 3.045 rounds up", 4.35, 0.6, 2.61, 0.1, "0.7/3.05"},
        {"a stale value put right", 4.0, 50, 200, -4, "46.0/184.0"},
        {"all of 0.3 out: no stock, no value", 4.35, 0.3, 1.31, -0.3, "0.0/0.0"},
        {"below zero", 2.0, 0.1, 0.2, -0.7, "-0.6/-1.2"},
        {"an empty price counts as 0", QVariant(), 1, 5, 0.1, "1.1/0.0"},
        {"a price that is not a number leaves the value", "x", 1, 5, 0.1, "1.1/5.0"},
    };
    const vb::Decimals d(pattern);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("DELETE FROM 产品明细"));
        product(X, c.quantity, 0, c.value);
        db().exec(QStringLiteral("UPDATE 产品明细 SET 单价=?"), {c.price});
        const qint64 row = db().scalar(QStringLiteral("SELECT rowid FROM 产品明细")).toLongLong();
        MoveStockAtCost(db(), d, row, c.change);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT 数量||'/'||总价 FROM 产品明细")).toString(), c.after);
    }
    // A row that is gone: nothing.
    MoveStockAtCost(db(), d, 999, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM 产品明细")).toInt(), 1);
}

} // namespace
