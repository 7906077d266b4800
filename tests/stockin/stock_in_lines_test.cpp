/*
 * Tests the stock-in helpers: the table that maps a document type to its title, category and
 * cash-box flag, the monthly numbering of new stock-in documents, the ten-digit number check,
 * document totals and the source rows kept in 属性. Before each test the fixture opens a fresh
 * commercial company. Tests then write 进货数据 rows through line() and call the helpers directly
 * against that database.
 */
#include "dialogs/input_source.h"
#include "core/session.h"
#include "stockin/stock_in_lines.h"
#include "tests/support/program_fixture.h"

using namespace stockin;

namespace {

class StockInLinesTest : public testing_support::ProgramFolderTest {
  protected:
    // Each test gets its own newly opened company, so rows written by one test never reach
    // another.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("入库公司"), core::CommercialKind);
    }
    db::Database& db() { return *core::session().Db; }
    // Stores one stock-in line under the given number and returns its rowid. A product name of a
    // single blank also blanks 规格型号 and 单位; any other name gets M6 and 个.
    qint64 line(const QString& number, const QString& name = QStringLiteral("螺丝"),
                const QString& level1 = QStringLiteral("五金"), double total = 0) {
        db().exec(
            QStringLiteral("INSERT INTO 进货数据 (一级类型,二级类型,三级类型,四级类型,五级类型,进货单号,"
                           "供货单位,产品名称,规格型号,单位,数量,单价,总价,进货日期,仓库名称,经办人员,"
                           "入库类别,存放地点,发票号码,特殊说明,备注) VALUES "
                           "(?,' ',' ',' ',' ',?,'甲厂',?,?,?,1,1,?,'2024-05-03','主仓库','李四',"
                           "'采购入库',' ','F001',' ',' ')"),
            {level1, number, name, name == QStringLiteral(" ") ? QStringLiteral(" ") : QStringLiteral("M6"),
             name == QStringLiteral(" ") ? QStringLiteral(" ") : QStringLiteral("个"), total});
        return db().lastInsertRowId();
    }
    QStringList column(const QString& sql) { return db().column(sql); }
};

