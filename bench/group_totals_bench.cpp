// Grouped totals of a month's sales by product over a million stock-out lines, and the profit join over
// their 20,000 groups, each beside the bare statement that reads the same rows.
#include "bench/bench_company.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "stock/group_totals.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

// 1,000,000 sales lines of December 2026 over 20,000 products.
struct SalesCompany : bench::BenchCompany {
    // All 1,000,000 lines fall in the work date's month, dated from 2026-12-01 to 2026-12-28. For
    // example, i = 25 gives 产品25, 数量 1 + 25 % 7 = 5, 总价 10, dated 2026-12-26. Every line with i %
    // 10 = 0 is a 销售退回 line.
    SalesCompany() : BenchCompany(QStringLiteral("汇总公司"), core::CommercialKind, QDate(2026, 12, 14)) {
        auto& s = core::session();
        auto& db = *s.Db;
        bench::addProducts(db, 20000);
        db.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 999999) "
                           "INSERT INTO ") +
            tables::StockOutLines +
            QStringLiteral(" (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价,"
                           "总价,发货日期,出库类别) SELECT '五金',' ',' ',' ',' ','产品' || (i % "
                           "20000),'规格','个', 1 + i % 7, 2, "
                           "2 * (1 + i % 7), '2026-12-' || printf('%02d', 1 + i % 28), "
                           "CASE WHEN i % 10 = 0 THEN '销售退回' ELSE '销售出库' END FROM n"));
    }
};

// The books are built once on the first call, so each benchmark's setup leaves the timed loops
// untouched.
SalesCompany& company() {
    static std::unique_ptr<SalesCompany> c;
    if (!c) c = std::make_unique<SalesCompany>();
    return *c;
}

// The summary spec is derived from the session's work date, so both benchmarks filter the same
// December rows.
stock::SumSpec monthSpec() {
    auto& s = core::session();
    return stock::monthlySummary(*s.Db, stock::MonthlySummary::Sales, false, s.WorkDate);
}

void BM_GroupTotalsOfAMonthsSales(benchmark::State& state) {
    company();
    // The spec is built before the loop, so only the grouping itself is timed.
    const stock::SumSpec spec = monthSpec();
    for (auto _ : state)
        benchmark::DoNotOptimize(stock::buildGroupTotals(*core::session().Db, spec, QStringLiteral("0.00")));
}
BENCHMARK(BM_GroupTotalsOfAMonthsSales)->Unit(benchmark::kMillisecond);

// The floor: the same grouping read out by one bare statement.
void BM_BareGroupByOfAMonthsSales(benchmark::State& state) {
    company();
    // The bare statement reuses the spec's condition SQL and parameters, so it reads exactly the
    // rows the grouped totals read.
    const stock::SumSpec spec = monthSpec();
    auto& db = *core::session().Db;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            db.rows(QStringLiteral("SELECT 产品名称,规格型号,单位,SUM(数量),SUM(单价),SUM(总价) FROM ") +
                        tables::StockOutLines + QStringLiteral(" WHERE ") + spec.condition.sql +
                        QStringLiteral(" GROUP BY 产品名称,规格型号,单位"),
                    spec.condition.params));
}
BENCHMARK(BM_BareGroupByOfAMonthsSales)->Unit(benchmark::kMillisecond);

void BM_ProfitOf20000Products(benchmark::State& state) {
    company();
    auto& db = *core::session().Db;
    // The summary table is built once before the loop, so each iteration times only the profit
    // table over its 20,000 groups.
    stock::buildGroupTotals(db, monthSpec(), QStringLiteral("0.00"));
    for (auto _ : state)
        stock::buildProfitTable(db, stock::summaryTableName(tables::StockOutLines), QStringLiteral("0.00"));
}
BENCHMARK(BM_ProfitOf20000Products)->Unit(benchmark::kMillisecond);

// The floor: the bare join of the summary with the catalogue.
void BM_BareProfitJoin(benchmark::State& state) {
    company();
    auto& db = *core::session().Db;
    // The same summary as in the profit benchmark is built first, because the join below reads it
    // from temp.
    stock::buildGroupTotals(db, monthSpec(), QStringLiteral("0.00"));
    // %1 becomes the summary's temp table and %2 the products table. Matching on all three key
    // columns pairs each group with its catalogue price.
    const QString join =
        QStringLiteral(
            "SELECT S.产品名称, S.规格型号, S.单位, S.数量, S.单价, P.单价, S.总价 - S.数量*P.单价 "
            "FROM temp.%1 AS S JOIN main.%2 AS P ON S.产品名称=P.产品名称 AND "
            "S.规格型号=P.规格型号 AND S.单位=P.单位")
            .arg(stock::summaryTableName(tables::StockOutLines), tables::Products);
    for (auto _ : state)
        benchmark::DoNotOptimize(db.rows(join));
}
BENCHMARK(BM_BareProfitJoin)->Unit(benchmark::kMillisecond);

} // namespace
