/*
 * Tests PickProductIntoDocument, which puts a chosen product key into the current line of a
 * document table through a TestLine target. The pick first takes the line's figures back into the
 * old product's stock, then rewrites the line with the new key and zeroed figures. The fixture
 * seeds two products with decimal pattern 0.00: the screw holds 10 at a unit cost of 2, and the
 * wrench 3 at 7. The helpers add lines and read back a line's row or a product's figures. Further
 * tests cover the failure rollback, refusals for the operator level, a missing line and damaged or
 * nameless keys, and the one-product query builder.
 */
#include "catalogue/product_pick.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/level_guard.h"
#include "tests/catalogue/test_line.h"
#include "tests/masterdata/master_data_fixture.h"

#include <QFile>

using namespace catalogue;
using catalogue_tests::TestLine;

namespace {

// A single space, the value a blank key column holds; a key of eight of these selects no product.
const QString B = QStringLiteral(" ");

class ProductPickTest : public masterdata_tests::MasterDataTest {
  protected:
    // Pattern 0.00 gives two decimal places, so every take-back figure is rounded to cents. For
    // example, 1.666.. becomes 1.67.
    void SetUp() override {
        MasterDataTest::SetUp();
        core::session().DecimalPattern = QStringLiteral("0.00");
        addProduct({QStringLiteral("五金")}, QStringLiteral("螺丝"), QStringLiteral("M4"),
                   QStringLiteral("个"), 10, 2);
        // The wrench's levels hold apostrophes and a double quote, so a pick that pasted key text
        // into SQL instead of binding it would break on this product.
        addProduct({QStringLiteral("O'Neil"), QStringLiteral("型号 5'6\"")}, QStringLiteral("扳手"), B,
                   QStringLiteral("把"), 3, 7);
    }
    // Key order is five levels, then name, spec and unit, the same order as the key columns in
    // addLine's INSERT.
    core::ProductKey screw() const {
        return {QStringLiteral("五金"), B, B, B, B, QStringLiteral("螺丝"), QStringLiteral("M4"),
                QStringLiteral("个")};
    }
    core::ProductKey wrench() const {
        return {QStringLiteral("O'Neil"), QStringLiteral("型号 5'6\""), B, B, B, QStringLiteral("扳手"), B,
                QStringLiteral("把")};
    }
    // A line of the table holding `key` with its figures; returns its rowid.
    qint64 addLine(const QString& table, const core::ProductKey& key, double q, double p, double t) {
        // key.values() must give the eight key columns in column order; q, p and t are appended
        // for 数量, 单价 and 总价. The table name is spliced in with arg, so only the fixed table names
        // used here go through it.
        db().exec(
            QStringLiteral("INSERT INTO %1 (一级类型, 二级类型, 三级类型, 四级类型, 五级类型, 产品名称, "
                           "规格型号, 单位, 数量, 单价, 总价) VALUES (?,?,?,?,?,?,?,?,?,?,?)")
                .arg(table),
            key.values() + QVariantList{q, p, t});
        // The new rowid is what a test stores in TestLine::row to make this the current line.
        return db().lastInsertRowId();
    }
    // Columns come back in insert order: the first eight are the key and the last three the
    // figures, which is why tests slice with mid(0, 8) and mid(8).
    QVariantList lineRow(const QString& table, qint64 rowId) {
        return db()
            .rows(QStringLiteral(
                      "SELECT 一级类型, 二级类型, 三级类型, 四级类型, 五级类型, 产品名称, 规格型号, 单位, "
                      "数量, 单价, 总价 FROM %1 WHERE rowid=?")
                      .arg(table),
                  {rowId})
            .front();
    }
    // Matches the product by ProductKey::condition with the key's values bound, and reads its
    // quantity, unit cost and value.
    QVariantList figures(const core::ProductKey& key) {
        return db()
            .rows(QStringLiteral("SELECT 数量, 单价, 总价 FROM 产品明细 WHERE ") +
                      core::ProductKey::condition(),
                  key.values())
            .front();
    }
    // The guard flag in 修改数据成功否; it reads "1" once a pick has finished or been rolled back.
    QString flag() { return company::ReadModifyFlag(QStringLiteral("修改数据成功否")); }
};

// A receipt of 4 at 2.5 (total 10) is moved from the screw to the wrench. The screw's stock goes
// 10 - 4 = 6, and its value 20 - 10 = 10 over 6 gives the unit cost. The wrench gains nothing from
// the pick itself.
TEST_F(ProductPickTest, ReceiptLineTakesTheNewProductAndGivesBackTheOldOnesQuantityAndValue) {
    TestLine line(QStringLiteral("进货数据"), TestLine::Rule::StockIn);
    line.row = addLine(QStringLiteral("进货数据"), screw(), 4, 2.5, 10);
    EXPECT_EQ(PickProductIntoDocument(db(), wrench(), line), PickOutcome::Written);
    EXPECT_EQ(lineRow(QStringLiteral("进货数据"), *line.row),
              (wrench().values() + QVariantList{0.0, 0.0, 0.0}));
    // 10 - 4 left; (20 - 10) / 6 = 1.666.. rounded; the value 6 x 1.67.
    EXPECT_EQ(figures(screw()), (QVariantList{6.0, 1.67, 10.02}));
    EXPECT_EQ(figures(wrench()), (QVariantList{3.0, 7.0, 21.0}));
    // The flag reads "0" while takeBackLine runs and "1" afterwards, so the pick lowers the flag
    // around the take-back.
    EXPECT_EQ(line.flagDuringTakeBack, QStringLiteral("0"));
    EXPECT_EQ(flag(), QStringLiteral("1"));
    // lineWritten is reported once, with the line's own rowid.
    EXPECT_EQ(line.written, QList<qint64>{*line.row});
    // A written pick leaves a copy under the company database's name in the journal folder.
    EXPECT_TRUE(QFile::exists(company::JournalFolder() + u'/' + company::companyDatabaseName()));
}

// The issue rule only adds the quantity back: 10 + 3 = 13 at the unchanged cost of 2 gives a value
// of 26. The line's price of 5 is never used.
TEST_F(ProductPickTest, IssueLineGivesBackItsQuantityAtTheProductsOwnUnitCost) {
    TestLine line(QStringLiteral("发出存货"), TestLine::Rule::StockOut);
    // Sold at 5 a piece: the sale price does not reach the product's cost.
    line.row = addLine(QStringLiteral("发出存货"), screw(), 3, 5, 15);
    EXPECT_EQ(PickProductIntoDocument(db(), wrench(), line), PickOutcome::Written);
    EXPECT_EQ(lineRow(QStringLiteral("发出存货"), *line.row),
              (wrench().values() + QVariantList{0.0, 0.0, 0.0}));
    EXPECT_EQ(figures(screw()), (QVariantList{13.0, 2.0, 26.0}));
    EXPECT_EQ(flag(), QStringLiteral("1"));
}

TEST_F(ProductPickTest, NewLineOrTheSameProductAgain) {
    // A new line: its blank key selects no product; only the line is written.
    TestLine blank(QStringLiteral("进货数据"), TestLine::Rule::StockIn);
    // A blank key finds no row in 产品明细, so the take-back updates no product.
    blank.row = addLine(QStringLiteral("进货数据"), {B, B, B, B, B, B, B, B}, 0, 0, 0);
    EXPECT_EQ(PickProductIntoDocument(db(), screw(), blank), PickOutcome::Written);
    EXPECT_EQ(lineRow(QStringLiteral("进货数据"), *blank.row).mid(0, 8), screw().values());
    // The screw keeps 10, 2, 20: picking a product into a line does not add the line's figures to
    // it.
    EXPECT_EQ(figures(screw()), (QVariantList{10.0, 2.0, 20.0}));
    // The product the line already holds: its figures are taken back and cleared all the same.
    TestLine same(QStringLiteral("发出存货"), TestLine::Rule::StockOut);
    // Re-picking the wrench on its own issue line still gives back its 1: 3 + 1 = 4 at 7, a value
    // of 28.
    same.row = addLine(QStringLiteral("发出存货"), wrench(), 1, 9, 9);
    EXPECT_EQ(PickProductIntoDocument(db(), wrench(), same), PickOutcome::Written);
    EXPECT_EQ(figures(wrench()), (QVariantList{4.0, 7.0, 28.0}));
    EXPECT_EQ(lineRow(QStringLiteral("发出存货"), *same.row).mid(8), (QVariantList{0.0, 0.0, 0.0}));
}

// Two failures: the take-back throws after it has already updated the product, or it throws
// because the line's row was deleted. Either way both products, the line and the flag must end as
// they were, with no lineWritten and only the damaged-product prompt.
TEST_F(ProductPickTest, AFailureInTheMiddleChangesNothingAndSetsTheFlagBack) {
    struct Case {
        const char* label;
        bool failAfterTakeBack;
        bool lineGone;
    };
    // Each case replaces the line, so the table is emptied at the end of each pass and the second
    // case starts with no leftover lines.
    for (const Case c :
         {Case{"take-back fails after its update", true, false}, Case{"the line is gone", false, true}}) {
        SCOPED_TRACE(c.label);
        prompts.clear();
        TestLine line(QStringLiteral("进货数据"), TestLine::Rule::StockIn);
        line.row = addLine(QStringLiteral("进货数据"), screw(), 4, 2.5, 10);
        const QVariantList before = lineRow(QStringLiteral("进货数据"), *line.row);
        line.failAfterTakeBack = c.failAfterTakeBack;
        if (c.lineGone) {
            // A table without the row: the take-back finds no line and throws.
            const qint64 id = *line.row;
            db().exec(QStringLiteral("DELETE FROM 进货数据 WHERE rowid=?"), {id});
        }
        // Both products are back at their seeded figures, so the product update made before the
        // throw was rolled back.
        EXPECT_EQ(PickProductIntoDocument(db(), wrench(), line), PickOutcome::Failed);
        EXPECT_EQ(figures(screw()), (QVariantList{10.0, 2.0, 20.0}));
        EXPECT_EQ(figures(wrench()), (QVariantList{3.0, 7.0, 21.0}));
        if (!c.lineGone) {
            EXPECT_EQ(lineRow(QStringLiteral("进货数据"), *line.row), before);
        }
        EXPECT_EQ(flag(), QStringLiteral("1"));
        EXPECT_TRUE(line.written.isEmpty());
        EXPECT_EQ(prompts.texts(), QStringList{DamagedProductText});
        db().exec(QStringLiteral("DELETE FROM 进货数据"));
    }
}

// Operator level "2" is refused with NoRightText and the line is untouched. The level goes back to
// "1" because the following pick with no line relies on it, and the session is shared.
TEST_F(ProductPickTest, BrowsingOperatorOrNoCurrentLineWritesNothing) {
    TestLine line(QStringLiteral("进货数据"), TestLine::Rule::StockIn);
    line.row = addLine(QStringLiteral("进货数据"), screw(), 4, 2.5, 10);
    const QVariantList before = lineRow(QStringLiteral("进货数据"), *line.row);
    core::session().OperatorLevel = QStringLiteral("2");
    EXPECT_EQ(PickProductIntoDocument(db(), wrench(), line), PickOutcome::Refused);
    EXPECT_EQ(prompts.texts(), QStringList{core::NoRightText});
    EXPECT_EQ(lineRow(QStringLiteral("进货数据"), *line.row), before);
    core::session().OperatorLevel = QStringLiteral("1");

    TestLine none(QStringLiteral("进货数据"), TestLine::Rule::StockIn);
    // A TestLine with no row returns NoLine, and no product figures change.
    EXPECT_EQ(PickProductIntoDocument(db(), wrench(), none), PickOutcome::NoLine);
    EXPECT_EQ(figures(screw()), (QVariantList{10.0, 2.0, 20.0}));
}

// CheckPickable: a full key passes with no prompt. A key whose first level is blank gives
// DamagedProductText with an Error icon. A name of only spaces gives NoProductText with a Question
// icon.
TEST_F(ProductPickTest, DamagedOrNamelessRowsAreRefusedWithTheirMessages) {
    struct Case {
        core::ProductKey key;
        bool pickable;
        QString message;
        prompts::Icon icon;
    };
    core::ProductKey damaged = screw();
    damaged.level1 = B;
    core::ProductKey nameless = screw();
    nameless.name = QStringLiteral("  ");
    for (const Case& c : {Case{screw(), true, QString(), prompts::Icon::None},
                          Case{damaged, false, DamagedProductText, prompts::Icon::Error},
                          Case{nameless, false, NoProductText, prompts::Icon::Question}}) {
        prompts.clear();
        EXPECT_EQ(CheckPickable(c.key), c.pickable);
        if (c.pickable) {
            EXPECT_TRUE(prompts.shown().empty());
        } else {
            // ASSERT rather than EXPECT, so shown()[0] is never read when no prompt was recorded.
            ASSERT_EQ(prompts.texts(), QStringList{c.message});
            EXPECT_EQ(prompts.shown()[0].icon, c.icon);
        }
    }
}

// Three wrench lines are added, two of kind 采购入库 and one 采购退货. A near-miss line, whose second
// level lacks the closing quote, is also 采购入库. Only the two exact 采购入库 wrench lines may match.
TEST_F(ProductPickTest, OneProductQuerySelectsExactlyThatProductUnderTheReportsCondition) {
    for (const char* kind : {"采购入库", "采购入库", "采购退货"}) {
        const qint64 id = addLine(QStringLiteral("进货数据"), wrench(), 1, 1, 1);
        db().exec(QStringLiteral("UPDATE 进货数据 SET 入库类别=? WHERE rowid=?"),
                  {QString::fromUtf8(kind), id});
    }
    core::ProductKey nearly = wrench();
    nearly.level2 = QStringLiteral("型号 5'6");
    const qint64 other = addLine(QStringLiteral("进货数据"), nearly, 1, 1, 1);
    db().exec(QStringLiteral("UPDATE 进货数据 SET 入库类别='采购入库' WHERE rowid=?"), {other});
    // The table name is passed with spaces around it and the statement still runs.
    const OneProductQuery q =
        BuildOneProductQuery(db(), QStringLiteral(" 进货数据 "), wrench(),
                             {QStringLiteral(" and 入库类别=?"), {QStringLiteral("采购入库")}});
    EXPECT_EQ(db().rows(q.statement.sql, q.statement.params).size(), 2u);
    // The condition is the statement's tail and shares its parameters, so a report can append it
    // under the same bindings.
    EXPECT_TRUE(q.statement.sql.endsWith(q.condition.sql));
    EXPECT_EQ(q.condition.params, q.statement.params);

    // Through the index of the product's name on every document table, not the levels' indexes.
    for (const char* t : {"进货数据", "发出存货", "商品调拔"}) {
        // The plan must be a single step, a lookup by 产品名称 through the table's own <table>_产品名称
        // index.
        const QStringList plan =
            db().queryPlan(BuildOneProductQuery(db(), QString::fromUtf8(t), wrench(), {}).statement.sql);
        ASSERT_EQ(plan.size(), 1);
        EXPECT_TRUE(plan[0].endsWith(
            QStringLiteral(" USING INDEX %1_产品名称 (产品名称=?)").arg(QString::fromUtf8(t))))
            << plan[0].toStdString();
    }
}

} // namespace
