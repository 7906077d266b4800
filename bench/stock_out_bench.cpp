// The stock-out document's statements over a million stock-out lines (20,000 documents of 50 lines), each
// beside the bare indexed statement it needs: opening a document, the neighbour for 上张, a header change
// of a 50-line document, the close clean-up.
#include "bench/bench_company.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/db/recordset.h"
#include "stockout/stock_out_lines.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

// Holds the issue company with its million lines from bench::addSalesIssueLines; the layout is
// read once, after the lines exist, and is handed to every stockout and documents call below.
struct IssueCompany : bench::BenchCompany {
    stockout::Layout layout;
    IssueCompany() : BenchCompany(QStringLiteral("出库公司"), core::CommercialKind, QDate(2026, 12, 14)) {
        auto& s = core::session();
        auto& db = *s.Db;
        bench::addSalesIssueLines(db, 1000000);
        layout = stockout::ReadLayout(db, stockout::IssueTable);
    }
};

// Builds the company on the first call only and returns the same one after; every benchmark here
// calls it before its timed loop, so the million-line build is never timed.
IssueCompany& company() {
    static std::unique_ptr<IssueCompany> c;
    if (!c) c = std::make_unique<IssueCompany>();
    return *c;
}

// The one document number that every benchmark here opens, steps back from or rewrites, so the
// full and the bare statements work on the same lines.
const QString Number = QStringLiteral("2020011234");

void BM_OpenStockOutDocument(benchmark::State& state) {
    auto& c = company();
    auto& db = *core::session().Db;
    for (auto _ : state) {
        // The condition is built inside the loop, so its cost is timed against the bare SELECT of
        // BM_BareLinesOfOneNumber.
        const documents::NumberCondition n = documents::LinesOfNumber(c.layout, Number);
        db::Recordset rs = db.table(c.layout.table, n.where, n.params);
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_OpenStockOutDocument)->Unit(benchmark::kMicrosecond);

void BM_BareLinesOfOneNumber(benchmark::State& state) {
    company();
    auto& db = *core::session().Db;
    // The floor of the open: every line of the number by one equality on 出货单号, rowid included.
    for (auto _ : state)
        benchmark::DoNotOptimize(db.rows(QStringLiteral("SELECT rowid, * FROM ") + tables::StockOutLines +
                                             QStringLiteral(" WHERE 出货单号=?"),
                                         {Number}));
}
BENCHMARK(BM_BareLinesOfOneNumber)->Unit(benchmark::kMicrosecond);

// 上张's neighbour of a number, asked of the number's index.
void BM_PreviousStockOutNumber(benchmark::State& state) {
    auto& c = company();
    // The work date passed is the company's own, 2026-12-14, and Previous asks for the number
    // before Number.
    for (auto _ : state)
        benchmark::DoNotOptimize(company::StepDocNumber(*core::session().Db, c.layout.table, c.layout.number,
                                                        Number, QDate(2026, 12, 14),
                                                        company::NumberStep::Previous));
}
BENCHMARK(BM_PreviousStockOutNumber)->Unit(benchmark::kMicrosecond);

void BM_BarePreviousNumber(benchmark::State& state) {
    company();
    // The floor of 上张: the greatest 出货单号 below Number, read as one scalar.
    for (auto _ : state)
        benchmark::DoNotOptimize(core::session().Db->scalar(QStringLiteral("SELECT max(出货单号) FROM ") +
                                                                tables::StockOutLines +
                                                                QStringLiteral(" WHERE 出货单号 < ?"),
                                                            {Number}));
}
BENCHMARK(BM_BarePreviousNumber)->Unit(benchmark::kMicrosecond);

void BM_HeaderChangeOf50Lines(benchmark::State& state) {
    auto& c = company();
    // i++ % 2 alternates the value, 丙商店0, 丙商店1, 丙商店0 and so on, so from the second write on each
    // one differs from what the 50 lines hold.
    int i = 0;
    for (auto _ : state)
        documents::WriteHeaderField(*core::session().Db, c.layout, QStringLiteral("购货单位"),
                                    QStringLiteral("丙商店%1").arg(i++ % 2), Number);
}
BENCHMARK(BM_HeaderChangeOf50Lines)->Unit(benchmark::kMillisecond);

void BM_BareUpdateOf50Lines(benchmark::State& state) {
    company();
    // The 丁商店 values never equal the 丙商店 ones and alternate the same way, so this UPDATE changes
    // the rows as the header benchmark does.
    int i = 0;
    for (auto _ : state)
        core::session().Db->exec(QStringLiteral("UPDATE ") + tables::StockOutLines +
                                     QStringLiteral(" SET 购货单位=? WHERE 出货单号=?"),
                                 {QStringLiteral("丁商店%1").arg(i++ % 2), Number});
}
BENCHMARK(BM_BareUpdateOf50Lines)->Unit(benchmark::kMillisecond);

void BM_StockOutCloseCleanUp(benchmark::State& state) {
    auto& c = company();
    for (auto _ : state) {
        documents::DeleteBlankLines(*core::session().Db, c.layout);
        benchmark::DoNotOptimize(documents::FindDamagedLine(*core::session().Db, c.layout));
    }
}
BENCHMARK(BM_StockOutCloseCleanUp)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The floor of the clean-up: the blank lines deleted and one damaged line looked for, each through an index.
void BM_BareStockOutCleanUp(benchmark::State& state) {
    company();
    auto& db = *core::session().Db;
    for (auto _ : state) {
        // A blank line is one whose 产品名称, 规格型号 and 单位 are each a single space; nothing here
        // inserts such lines, so after the first iteration the DELETE removes none.
        db.exec(QStringLiteral("DELETE FROM ") + tables::StockOutLines +
                QStringLiteral(" WHERE 产品名称=' ' AND 规格型号=' ' AND 单位=' '"));
        benchmark::DoNotOptimize(db.rows(QStringLiteral("SELECT 出货单号 FROM ") + tables::StockOutLines +
                                         QStringLiteral(" WHERE 一级类型=' ' LIMIT 1")));
    }
}
BENCHMARK(BM_BareStockOutCleanUp)->Unit(benchmark::kMicrosecond);

} // namespace
