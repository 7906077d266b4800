/*
 * Checks 商品分布, the per-warehouse stock of one product rebuilt from the catalogue and the document
 * tables, and CheckStockDistribution, which compares those sums with each product's catalogue
 * stock. It also covers HasSentTransfers, whose answer depends on the sent flag of transfer slips.
 * The last test shows how a failed rebuild behaves inside a caller's transaction.
 */
#include "core/session.h"
#include "exchange/transfer_state.h"
#include "stock/stock_distribution.h"
#include "tests/stock/stock_fixture.h"

using namespace stock;
using core::ProductKey;

namespace {

// A product key has eight fields: five category levels (blank levels are a single space), then
// name, specification and unit.
const ProductKey Screw{QStringLiteral("五金"), QStringLiteral(" "), QStringLiteral(" "),
                       QStringLiteral(" "),    QStringLiteral(" "), QStringLiteral("螺丝"),
                       QStringLiteral("M6"),   QStringLiteral("个")};
const ProductKey Nut{QStringLiteral("五金"), QStringLiteral(" "), QStringLiteral(" "),
                     QStringLiteral(" "),    QStringLiteral(" "), QStringLiteral("螺母"),
                     QStringLiteral("M6"),   QStringLiteral("个")};

class StockDistributionTest : public stock_tests::StockRowsTest {
  protected:
    // The catalogue total is always quantity × price, so the average price stays at price.
    void product(const ProductKey& k, double qty, double price) {
        StockRowsTest::product(k, qty, price, qty * price);
    }
    void line(const QString& table, const ProductKey& k, const QString& warehouse, double qty) {
        movement(table, k, warehouse, qty);
    }
    // Reads all of 商品分布, which holds the rows of the product rebuilt last.
    QMap<QString, double> distribution() {
        QMap<QString, double> out;
        for (const auto& r : db().rows(QStringLiteral("SELECT 仓库名称, 库存量 FROM 商品分布")))
            out[r[0].toString()] = r[1].toDouble();
        return out;
    }
};

} // namespace

TEST_F(StockDistributionTest, FormulaPerWarehouseForEachCompanyKind) {
    for (const QString& kind : {core::CommercialKind, core::IndustrialKind}) {
        openCompany(kind == core::CommercialKind ? QStringLiteral("商业") : QStringLiteral("工业"), kind);
        warehouses({QStringLiteral("南库"), QStringLiteral("北库"), QStringLiteral("空库")});
        // The catalogue quantity is made to match the lines: 10 for a commercial company, and 10 −
        // 5 = 5 for an industrial one, whose sales count.
        product(Screw, 10 - 2 + 2 - (kind == core::IndustrialKind ? 5 : 0), 2.5);
        line(QStringLiteral("进货数据"), Screw, QStringLiteral("南库"), 10);
        // The last argument is the slip's sent flag. A transfer moves stock from 南库 to 北库 without
        // changing the product's total.
        transfer(Screw, QStringLiteral("南库"), QStringLiteral("北库"), 3, QStringLiteral("1"));
        line(QStringLiteral("发出存货"), Screw, QStringLiteral("北库"), 2);
        line(QStringLiteral("发出存货"), Screw, QStringLiteral("北库"), -2); // a return raises stock
        line(QStringLiteral("销售出货"), Screw, QStringLiteral("南库"), 5);
        line(QStringLiteral("进货数据"), Nut, QStringLiteral("南库"), 100); // another product is not counted

        ASSERT_TRUE(RebuildStockDistribution(db(), Screw));
        // 南库 receives 10 and sends 3, leaving 7; an industrial sale of 5 leaves 2.
        const double south =
            kind == core::IndustrialKind ? 2 : 7; // industrial sales count, commercial ones not
        // 北库 gets 3 − 2 + 2 = 3. A warehouse with no lines still gets a row with 0.
        EXPECT_EQ(distribution(), (QMap<QString, double>{{QStringLiteral("南库"), south},
                                                         {QStringLiteral("北库"), 3},
                                                         {QStringLiteral("空库"), 0}}))
            << kind.toStdString();
        // 北库's total is its 3 units at the catalogue's average price of 2.5, which is 7.5.
        EXPECT_DOUBLE_EQ(
            db().scalar(QStringLiteral("SELECT 总价 FROM 商品分布 WHERE 仓库名称='北库'")).toDouble(), 7.5);
        EXPECT_DOUBLE_EQ(
            db().scalar(QStringLiteral("SELECT 平均进价 FROM 商品分布 WHERE 仓库名称='南库'")).toDouble(),
            2.5);
        EXPECT_EQ(CheckStockDistribution(db(), {Screw}), DistributionCheck::Agrees) << kind.toStdString();
        // The session is reset so the next kind's company opens from scratch.
        core::session().reset();
    }
}