TEST_F(StockInLinesTest, KindTable) {
    struct Case {
        QString docType;
        std::optional<StockInKind> kind;
    };
    // Only 采购入库单 and 采购退货单 show the cash box. An empty type still yields a kind, titled 入库单 with
    // an empty category, while 出库单 yields none.
    const std::vector<Case> cases = {
        {"采购入库单", StockInKind{"采购入库单", "采购入库", true}},
        {"退料入库单", StockInKind{"退料入库单", "退料入库", false}},
        {"建帐期初数", StockInKind{"建帐期初数", "建帐期初数", false}},
        {"盘点盈余入库单", StockInKind{"盘点盈余入库单", "盘点盈余入库", false}},
        {"半成品入库单", StockInKind{"半成品入库单", "半成品入库", false}},
        {"其他方式入库单", StockInKind{"其他方式入库单", "其他方式入库", false}},
        {"采购退货单", StockInKind{"采购退货单", "采购退货", true}},
        {"", StockInKind{"入库单", "", false}},
        {"出库单", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto k = KindOf(c.docType);
        ASSERT_EQ(k.has_value(), c.kind.has_value()) << c.docType.toStdString();
        if (!k) continue;
        EXPECT_EQ(k->title, c.kind->title);
        EXPECT_EQ(k->category, c.kind->category);
        EXPECT_EQ(k->cashBox, c.kind->cashBox) << c.docType.toStdString();
        // The category is padded with spaces on both sides and still maps back to its title, so
        // the lookup trims its argument.
        if (!k->category.isEmpty()) {
            EXPECT_EQ(TitleOfCategory(" " + k->category + " "), k->title);
        }
    }
    EXPECT_FALSE(TitleOfCategory("销售出库"));
    EXPECT_TRUE(CashBoxShown("采购退货"));
    EXPECT_FALSE(CashBoxShown("建帐期初数"));
}

TEST_F(StockInLinesTest, NumberingCases) {
    struct Case {
        const char* what;
        QStringList stored;
        QDate workDate;
        QString number, lastNumber;
        bool refused;
    };
    // Numbers are the working year and month followed by a four-digit serial. For example,
    // 2024050001 and 2024050002 stored with a May date give 2024050003. Only a full working month
    // refuses. In these cases lastNumber is the highest stored number no later than the working
    // month, so 2024060009 is ignored when the date is set back to April.
    const std::vector<Case> cases = {
        {"first of a month after earlier months",
         {"2024040007"},
         {2024, 5, 9},
         "2024050001",
         "2024040007",
         false},
        {"next in the month", {"2024050001", "2024050002"}, {2024, 5, 9}, "2024050003", "2024050002", false},
        {"working month full", {"2024059999"}, {2024, 5, 9}, "", "2024059999", true},
        {"earlier month full", {"2024049999"}, {2024, 5, 9}, "2024050001", "2024049999", false},
        {"working date set back",
         {"2024040003", "2024060009"},
         {2024, 4, 2},
         "2024040004",
         "2024040003",
         false},
    };
    for (const Case& c : cases) {
        // The table is cleared for each case so that numbers stored by earlier cases do not take
        // part.
        db().exec("DELETE FROM 进货数据");
        for (const QString& n : c.stored)
            line(n);
        const company::NewDocNumber r = NumberNewStockIn(db(), c.workDate);
        EXPECT_EQ(r.number, c.number) << c.what;
        EXPECT_EQ(r.lastNumber, c.lastNumber) << c.what;
        EXPECT_EQ(r.refusal.isEmpty(), !c.refused) << c.what;
        if (c.refused) {
            EXPECT_EQ(r.refusal, "本月已填制了9999张入库单,已达到最大限制,不能再填制！");
        }
    }
}

TEST_F(StockInLinesTest, NumberLength) {
    // The check trims its argument. Nine digits are refused, ten digits pass, and all blanks give
    // no refusal at all.
    EXPECT_EQ(NumberLengthRefusal(" 202405001 "), "请正确输入进货单号!十位长度");
    EXPECT_EQ(NumberLengthRefusal("   "), "");
    EXPECT_EQ(NumberLengthRefusal(" 2024050001"), "");
}

TEST_F(StockInLinesTest, TotalAsPlainText) {
    // A number with no lines gives no total, not a zero.
    EXPECT_FALSE(documents::DocumentTotal(db(), StockInTable(), "2024050001"));
    line("2024050001", "螺丝", "五金", 1000);
    line("2024050001", "螺母", "五金", 234.5);
    // The number is matched after trimming. 1000 + 234.5 prints as 1234.5, without grouping or
    // trailing zeros.
    const auto t = documents::DocumentTotal(db(), StockInTable(), " 2024050001 ");
    ASSERT_TRUE(t);
    EXPECT_EQ(documents::PlainNumber(*t), "1234.5");
}

TEST_F(StockInLinesTest, RegistryRowsAddedOnce) {
    // Clearing the registry rows first makes the first calls add them. The second
    // EnsureProductSources adds nothing. EnsureHeaderSource returns true only when it adds a row,
    // so a repeated index 0 returns false.
    db().exec("DELETE FROM 属性 WHERE 表名 = '进货数据'");
    EnsureProductSources(db());
    EnsureProductSources(db());
    EXPECT_TRUE(EnsureHeaderSource(db(), 0));
    EXPECT_FALSE(EnsureHeaderSource(db(), 0));
    EXPECT_TRUE(EnsureHeaderSource(db(), 2));
    EXPECT_EQ(column("SELECT 字段名 || '=' || 调入表 || '.' || 调入字段 FROM 属性 WHERE 表名 = '进货数据' "
                     "ORDER BY rowid"),
              (QStringList{"产品名称=产品明细.产品名称", "规格型号=产品明细.规格型号", "单位=产品明细.单位",
                           "供货单位=客户资料.单位名称", "经办人员=人事库.姓名"}));
}

} // namespace
