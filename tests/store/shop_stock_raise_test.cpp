// The shop's stock raised by a received transfer's lines: every line moves its product's stock in table
// order, rounded at the decimal pattern after each line, 总价 following at 单价; a product the shop does
// not hold is made from its first line.
#include "company/exchange_packages.h"
#include "core/schema_names.h"
#include "exchange/transfer_receipt.h"
#include "tests/store/store_fixture.h"
#include "tests/support/table_rows.h"

using testing_support::Cells;
namespace tables = core::tables;

namespace {

struct Held {
    const char* name;
    double quantity;
    QVariant price; // a number, a text, or null
    double value;
};

struct Line {
    const char* name;
    double quantity;
};

struct Case {
    const char* what;
    QString pattern;
    std::vector<Held> held;
    std::vector<Line> lines;
    QStringList after; // 产品名称=数量@单价/总价, in table order
};

class ShopStockRaiseTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(loadShop());
    }
    db::Database& store() { return *core::session().Db; }
    const company::PackageTable& layout() {
        return company::transferPackage().table(exchange::TransferLinesCopy);
    }
    void freshLines() {
        if (store().hasTable(layout().name)) store().dropTable(layout().name);
        store().createTable(layout().name, layout().columns);
    }
    void hold(const Held& h) {
        testing_support::insertFilledRow(store(), tables::Products,
                                         {{"一级类型", "五金"},
                                          {"产品名称", h.name},
                                          {"规格型号", "M3"},
                                          {"单位", "个"},
                                          {"数量", h.quantity},
                                          {"单价", h.price},
                                          {"总价", h.value}});
    }
    qint64 line(const Line& l) {
        return testing_support::insertFilledRow(store(), layout().name,
                                                {{"一级类型", "五金"},
                                                 {"调拔单号", "000000001"},
                                                 {"产品名称", l.name},
                                                 {"规格型号", "M3"},
                                                 {"单位", "个"},
                                                 {"数量", l.quantity}});
    }
    void raise(const QString& pattern) {
        db::Transaction t(store());
        exchange::RaiseShopStock(store(), layout().name, pattern);
        t.commit();
    }
    QStringList products() {
        return store().column(
            QStringLiteral("SELECT 产品名称||'='||数量||'@'||coalesce(单价,'null')||'/'||总价 FROM 产品明细 "
                           "ORDER BY rowid"));
    }
};

TEST_F(ShopStockRaiseTest, EachLineMovesItsProductInTableOrderRoundedAtThePattern) {
    const std::vector<Case> cases{
        {"a quantity finer than the pattern is rounded at each line, not once",
         "0.00",
         {{"螺丝", 10, 2, 20}},
         {{"螺丝", 0.005}, {"螺母", 0.005}, {"螺丝", 0.005}, {"螺母", 0.005}},
         {"螺丝=10.02@2.0/20.04", "螺母=0.02@0.0/0.0"}},
        {"whole units", "0", {{"螺丝", 0, 2.5, 0}}, {{"螺丝", 0.5}, {"螺丝", 0.5}}, {"螺丝=2.0@2.5/5.0"}},
        {"every row of a product held twice is raised",
         "0.00",
         {{"垫片", 1.1, 2.5, 2.75}, {"垫片", 0.7, 1, 0.7}},
         {{"垫片", 0.7}, {"垫片", 2.35}},
         {"垫片=4.15@2.5/10.38", "垫片=3.75@1.0/3.75"}},
        {"names differing in case are one product; a new one keeps its first line's spelling",
         "0.00",
         {{"Bolt", 1, 3, 3}},
         {{"BOLT", 0.1}, {"nut", 0.7}, {"NUT", 2.35}, {"bolt", -0.1}},
         {"Bolt=1.0@3.0/3.0", "nut=3.05@0.0/0.0"}},
        {"a price that is no figure leaves 总价; an empty one makes it 0",
         "0.00",
         {{"卡子", 1, QStringLiteral("价"), 5}, {"夹子", 1, QVariant(), 9}},
         {{"卡子", 0.7}, {"夹子", 0.1}},
         {"卡子=1.7@价/5.0", "夹子=1.1@null/0.0"}},
        {"new products in the order the lines first name them",
         "0.00",
         {},
         {{"乙", 0.1}, {"甲", 0.7}, {"乙", 0.1}, {"丙", -2.35}},
         {"乙=0.2@0.0/0.0", "甲=0.7@0.0/0.0", "丙=-2.35@0.0/0.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().exec(QStringLiteral("DELETE FROM 产品明细"));
        freshLines();
        for (const Held& h : c.held)
            hold(h);
        for (const Line& l : c.lines)
            line(l);
        raise(c.pattern);
        EXPECT_EQ(products(), c.after);
        // A new product's other fields are blank, as a new row of the catalogue.
        EXPECT_EQ(store()
                      .scalar("SELECT count(*) FROM 产品明细 WHERE 二级类型 IS NULL OR 备注 IS NULL OR "
                              "最低库存量 IS NULL")
                      .toInt(),
                  0);
    }
}

// A transfer longer than the stretches the lines are taken in: a product held and a new one, each with a
// line in the first stretch and one in the second, come out as one row each, moved at each line.
TEST_F(ShopStockRaiseTest, ALongTransferMovesEachProductOnceAcrossItsStretches) {
    freshLines();
    hold({"螺丝", 10, 2, 20});
    line({"新品", 0.005});
    line({"螺丝", 0.005});
    const qint64 filler = line({"填充", 0.01});
    store().exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 9997) "
                       "INSERT INTO %1 SELECT t.* FROM %1 AS t, n WHERE t.rowid=?")
            .arg(db::Database::quote(layout().name)),
        {filler});
    EXPECT_EQ(line({"新品", 0.005}), 10001);
    line({"螺丝", 0.005});
    raise(QStringLiteral("0.00"));
    EXPECT_EQ(products(), (QStringList{"螺丝=10.02@2.0/20.04", "新品=0.02@0.0/0.0", "填充=99.98@0.0/0.0"}));
}

} // namespace
