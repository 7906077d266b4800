// Stock per warehouse of one product over a million document lines, beside one hand-written SUM over an
// index of the same rows.
#include "bench/bench_company.h"
#include "core/session.h"
#include "stock/stock_distribution.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 600,000 receipt lines, 300,000 issue lines and 100,000 transfers over 5000 products and 10 warehouses.
struct StockCompany : bench::BenchCompany {
    StockCompany() : BenchCompany(QStringLiteral("库存公司"), core::CommercialKind, QDate(2020, 6, 15)) {
        auto& s = core::session();
        auto& db = *s.Db;
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 9) "
                               "INSERT INTO 仓库档案 (仓库名称) SELECT '仓库' || i FROM n"));
        db.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 4999) "
            "INSERT INTO 产品明细 "
            "(一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价,总价) "
            "SELECT '五金',' ',' ',' ',' ','产品' || i,'规格','个',0,1.5,0 FROM n"));
        const QString lines = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
            "INSERT INTO %2 "
            "(一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,仓库名称,数量) "
            "SELECT '五金',' ',' ',' ',' ','产品' || (i %% 5000),'规格','个','仓库' || (i %% 10), 1 + i %% 7 "
            "FROM n");
        db.exec(lines.arg(599999)
                    .arg(QStringLiteral("进货数据"))
                    .replace(QStringLiteral("%%"), QStringLiteral("%")));
        db.exec(lines.arg(299999)
                    .arg(QStringLiteral("发出存货"))
                    .replace(QStringLiteral("%%"), QStringLiteral("%")));
        db.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 99999) "
                           "INSERT INTO 商品调拔 "
                           "(一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,发货仓库,"
                           "收货仓库,数量,发送否) "
                           "SELECT '五金',' ',' ',' ',' ','产品' || (i % 5000),'规格','个','仓库' || (i % "
                           "10),'仓库' || ((i+1) % 10), 1, '0' FROM n"));
    }
};

StockCompany& company() {
    static std::unique_ptr<StockCompany> c;
    if (!c) c = std::make_unique<StockCompany>();
    return *c;
}

const core::ProductKey Key{QStringLiteral("五金"), QStringLiteral(" "), QStringLiteral(" "),
                           QStringLiteral(" "),    QStringLiteral(" "), QStringLiteral("产品1234"),
                           QStringLiteral("规格"), QStringLiteral("个")};

void BM_RebuildStockDistribution(benchmark::State& state) {
    company();
    for (auto _ : state)
        if (!stock::RebuildStockDistribution(*core::session().Db, Key)) state.SkipWithError("rebuild failed");
}
BENCHMARK(BM_RebuildStockDistribution)->Unit(benchmark::kMillisecond);

// The floor: one SUM of one product's receipts over an index of its name.
void BM_IndexedSumOfOneProduct(benchmark::State& state) {
    company();
    auto& db = *core::session().Db;
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS bench_receipts_name ON 进货数据 (产品名称)"));
    for (auto _ : state)
        benchmark::DoNotOptimize(db.scalar(
            QStringLiteral("SELECT SUM(数量) FROM 进货数据 WHERE %1").arg(core::ProductKey::condition()),
            Key.values()));
    db.exec(QStringLiteral("DROP INDEX bench_receipts_name"));
}
BENCHMARK(BM_IndexedSumOfOneProduct)->Unit(benchmark::kMillisecond);

} // namespace
