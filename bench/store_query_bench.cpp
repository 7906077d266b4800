// The shop's queries over 200,000 sales lines, each beside the bare statements it needs: a one-row
// condition query (产品名称 等于 a value) opened in the shop's results window, against the list's count and
// first page; and the working month's sales totals of the shop's grouped-totals window, against one bare
// GROUP BY over the same rows.
#include "bench/bench_company.h"
#include "core/edition.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/db/recordset.h"
#include "reports/query_building.h"
#include "reports/query_results_window.h"
#include "stock/group_totals.h"
#include "stocklists/group_totals_window.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

// A shop's file: 200,000 lines of 销售出货 of 20 products over 2026 in the order of their dates, sales and
// returns in turn with a tenth of other kinds; the working month is December 2026.
struct StoreCompany {
    StoreCompany() {
        const core::Edition& hq = core::edition(); // the edition keeps a pointer: a lasting object
        core::setEdition(core::Edition::store());
        company =
            std::make_unique<bench::BenchCompany>(QStringLiteral("甲店"), QString(), QDate(2026, 12, 14),
                                                  QStringLiteral("0.00"), bench::BenchCompany::Windows::Yes);
        core::setEdition(hq);
        core::session().Db->exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 199999) "
                           "INSERT INTO ") +
            tables::SalesLines +
            QStringLiteral(
                " (一级类型,二级类型,三级类型,四级类型,五级类型,销售单号,购货单位,产品名称,规格型号,"
                "单位,数量,单价,总价,销售日期,仓库名称,经办人员,出库类别,附加说明,备注) SELECT '五金',' ',' "
                "',' "
                "',' ', "
                "'XS' || printf('%08d', i / 20), '客户甲', '产品' || (i % 20), '规格', '个', 1 + i % 7, 2.5, "
                "2.5 * (1 + i % 7), date('2026-01-01', '+' || (i * 365 / 200000) || ' days'), '甲店', "
                "'张三', "
                "CASE WHEN i % 10 = 0 THEN '其他出库' WHEN i % 2 = 0 THEN '销售出库' ELSE '销售退回' END, ' "
                "', ' "
                "' FROM n"));
    }
    std::unique_ptr<bench::BenchCompany> company;
};

// The shop signed in: the benchmarks of other files sign their own companies in meanwhile.
StoreCompany& store() {
    static std::unique_ptr<StoreCompany> c;
    if (!c) {
        c = std::make_unique<StoreCompany>();
        return *c;
    }
    const core::Edition& hq = core::edition(); // the edition keeps a pointer: a lasting object
    core::setEdition(core::Edition::store());
    c->company->open();
    core::setEdition(hq);
    return *c;
}

const QString Sales = tables::SalesLines;

void BM_StoreConditionQueryOneRow(benchmark::State& state) {
    store();
    reports::QueryRequest r;
    r.table = Sales;
    r.option = reports::PeriodOption::Custom;
    r.rows = {{QStringLiteral("产品名称"), QStringLiteral("等于"), QStringLiteral("产品7")}};
    r.workDate = core::session().WorkDate;
    for (auto _ : state) {
        core::handOver().QueryParts = reports::buildQuery(*core::session().Db, r).parts;
        reports::QueryResultsWindow w(nullptr, {5});
        if (!w.Form_Load()) state.SkipWithError("no rows");
    }
}
BENCHMARK(BM_StoreConditionQueryOneRow)->Unit(benchmark::kMillisecond);

// What the list runs for the same statement: its count and its first page.
void BM_StoreBareOneRowList(benchmark::State& state) {
    store();
    auto& db = *core::session().Db;
    const QString sql =
        QStringLiteral("SELECT * FROM ") + tables::SalesLines + QStringLiteral(" WHERE 产品名称=?");
    const QVariantList params{QStringLiteral("产品7")};
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")"), params));
        benchmark::DoNotOptimize(
            db.rows(sql + QStringLiteral(" LIMIT %1").arg(db::Recordset::PageSize + 1), params));
    }
}
BENCHMARK(BM_StoreBareOneRowList)->Unit(benchmark::kMillisecond);

stock::SumSpec monthSpec() {
    auto& s = core::session();
    return stock::monthlySummary(*s.Db, stock::MonthlySummary::Sales, true, s.WorkDate);
}

// The shop's 本月销售报表 as its window loads it: the totals built and shown.
void BM_StoreMonthlySalesTotals(benchmark::State& state) {
    store();
    const stock::SumSpec spec = monthSpec();
    auto& h = core::handOver();
    for (auto _ : state) {
        h.SumTable = spec.table;
        h.SumCondition = spec.condition;
        h.SumGroupFields = spec.groupFields;
        h.SumValueFields = spec.valueFields;
        stocklists::GroupTotalsWindow w;
        if (!w.Form_Load()) state.SkipWithError("no totals");
    }
}
BENCHMARK(BM_StoreMonthlySalesTotals)->Unit(benchmark::kMillisecond);

// The floor: the same grouping read out by one bare statement.
void BM_StoreBareGroupBy(benchmark::State& state) {
    store();
    const stock::SumSpec spec = monthSpec();
    auto& db = *core::session().Db;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            db.rows(QStringLiteral("SELECT 产品名称,规格型号,单位,SUM(数量),SUM(总价)/SUM(数量),SUM(总价) "
                                   "FROM ") +
                        tables::SalesLines + QStringLiteral(" WHERE ") + spec.condition.sql +
                        QStringLiteral(" GROUP BY 产品名称,规格型号,单位"),
                    spec.condition.params));
}
BENCHMARK(BM_StoreBareGroupBy)->Unit(benchmark::kMillisecond);

} // namespace
