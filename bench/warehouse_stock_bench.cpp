// The stock list of one warehouse over a million document lines (20,000 products, 30 warehouses), beside
// the bare grouped passes over the same rows that it needs.
#include "bench/bench_company.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "stock/warehouse_stock.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

// A fixed company that the benchmarks share. Its constructor fills the session's database with
// 20,000 products, 600,000 stock-in lines, 300,000 stock-out lines and 100,000 transfer slips,
// which together make the million document lines.
struct WarehouseCompany : bench::BenchCompany {
    WarehouseCompany() : BenchCompany(QStringLiteral("仓库公司"), core::CommercialKind, QDate(2026, 12, 14)) {
        auto& db = *core::session().Db;
        bench::addProducts(db, 20000);
        bench::addStockLines(db, tables::StockInLines, 600000, 20000, 30);
        bench::addStockLines(db, tables::StockOutLines, 300000, 20000, 30);
        bench::addTransfers(db, 100000, 20000, 30, QStringLiteral("0"));
    }
};

// The company is built on the first call only and then kept for the rest of the process. Both
// benchmarks therefore read one filled database, and the fill never runs inside a timed loop.
WarehouseCompany& company() {
    static std::unique_ptr<WarehouseCompany> c;
    if (!c) c = std::make_unique<WarehouseCompany>();
    return *c;
}

void BM_WarehouseStockListOfOneWarehouse(benchmark::State& state) {
    // This call comes before the loop, so the one-time fill is not counted in the timing.
    company();
    // Each iteration builds the whole stock list of "仓库7". DoNotOptimize keeps the result from
    // being thrown away.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stock::BuildWarehouseStockList(*core::session().Db, QStringLiteral("仓库7"), false));
}
BENCHMARK(BM_WarehouseStockListOfOneWarehouse)->Unit(benchmark::kMillisecond);

// The floor: the four grouped passes of the formula read out, one per document table and direction.
void BM_BareGroupedPassesOfOneWarehouse(benchmark::State& state) {
    company();
    auto& db = *core::session().Db;
    // The eight grouping keys are the five category levels plus name, spec and unit, so each group
    // is one product.
    const QString keys =
        QStringLiteral("一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位");
    // Stock-in and stock-out lines filter on their warehouse name. Transfer slips are read twice,
    // once by the sending warehouse and once by the receiving one.
    const std::pair<QString, QString> passes[] = {{tables::StockInLines, QStringLiteral("仓库名称")},
                                                  {tables::StockOutLines, QStringLiteral("仓库名称")},
                                                  {tables::TransferSlips, QStringLiteral("发货仓库")},
                                                  {tables::TransferSlips, QStringLiteral("收货仓库")}};
    for (auto _ : state) {
        // In the query, %1 fills both the select list and GROUP BY, %2 is the table and %3 is the
        // warehouse column. The warehouse name itself is bound as a parameter.
        for (const auto& [table, warehouse] : passes)
            benchmark::DoNotOptimize(
                db.rows(QStringLiteral("SELECT %1, SUM(数量) FROM %2 WHERE %3=? GROUP BY %1")
                            .arg(keys, table, warehouse),
                        {QStringLiteral("仓库7")}));
    }
}
BENCHMARK(BM_BareGroupedPassesOfOneWarehouse)->Unit(benchmark::kMillisecond);

} // namespace
