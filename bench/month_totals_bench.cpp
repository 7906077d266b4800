// Grouped totals of a month's sales by product (the main window's 本月销售汇总表) over files of 10,000,
// 100,000 and 1,000,000 stock-out lines, beside the bare statements: a plain scan of the rows it reads, and
// the same GROUP BY read out by one bare statement.
#include "bench/bench_company.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/db/statement.h"
#include "stock/group_totals.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

// How the lines lie in the file: all of them in the working month with its days interleaved (documents of
// several counters, the worst case for the date index), or twelve months entered day by day, the working
// month the last.
enum Layout { OneMonthInterleaved, TwelveMonthsInOrder };

// `lines` sales lines over 20,000 products, a tenth of them returns.
struct MonthCompany : bench::BenchCompany {
    int lines;
    Layout layout;
    MonthCompany(int n, Layout l)
        : BenchCompany(QStringLiteral("月汇总公司%1_%2").arg(n).arg(l), core::CommercialKind,
                       QDate(2026, 12, 14)),
          lines(n), layout(l) {
        auto& db = *core::session().Db;
        bench::addProducts(db, 20000);
        const QString date = l == OneMonthInterleaved
                                 ? QStringLiteral("'2026-12-' || printf('%02d', 1 + i % 28)")
                                 : QStringLiteral("date('2026-01-01', '+' || (i * 365 / ?1) || ' days')");
        db.exec(
            (QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < ?1 - 1) "
                            "INSERT INTO ") +
             tables::StockOutLines +
             QStringLiteral(
                 " (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价,"
                 "总价,发货日期,出库类别) SELECT '五金',' ',' ',' ',' ','产品' || (i % "
                 "20000),'规格','个', 1 + i % 7, "
                 "2, 2 * (1 + i % 7), %1, CASE WHEN i % 10 = 0 THEN '销售退回' ELSE '销售出库' END FROM n"))
                .arg(date),
            {n});
    }
};

// One company at a time: the session holds one.
MonthCompany& company(int lines, Layout layout) {
    static std::unique_ptr<MonthCompany> c;
    if (!c || c->lines != lines || c->layout != layout) {
        c.reset();
        c = std::make_unique<MonthCompany>(lines, layout);
    }
    return *c;
}

enum What { Summary, PlainScan, BareGroupBy };

// Arguments: what runs (the summary as the main window's command builds it, its month condition included;
// a plain scan in file order of the rows the summary reads, with the grouped and summed columns; the GROUP BY
// of the summary's statement read out by one bare statement), the layout, the lines.
void BM_MonthTotals(benchmark::State& state) {
    company(static_cast<int>(state.range(2)), static_cast<Layout>(state.range(1)));
    auto& s = core::session();
    auto& db = *s.Db;
    int64_t rows = 0;
    for (auto _ : state) {
        switch (state.range(0)) {
        case Summary: {
            const stock::SumSpec spec =
                stock::monthlySummary(db, stock::MonthlySummary::Sales, false, s.WorkDate);
            rows = stock::buildGroupTotals(db, spec, QStringLiteral("0.00")).groups;
            break;
        }
        case PlainScan: {
            state.PauseTiming();
            const stock::SumSpec plain =
                stock::monthlySummary(db, stock::MonthlySummary::Sales, false, s.WorkDate);
            state.ResumeTiming();
            db::Statement st(db,
                             QStringLiteral("SELECT 产品名称,规格型号,单位,数量,单价,总价 FROM ") +
                                 tables::StockOutLines + QStringLiteral(" NOT INDEXED WHERE ") +
                                 plain.condition.sql,
                             plain.condition.params);
            rows = 0;
            while (st.next())
                ++rows;
            break;
        }
        case BareGroupBy: {
            const stock::SumSpec spec =
                stock::monthlySummary(db, stock::MonthlySummary::Sales, false, s.WorkDate);
            rows = static_cast<int64_t>(
                db.rows(QStringLiteral("SELECT 产品名称,规格型号,单位,SUM(数量),SUM(单价),SUM(总价) FROM ") +
                            tables::StockOutLines + QStringLiteral(" WHERE ") + spec.condition.sql +
                            QStringLiteral(" GROUP BY 产品名称,规格型号,单位"),
                        spec.condition.params)
                    .size());
            break;
        }
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_MonthTotals)
    ->ArgsProduct({{Summary, PlainScan, BareGroupBy},
                   {OneMonthInterleaved, TwelveMonthsInOrder},
                   {10000, 100000, 1000000}})
    ->ArgNames({"what", "layout", "lines"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
