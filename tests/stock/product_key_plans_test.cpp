// Every look-up of one product by its eight key fields goes through the index of its name, never through
// the category levels' indexes, which all products of a category share: the statements the entries,
// 查看分布 and its rebuild really run, each planned by the engine.
#include "core/session.h"
#include "stock/stock_distribution.h"
#include "stock/stock_rules.h"
#include "tests/support/program_fixture.h"

#include <functional>

namespace {

using core::ProductKey;

ProductKey product(int i) {
    return {QStringLiteral("五金"), QStringLiteral(" "), QStringLiteral(" "),
            QStringLiteral(" "),    QStringLiteral(" "), QStringLiteral("产品%1").arg(i),
            QStringLiteral("规格"), QStringLiteral("个")};
}

class ProductKeyPlansTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("索引公司"), core::IndustrialKind);
        db().exec("INSERT INTO 仓库档案 (仓库名称) VALUES ('主仓库')");
        // Many products in one category path, each with lines in every document table.
        db().exec(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 199) "
            "INSERT INTO 产品明细 (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,"
            "单价,总价) SELECT '五金',' ',' ',' ',' ','产品' || i,'规格','个',100,2.5,250 FROM n");
        for (const char* t : {"进货数据", "发出存货", "销售出货"})
            db().exec(
                QStringLiteral("INSERT INTO %1 (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,"
                               "规格型号,单位,数量,单价,总价,仓库名称) SELECT 一级类型,二级类型,三级类型,"
                               "四级类型,五级类型,产品名称,规格型号,单位,1.5,2.5,3.75,'主仓库' FROM 产品明细")
                    .arg(QString::fromUtf8(t)));
        db().exec(
            "INSERT INTO 商品调拔 (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,"
            "发货仓库,收货仓库) SELECT 一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,"
            "0.1,'主仓库','分仓' FROM 产品明细");
    }
    db::Database& db() { return *core::session().Db; }

    // The plan of every statement `work` runs that names a product's key.
    QStringList plans(const std::function<void()>& work) {
        QStringList statements;
        db().setStatementObserver([&](const QString& sql) {
            if (sql.contains(QStringLiteral("规格型号=?"))) statements << sql;
        });
        work();
        db().setStatementObserver({});
        EXPECT_FALSE(statements.isEmpty());
        QStringList out;
        for (const QString& sql : statements)
            out << sql + QStringLiteral(" → ") + db().queryPlan(sql).join(QStringLiteral(" | "));
        return out;
    }
    // Each step over a table of products or lines searches the index of 产品名称 (or goes by rowid).
    static void expectNameIndex(const QStringList& plans) {
        for (const QString& p : plans) {
            const QString steps = p.section(QStringLiteral(" → "), 1);
            for (const QString& step : steps.split(QStringLiteral(" | "))) {
                if (step.contains(QStringLiteral("INTEGER PRIMARY KEY")) ||
                    step.contains(QStringLiteral("仓库档案")) || step.contains(QStringLiteral("商品分布")) ||
                    !step.contains(QStringLiteral(" ")))
                    continue;
                if (step.startsWith(QStringLiteral("SEARCH ")) || step.startsWith(QStringLiteral("SCAN "))) {
                    EXPECT_TRUE(step.contains(QStringLiteral("_产品名称 (产品名称=?)"))) << p.toStdString();
                }
            }
        }
    }
};

TEST_F(ProductKeyPlansTest, EntriesStatusAndDistributionFindTheProductByItsName) {
    const qint64 receipt = db().scalar("SELECT rowid FROM 进货数据 WHERE 产品名称='产品7'").toLongLong();
    const qint64 issue = db().scalar("SELECT rowid FROM 发出存货 WHERE 产品名称='产品7'").toLongLong();
    stock::StockRules rules(db(), QStringLiteral("0.00"));
    const struct {
        const char* what;
        std::function<void()> work;
    } cases[] = {
        {"receipt quantity", [&] { (void)rules.enterReceiptQuantity("进货数据", receipt, 2.35); }},
        {"receipt price", [&] { (void)rules.enterReceiptPrice("进货数据", receipt, 0.7); }},
        {"issue quantity", [&] { (void)rules.enterIssueQuantity("发出存货", issue, 0.1); }},
        {"receipt deleted", [&] { (void)rules.deleteReceiptLine("进货数据", receipt); }},
        {"查看分布", [&] { stock::WarehouseStockFormula(db(), product(7), true); }},
        {"distribution rebuilt and checked",
         [&] { (void)stock::CheckStockDistribution(db(), {product(7)}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectNameIndex(plans(c.work));
    }
    EXPECT_EQ(db().scalar("SELECT 数量 FROM 发出存货 WHERE rowid=?", {issue}).toDouble(), 0.1);
}

} // namespace
