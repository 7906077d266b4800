// Head office's booking of a shop's sales file, on a real company file and a package written by the package
// writer: the slips above the confirmation, their numbers, the lines slip by slip and the stock.
#include "company/journal.h"
#include "core/company_schema.h"
#include "exchange/store_sales_import.h"
#include "platform/db/table_def.h"
#include "platform/os/settings_file.h"
#include "tests/exchange/shop_file_fixture.h"
#include "tests/support/table_reshape.h"

#include <algorithm>

namespace {

using namespace shop_file_tests;

const QString Shop = QStringLiteral("一号店");
const QDate WorkDate(2026, 3, 14);

class StoreSalesBookingTest : public ShopImportTest {
  protected:
    // Plans and books the file above `confirmed` as the import does, committed.
    void book(const QString& confirmed = NoSlipConfirmed) {
        auto p = open();
        ASSERT_TRUE(p);
        plan = PlanSalesBooking(db(), *p, tables::StockOutLines, tables::StockOutLines, confirmed, WorkDate);
        EXPECT_EQ(plan.refusal, QString());
        const AttachedPackage copy(db(), *p);
        db::Transaction t(db());
        BookStoreSales(db(), copy, tables::StockOutLines, tables::StockOutLines, plan, Shop, WorkDate,
                       QStringLiteral("0.00"));
        t.commit();
    }
    // Each booked line as number|slip|product|quantity, in the table's order.
    QStringList booked() {
        return db().column(
            "SELECT 出货单号||'|'||门店编号||'|'||产品名称||'|'||数量 FROM 发出存货 ORDER BY rowid");
    }
    QStringList stock() { return db().column("SELECT 产品名称||'='||数量 FROM 产品明细 ORDER BY rowid"); }
    SalesBookingPlan plan;
};

// Whatever order the file's lines stand in, each slip's lines are booked together under its number, the
// slips ascending and a slip's lines in file order; the stock falls by the decimal quantities either way.
TEST_F(StoreSalesBookingTest, EachSlipsLinesAreBookedTogetherInFileOrderWhateverOrderTheFileHolds) {
    struct Case {
        const char* name;
        std::vector<Sale> file;
        QString confirmed;
        QStringList lines;
        QStringList stock;
        QString highest; // the new confirmation
    };
    const std::vector<Case> cases{
        {"in slip order",
         {{"XS00000001", "螺丝", 0.7}, {"XS00000001", "螺母", 2.35}, {"XS00000002", "螺丝", 0.1}},
         NoSlipConfirmed,
         {"2026030001|XS00000001|螺丝|0.7", "2026030001|XS00000001|螺母|2.35",
          "2026030002|XS00000002|螺丝|0.1"},
         {"螺丝=9.2", "螺母=2.65"},
         "XS00000002"},
        {"slips interleaved",
         {{"XS00000002", "螺丝", 0.1},
          {"XS00000001", "螺丝", 0.7},
          {"XS00000003", "螺母", -0.7},
          {"XS00000001", "螺母", 2.35}},
         NoSlipConfirmed,
         {"2026030001|XS00000001|螺丝|0.7", "2026030001|XS00000001|螺母|2.35",
          "2026030002|XS00000002|螺丝|0.1", "2026030003|XS00000003|螺母|-0.7"},
         {"螺丝=9.2", "螺母=3.35"},
         "XS00000003"},
        {"the slips ascending but one slip's lines apart",
         {{"XS00000001", "螺丝", 0.7}, {"XS00000002", "螺丝", 0.1}, {"XS00000001", "螺母", 2.35}},
         NoSlipConfirmed,
         {"2026030001|XS00000001|螺丝|0.7", "2026030001|XS00000001|螺母|2.35",
          "2026030002|XS00000002|螺丝|0.1"},
         {"螺丝=9.2", "螺母=2.65"},
         "XS00000002"},
        {"a confirmed slip among the new ones",
         {{"XS00000002", "螺丝", 0.1}, {"XS00000001", "螺丝", 0.7}, {"XS00000003", "螺母", 2.35}},
         QStringLiteral("XS00000001"),
         {"2026030001|XS00000002|螺丝|0.1", "2026030002|XS00000003|螺母|2.35"},
         {"螺丝=9.9", "螺母=2.65"},
         "XS00000003"},
        // The file's text compares without case: one slip, written as its first line writes it.
        {"the highest slip written in two cases",
         {{"XS00000001", "螺丝", 0.1}, {"xs00000002", "螺母", 0.7}, {"XS00000002", "螺丝", 2.35}},
         NoSlipConfirmed,
         {"2026030001|XS00000001|螺丝|0.1", "2026030002|xs00000002|螺母|0.7",
          "2026030002|XS00000002|螺丝|2.35"},
         {"螺丝=7.55", "螺母=4.3"},
         "xs00000002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM 发出存货");
        db().exec("DELETE FROM 产品明细");
        product("螺丝", 10);
        product("螺母", 5);
        writeSalesFile(c.file);
        book(c.confirmed);
        EXPECT_EQ(booked(), c.lines);
        EXPECT_EQ(stock(), c.stock);
        EXPECT_EQ(plan.highest, c.highest);
    }
}

// A file whose slip column compares letter case (changed with the database tool: every table the programs
// make ignores it) is read into the working copy as the programs make the table, so two slips that differ
// only in case are one slip, as the booking matches them: that file order does not hold its lines together
// does not matter, they are still booked together in number order.
TEST_F(StoreSalesBookingTest, SlipsDifferingOnlyInCaseAreOneSlipStandingInNumberOrder) {
    product("螺丝", 10);
    product("螺母", 5);
    writeSalesFile({{"XS00000001", "螺丝", 0.1}, {"XS00000007", "螺母", 0.7}, {"xs00000001", "螺丝", 2.35}});
    {
        auto f = db::Database::open(file.path, os::databasePassword());
        f->exec("CREATE TABLE 按大小写 AS SELECT * FROM 发出存货");
        f->exec("DROP TABLE 发出存货");
        f->exec("ALTER TABLE 按大小写 RENAME TO 发出存货");
    }
    book();
    ASSERT_EQ(plan.slips.size(), 2);
    EXPECT_FALSE(plan.linesInSlipOrder);
    EXPECT_EQ(booked(), (QStringList{"2026030001|XS00000001|螺丝|0.1", "2026030001|xs00000001|螺丝|2.35",
                                     "2026030002|XS00000007|螺母|0.7"}));
    EXPECT_EQ(stock(), (QStringList{"螺丝=7.55", "螺母=4.3"}));
}

// More slips than one statement records at a time: every slip has its own number, in order.
TEST_F(StoreSalesBookingTest, ManySlipsEachTakeTheNextNumber) {
    product("螺丝", 100);
    std::vector<Sale> sales;
    for (int i = 1; i <= 801; ++i)
        sales.push_back({QStringLiteral("XS%1").arg(i, 8, 10, QLatin1Char('0')), "螺丝", 0.1});
    writeSalesFile(sales);
    book();
    EXPECT_EQ(plan.slips.size(), 801);
    EXPECT_EQ(plan.highest, "XS00000801");
    const QStringList lines = booked();
    ASSERT_EQ(lines.size(), 801);
    for (int i = 0; i < 801; ++i)
        EXPECT_EQ(lines[i], QStringLiteral("202603%1|XS%2|螺丝|0.1")
                                .arg(i + 1, 4, 10, QLatin1Char('0'))
                                .arg(i + 1, 8, 10, QLatin1Char('0')));
    // 100 − 801 × 0.1, each line's 0.1 without binary noise.
    EXPECT_EQ(stock(), QStringList{"螺丝=19.9"});
}

} // namespace