TEST_F(StockDistributionTest, CheckCases) {
    openCompany(QStringLiteral("甲"), core::CommercialKind);
    // An empty set of products counts as differing, not as agreeing.
    EXPECT_EQ(CheckStockDistribution(db(), {}), DistributionCheck::Differs) << "an empty set";
    product(Screw, 10, 1);
    EXPECT_EQ(CheckStockDistribution(db(), {Screw}), DistributionCheck::Agrees)
        << "no warehouse: nothing disagrees";
    EXPECT_TRUE(distribution().isEmpty());

    warehouses({QStringLiteral("南库")});
    line(QStringLiteral("进货数据"), Screw, QStringLiteral("南库"), 7);
    line(QStringLiteral("进货数据"), Screw, QStringLiteral("不存在的库"), 3);
    EXPECT_EQ(CheckStockDistribution(db(), {Screw}), DistributionCheck::Differs)
        << "a line of a warehouse that is not in 仓库档案 is missing from the sum";
    EXPECT_EQ(CheckStockDistribution(db(), {Nut}), DistributionCheck::Differs) << "no catalogue row";

    product(Nut, 0.3, 1);
    for (double q : {0.1, 0.2})
        line(QStringLiteral("进货数据"), Nut, QStringLiteral("南库"), q);
    // 0.1 + 0.2 is not exactly 0.3 in double, so the comparison must allow for rounding.
    EXPECT_EQ(CheckStockDistribution(db(), {Nut}), DistributionCheck::Agrees) << "0.1 + 0.2 agrees with 0.3";
    EXPECT_EQ(CheckStockDistribution(db(), {Screw, Nut}), DistributionCheck::Differs)
        << "one product differs";
    // Each product is rebuilt in turn, so the table keeps the rows of the last product checked.
    EXPECT_EQ(distribution().value(QStringLiteral("南库")), 0.3) << "the last product is left";

    // keysOf reads the eight key fields of each row in the statement's order.
    const auto keys = keysOf(db(), QStringLiteral("SELECT * FROM 产品明细 ORDER BY rowid"));
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1], Nut);
}

TEST_F(StockDistributionTest, SentTransfersSwitchTheLogOn) {
    openCompany(QStringLiteral("甲"), core::CommercialKind);
    EXPECT_FALSE(exchange::HasSentTransfers(db()));
    transfer(Screw, QStringLiteral("南库"), QStringLiteral("北库"), 1, QStringLiteral("0"));
    // A slip whose sent flag is 0 does not count.
    EXPECT_FALSE(exchange::HasSentTransfers(db()));
    transfer(Screw, QStringLiteral("南库"), QStringLiteral("北库"), 1, QStringLiteral("1"));
    EXPECT_TRUE(exchange::HasSentTransfers(db()));
    db().exec(QStringLiteral("DROP TABLE 商品调拔"));
    // When the query fails, the answer is true rather than false.
    EXPECT_TRUE(exchange::HasSentTransfers(db())) << "a failed query counts as sent";
}

TEST_F(StockDistributionTest, FailedRebuildInsideACallersTransactionUndoesOnlyItsOwnWrites) {
    openCompany(QStringLiteral("甲"), core::CommercialKind);
    product(Screw, 10, 1);
    warehouses({QStringLiteral("南库")});
    ASSERT_TRUE(RebuildStockDistribution(db(), Screw));
    // The rebuild fails after its DELETE.
    db().exec(QStringLiteral(
        "CREATE TRIGGER 不写 BEFORE INSERT ON 商品分布 BEGIN SELECT RAISE(ABORT, '不写'); END"));
    {
        db::Transaction outer(db());
        product(Nut, 1, 1);
        // The failed rebuild undoes only its own writes and leaves the caller's transaction open.
        EXPECT_FALSE(RebuildStockDistribution(db(), Screw));
        EXPECT_EQ(CheckStockDistribution(db(), {Screw}), DistributionCheck::RebuildFailed);
        // The row of 南库 from the earlier rebuild is back.
        EXPECT_EQ(distribution().size(), 1) << "its DELETE undone";
        product(Nut, 2, 1);
        outer.commit();
    }
    // The Nut inserted before the failure and the one after both commit with the outer
    // transaction.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM 产品明细 WHERE 产品名称='螺母'")).toInt(), 2)
        << "the caller's work before and after stays and commits";
    // The trigger is still there, so the check through productsToCheck fails the same way.
    EXPECT_EQ(stock::productsToCheck({Screw}).check(db(), {Screw}), DistributionCheck::RebuildFailed);
}
