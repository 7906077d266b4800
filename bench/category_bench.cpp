// The rename of a top-level category of 2,000 products over a million document lines (journal copy, six
// tables, change log, the grouped stock check of its products), beside one bare GROUP BY pass over the
// document tables and beside the journal copy alone.
#include "bench/bench_company.h"
#include "catalogue/category_changes.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/schema_names.h"
#include "core/session.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

// 20,000 products in 10 top-level categories of 2,000; 600,000 receipt lines, 300,000 issue lines and
// 100,000 transfers over 10 warehouses; each product's 数量 agrees with its warehouses.
struct CategoryCompany : bench::BenchCompany {
    QString current = QStringLiteral("类0");
    CategoryCompany()
        : BenchCompany(QStringLiteral("分类公司"), core::CommercialKind, QDate(2020, 6, 15),
                       QStringLiteral("0.00")) {
        auto& db = *core::session().Db;
        const QString category = QStringLiteral("'类' || (p % 10)");
        bench::addWarehouses(db, 10);
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 9) "
                               "INSERT INTO ") +
                tables::Categories + QStringLiteral(" SELECT '类' || i,' ',' ',' ',' ' FROM n"));
        bench::addProducts(db, 20000, category);
        bench::addStockLines(db, tables::StockInLines, 600000, 20000, 10, category);
        bench::addStockLines(db, tables::StockOutLines, 300000, 20000, 10, category);
        bench::addTransfers(db, 100000, 20000, 10, QStringLiteral("1"), category);
        db.exec(QStringLiteral("UPDATE %1 SET 数量 = "
                               "COALESCE((SELECT SUM(数量) FROM %2 d WHERE d.产品名称=%1.产品名称),0) - "
                               "COALESCE((SELECT SUM(数量) FROM %3 d WHERE d.产品名称=%1.产品名称),0)")
                    .arg(tables::Products, tables::StockInLines, tables::StockOutLines));
    }
};

CategoryCompany& company() {
    static std::unique_ptr<CategoryCompany> c;
    if (!c) c = std::make_unique<CategoryCompany>();
    return *c;
}

// The rename as the user runs it, back and forth between two names, logged for the shops.
void BM_RenameTopLevelCategory(benchmark::State& state) {
    auto& c = company();
    auto& db = *core::session().Db;
    for (auto _ : state) {
        const QString next =
            c.current == QStringLiteral("类0") ? QStringLiteral("类0新") : QStringLiteral("类0");
        if (catalogue::RenameCategory(db, {c.current}, next, true, core::session().WorkDate) !=
            catalogue::ChangeOutcome::Done) {
            state.SkipWithError("rename failed");
            return;
        }
        c.current = next;
    }
}
BENCHMARK(BM_RenameTopLevelCategory)->Unit(benchmark::kMillisecond)->Iterations(6);

// The floor: one bare GROUP BY pass of Σ数量 per product over the three document tables.
void BM_BareGroupByPass(benchmark::State& state) {
    company();
    auto& db = *core::session().Db;
    const QString keys =
        QStringLiteral("一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位");
    for (auto _ : state)
        for (const QString& t : {tables::StockInLines, tables::StockOutLines, tables::TransferSlips})
            benchmark::DoNotOptimize(
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT %1, SUM(数量) FROM %2 GROUP BY %1)")
                              .arg(keys, t)));
}
BENCHMARK(BM_BareGroupByPass)->Unit(benchmark::kMillisecond)->Iterations(6);

// The journal copy alone: the part of the rename that grows with the whole file. A write before each copy
// (not timed) makes the kept copy out of date, as the rename's own writes do.
void BM_JournalCopy(benchmark::State& state) {
    company();
    auto& s = core::session();
    for (auto _ : state) {
        state.PauseTiming();
        s.Db->exec(QStringLiteral("UPDATE ") + tables::Products +
                   QStringLiteral(" SET 最低库存量 = 最低库存量 WHERE rowid = 1"));
        state.ResumeTiming();
        if (!company::CopyFileToFolder(company::JournalFolder(), s.DatabasePath,
                                       company::companyDatabaseName()))
            state.SkipWithError("copy failed");
    }
}
BENCHMARK(BM_JournalCopy)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