// The first columns of the document table take the file's by position: a table that lost a column or holds
// one elsewhere (changed while the program runs) is refused before a line is booked, never filled with
// every later value one column off.
TEST_F(StoreSalesBookingTest, ADocumentTableOfAnotherShapeIsRefusedBeforeALineIsBooked) {
    const struct {
        const char* column;
        bool dropped; // else moved to the end
        const char16_t* told;
    } cases[] = {
        {"经办人员", true, u"表“发出存货”缺少字段“经办人员”"},
        {"购货单位", true, u"表“发出存货”缺少字段“购货单位”"},
        {"出库类别", false, u"表“发出存货”的字段“出库类别”不在原来的位置"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        db().exec("DELETE FROM 产品明细");
        product("螺丝", 10);
        writeSalesFile({{"XS00000001", "螺丝", 0.7}});
        const QString table = QStringLiteral("发出存货"), column = QString::fromUtf8(c.column);
        testing_support::reshapeTable(db(), table,
                                      c.dropped ? testing_support::without(db(), table, column)
                                                : testing_support::movedToEnd(db(), table, column));
        auto p = open();
        ASSERT_TRUE(p);
        plan = PlanSalesBooking(db(), *p, tables::StockOutLines, tables::StockOutLines, NoSlipConfirmed,
                                WorkDate);
        const AttachedPackage copy(db(), *p);
        {
            db::Transaction t(db());
            try {
                BookStoreSales(db(), copy, tables::StockOutLines, tables::StockOutLines, plan, Shop, WorkDate,
                               QStringLiteral("0.00"));
                ADD_FAILURE() << "booked";
            } catch (const company::ChangeRefused& refused) {
                EXPECT_EQ(refused.message, QStringLiteral("数据文件“%1”已损坏：%2，不能接收门店的销售数据！")
                                               .arg(db().path(), QString::fromUtf16(c.told)));
            }
        }
        EXPECT_EQ(db().scalar("SELECT count(*) FROM 发出存货").toInt(), 0);
        EXPECT_EQ(stock(), QStringList{"螺丝=10.0"});
        // The table as the books define it again, for the next case.
        db().dropTable(table);
        db::createMissingTables(db(), core::companySchema(false, QString()));
    }
}
