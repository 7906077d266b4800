// Stock per warehouse of one product over a million document lines, beside one hand-written SUM over an
// index of the same rows.
#include "bench/bench_company.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "stock/stock_distribution.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

// 600,000 receipt lines, 300,000 issue lines and 100,000 transfers over 5000 products and 10 warehouses.
struct StockCompany : bench::BenchCompany {
    StockCompany() : BenchCompany(QStringLiteral("库存公司"), core::CommercialKind, QDate(2020, 6, 15)) {
        auto& db = *core::session().Db;
        bench::addWarehouses(db, 10);
        bench::addProducts(db, 5000);
        bench::addStockLines(db, tables::StockInLines, 600000, 5000, 10);
        bench::addStockLines(db, tables::StockOutLines, 300000, 5000, 10);
        bench::addTransfers(db, 100000, 5000, 10, QStringLiteral("0"));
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
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS bench_receipts_name ON ") + tables::StockInLines +
            QStringLiteral(" (产品名称)"));
    for (auto _ : state)
        benchmark::DoNotOptimize(db.scalar(
            (QStringLiteral("SELECT SUM(数量) FROM ") + tables::StockInLines + QStringLiteral(" WHERE %1"))
                .arg(core::ProductKey::condition()),
            Key.values()));
    db.exec(QStringLiteral("DROP INDEX bench_receipts_name"));
}
BENCHMARK(BM_IndexedSumOfOneProduct)->Unit(benchmark::kMillisecond);

} // namespace
