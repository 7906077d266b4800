// Condition queries over a million stock-out lines, each beside the bare statements the list needs (its
// count and its first page): a one-row query 产品名称 等于 a value built by the condition dialog's rules and
// opened in the results window, and the working month's sales list of the report menu opened the same way.
#include "bench/bench_company.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/db/recordset.h"
#include "reports/query_building.h"
#include "reports/query_results_window.h"
#include "reports/report_commands.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

// 1,000,000 lines of 20 products over two years (2025 and 2026) in the order of their dates, as documents
// are written, three kinds in turn; the working month is December 2026.
struct QueryCompany : bench::BenchCompany {
    QueryCompany()
        : BenchCompany(QStringLiteral("查询公司"), core::CommercialKind, QDate(2026, 12, 14), {},
                       Windows::Yes) {
        auto& s = core::session();
        s.Db->exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 999999) "
                           "INSERT INTO ") +
            tables::StockOutLines +
            QStringLiteral(
                " (一级类型,二级类型,三级类型,四级类型,五级类型,出货单号,购货单位,产品名称,规格型号,单位,"
                "数量,单价,总价,发货日期,仓库名称,经办人员,出库类别,门店编号) SELECT '五金',' ',' ',' ',' ', "
                "printf('%010d', i / 50), '乙商店', '产品' || (i % 20), '规格', '个', 1, 2, 2, "
                "date('2025-01-01', '+' || (i * 730 / 1000000) || ' days'), '") +
            tables::MainWarehouse +
            QStringLiteral(
                "', '张三', "
                "CASE i % 3 WHEN 0 THEN '销售出库' WHEN 1 THEN '销售退回' ELSE '盘点损失' END, ' ' FROM n"));
    }
};

QueryCompany& company() {
    static std::unique_ptr<QueryCompany> c;
    if (!c) c = std::make_unique<QueryCompany>();
    return *c;
}

const QString Table = tables::StockOutLines;
const QString Month = QStringLiteral("NL_ONE_MOUTH_XS");

void openResults(const core::QueryParts& q) {
    core::handOver().QueryTable = q.table;
    core::handOver().QueryParts = q;
    reports::QueryResultsWindow w;
    if (!w.Form_Load()) throw std::runtime_error("no rows");
}

// What the list runs for a statement: its count and its first page.
void bareList(const db::BoundSql& s) {
    auto& db = *core::session().Db;
    benchmark::DoNotOptimize(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + s.sql + QStringLiteral(")"), s.params));
    benchmark::DoNotOptimize(
        db.rows(s.sql + QStringLiteral(" LIMIT %1").arg(db::Recordset::PageSize + 1), s.params));
}

void BM_ConditionQueryOneRow(benchmark::State& state) {
    company();
    reports::QueryRequest r;
    r.table = Table;
    r.option = reports::PeriodOption::Custom;
    r.rows = {{QStringLiteral("产品名称"), QStringLiteral("等于"), QStringLiteral("产品7")}};
    r.workDate = core::session().WorkDate;
    for (auto _ : state)
        openResults(reports::buildQuery(*core::session().Db, r).parts);
}
BENCHMARK(BM_ConditionQueryOneRow)->Unit(benchmark::kMillisecond);

void BM_BareOneRowList(benchmark::State& state) {
    company();
    const db::BoundSql s{QStringLiteral("SELECT * FROM ") + tables::StockOutLines +
                             QStringLiteral(" WHERE 产品名称=?"),
                         {QStringLiteral("产品7")}};
    for (auto _ : state)
        bareList(s);
}
BENCHMARK(BM_BareOneRowList)->Unit(benchmark::kMillisecond);

void BM_MonthListOfTheMenu(benchmark::State& state) {
    company();
    auto& s = core::session();
    for (auto _ : state)
        openResults(reports::monthListQuery(*s.Db, Month, false, s.WorkDate));
}
BENCHMARK(BM_MonthListOfTheMenu)->Unit(benchmark::kMillisecond);

void BM_BareMonthList(benchmark::State& state) {
    company();
    const db::BoundSql s{QStringLiteral("SELECT * FROM ") + tables::StockOutLines +
                             QStringLiteral(" WHERE 发货日期>=? AND 发货日期<? AND "
                                            "(出库类别=? OR 出库类别=?)"),
                         {QStringLiteral("2026-12-01"), QStringLiteral("2027-01-01"),
                          QStringLiteral("销售出库"), QStringLiteral("销售退回")}};
    for (auto _ : state)
        bareList(s);
}
BENCHMARK(BM_BareMonthList)->Unit(benchmark::kMillisecond);

} // namespace
