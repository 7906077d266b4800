/*
 * Drives the stock effect of each kind of document line through MakeStockEffect: reading what the
 * user types, entering a line's quantity and price, taking a line back, and deleting it. After
 * each step the test checks the product's stock row, its quantity, average price and value, in
 * 产品明细. Receipts and issues move that row, a transfer line never does, and a refused or failing
 * step leaves it as it was.
 */
#include "core/schema_names.h"
#include "platform/db/db_error.h"
#include "stock/stock_effects.h"
#include "tests/stock/stock_fixture.h"

using namespace stock;
using core::ProductKey;
using stock_tests::X;

namespace {

// Two decimals, used for rounding prices and values.
const QString Pattern = QStringLiteral("0.00");

class StockEffectsTest : public stock_tests::StockBooksTest {
  protected:
    // X alone in 产品明细.
    void product(double q, double a, double v) {
        // Emptying 产品明细 first leaves exactly one row, so stock() reads X's.
        db().exec(QStringLiteral("DELETE FROM 产品明细"));
        StockBooksTest::product(X, q, a, v);
    }
    // A line of X with no figures yet in 进货数据 or 发出存货.
    qint64 line(const QString& table) {
        // Lines of 进货数据 carry a stock-in number, and other tables a delivery number.
        const QString& number = table == core::tables::StockInLines ? core::columns::StockInNumber
                                                                    : core::columns::DeliveryNumber;
        return documentLine(table, X, {}, {{number, QStringLiteral("2024050001")}});
    }
    // Assumes X is in 产品明细, which product() ensures.
    StockRow stock() { return *StockRules(db(), Pattern).stockOf(X); }
};

TEST_F(StockEffectsTest, EachKindMovesTheStockItsWay) {
    struct Case {
        StockEffectKind kind;
        const char* table;
        StockRow afterQuantity, afterPrice, afterTakeBack, afterDelete;
    };
    // 0.7 at 2.5 on a product of 10 at 5.
    const Case cases[] = {
        {StockEffectKind::Receipt,
         "进货数据",
         {10.7, 5, 53.5},
         {10.7, 4.84, 51.79},
         {10, 5, 50},
         {10, 5, 50}},
        {StockEffectKind::Issue, "发出存货", {9.3, 5, 46.5}, {9.3, 5, 46.5}, {10, 5, 50}, {10, 5, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + std::to_string(static_cast<int>(c.kind)));
        product(10, 5, 50);
        const QString table = QString::fromUtf8(c.table);
        const qint64 row = line(table);
        const auto effect = MakeStockEffect(c.kind, db(), Pattern);
        const EntryReading q = effect->readQuantity(QStringLiteral("0.7"), 0, false);
        ASSERT_TRUE(q.accepted());
        const LineEntry e = effect->enterQuantity(table, row, q.value);
        EXPECT_TRUE(e.accepted());
        EXPECT_EQ(e.figures, (LineFigures{0.7, 0, 0}));
        EXPECT_EQ(stock(), c.afterQuantity);
        const EntryReading p = effect->readPrice(QStringLiteral("2.5"), q.value);
        ASSERT_TRUE(p.accepted());
        const LineEntry priced = effect->enterPrice(table, row, p.value);
        EXPECT_TRUE(priced.accepted());
        EXPECT_EQ(priced.figures, (LineFigures{0.7, 2.5, 1.75}));
        EXPECT_EQ(stock(), c.afterPrice);
        {
            // The transaction is never committed, so the take-back is undone when it closes, as
            // the next check shows.
            db::Transaction t(db()); // a re-pick's take-back, not kept
            effect->takeBack(table, row);
            EXPECT_EQ(stock(), c.afterTakeBack);
        }
        EXPECT_EQ(stock(), c.afterPrice);
        EXPECT_TRUE(effect->deleteLine(table, row).accepted());
        EXPECT_EQ(stock(), c.afterDelete);
        // A second delete finds no line and reports LineGone instead of moving the stock again.
        EXPECT_EQ(effect->deleteLine(table, row).outcome, LineEntry::Outcome::LineGone);
    }
}

TEST_F(StockEffectsTest, FailedIssueEntryOrDeletionChangesNothing) {
    product(10, 5, 50);
    const QString table = QStringLiteral("发出存货");
    const qint64 row = line(table);
    const auto issue = MakeStockEffect(StockEffectKind::Issue, db(), Pattern);
    ASSERT_TRUE(issue->enterQuantity(table, row, 3).accepted());
    ASSERT_TRUE(issue->enterPrice(table, row, 8).accepted());
    const StockRow booked = stock();
    // Issuing 3 leaves 10 − 3 = 7 at 5. The issue price of 8 does not change it.
    ASSERT_EQ(booked, (StockRow{7, 5, 35}));

    // Not enough stock: refused, nothing written.
    const LineEntry refused = issue->enterQuantity(table, row, 10.5);
    EXPECT_FALSE(refused.accepted());
    EXPECT_FALSE(refused.message.isEmpty());
    EXPECT_EQ(stock(), booked);

    // The line row cannot be written or deleted: the product row must stay as it was each time.
    db().exec(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON 发出存货 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    db().exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON 发出存货 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Two rounds show that a failure leaves no transaction open and no stock change that a later
    // attempt would add to.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW((void)issue->enterQuantity(table, row, 4.5), db::DbError);
        EXPECT_THROW((void)issue->enterPrice(table, row, 6), db::DbError);
        EXPECT_THROW((void)issue->deleteLine(table, row), db::DbError);
        EXPECT_EQ(stock(), booked);
        EXPECT_FALSE(db().inTransaction());
    }
    db().exec(QStringLiteral("DROP TRIGGER refuse_update"));
    db().exec(QStringLiteral("DROP TRIGGER refuse_delete"));
    // 4.5 replaces the line's 3: 10 − 4.5 = 5.5 at 5, a value of 27.5.
    EXPECT_TRUE(issue->enterQuantity(table, row, 4.5).accepted()); // counted once, after the failures
    EXPECT_EQ(stock(), (StockRow{5.5, 5, 27.5}));
    EXPECT_TRUE(issue->deleteLine(table, row).accepted());
    // Deleting the line puts its 4.5 back, so the stock returns to the product's starting figures.
    EXPECT_EQ(stock(), (StockRow{10, 5, 50}));
}

// A transfer line holds a quantity only (商品调拔 has no price): it reads any non-zero number, negative
// ones included, and never touches the product's stock row.
TEST_F(StockEffectsTest, ATransferLineTakesItsQuantityOnlyAndLeavesTheStockAlone) {
    namespace columns = core::columns;
    product(10, 5, 50);
    const QString table = core::tables::TransferSlips;
    const auto transfer = MakeStockEffect(StockEffectKind::Transfer, db(), Pattern);
    struct Reading {
        const char* typed;
        EntryReading::Outcome outcome;
        double value;
    };
    using O = EntryReading::Outcome;
    // A typed value reads up to the first non-digit, with spaces dropped, and rounds to the
    // pattern: 2.345 gives 2.35, and 0.004 rounds to 0. Zero, text and an empty entry are silent;
    // an overflowing or too large number is refused with a message.
    const Reading readings[] = {
        {"-5", O::Accepted, -5},   {"12abc", O::Accepted, 12}, {"2.345", O::Accepted, 2.35},
        {"0.7", O::Accepted, 0.7}, {" 1 2", O::Accepted, 12},  {"0", O::Silent, 0},
        {"abc", O::Silent, 0},     {"", O::Silent, 0},         {"0.004", O::Silent, 0},
        {"1e309", O::Refused, 0},  {"2e15", O::Refused, 0}};
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.typed);
        const EntryReading read = transfer->readQuantity(QString::fromUtf8(r.typed), 0, false);
        EXPECT_EQ(read.outcome, r.outcome);
        if (r.outcome == O::Accepted) {
            EXPECT_DOUBLE_EQ(read.value, r.value);
        }
        if (r.outcome == O::Refused) {
            EXPECT_EQ(read.message, TransferQuantityRefusedText);
        }
    }
    // 商品调拔 has no price, so the row holds only the key, a transfer number and a sent flag of 0.
    const qint64 row = testing_support::insertFilledRow(db(), table,
                                                        {{columns::CategoryLevel1, X.level1},
                                                         {columns::ProductName, X.name},
                                                         {columns::Specification, X.spec},
                                                         {columns::Unit, X.unit},
                                                         {columns::TransferNumber, "000000001"},
                                                         {columns::Sent, "0"}});
    for (double q : {0.7, -2.35}) {
        const LineEntry e = transfer->enterQuantity(table, row, q);
        EXPECT_TRUE(e.accepted());
        // The quantity is stored as entered, negative ones too.
        EXPECT_DOUBLE_EQ(db().scalar("SELECT 数量 FROM 商品调拔 WHERE rowid=?", {row}).toDouble(), q);
        EXPECT_EQ(stock(), (StockRow{10, 5, 50}));
    }
    {
        db::Transaction t(db());
        transfer->takeBack(table, row);
        EXPECT_EQ(stock(), (StockRow{10, 5, 50}));
    }
    EXPECT_TRUE(transfer->deleteLine(table, row).accepted());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 商品调拔").toInt(), 0);
    EXPECT_EQ(transfer->deleteLine(table, row).outcome, LineEntry::Outcome::LineGone);
    // Once the row is gone, entering a quantity is not accepted.
    EXPECT_FALSE(transfer->enterQuantity(table, row, 3).accepted());
    EXPECT_EQ(stock(), (StockRow{10, 5, 50}));
}

} // namespace
