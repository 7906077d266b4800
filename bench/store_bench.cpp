// The store program over a shop file of 200,000 sales lines: its start-up to the main window (the load and
// the window made from the store's shell) beside the bare open of the file and the statements the load
// needs, and its journal copy beside a plain copy of the file.
#include "bench/bench_company.h"
#include "company/company_bootstrap.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/edition.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/store_schema.h"
#include "mainwindow/main_window.h"
#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/settings_file.h"
#include "store/store_shell.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;
namespace store_tables = core::store_tables;

// The store edition while a benchmark of this file runs; the head office's again afterwards.
struct StoreEdition {
    StoreEdition() { core::setEdition(core::Edition::store()); }
    ~StoreEdition() { core::setEdition(core::Edition::hq()); }
};

struct ShopCompany : bench::BenchCompany {
    ShopCompany() : BenchCompany(QStringLiteral("甲店"), QString(), QDate(2026, 3, 5), {}, Windows::Yes) {
        auto& db = *core::session().Db;
        db.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 199999) "
                           "INSERT INTO ") +
            tables::SalesLines +
            QStringLiteral(
                " (一级类型,二级类型,三级类型,四级类型,五级类型,销售单号,购货单位,产品名称,规格型号,"
                "单位,数量,单价,总价,销售日期,仓库名称,经办人员,出库类别,备注) "
                "SELECT '类' || (i % 10),' ',' ',' ',' ', printf('XS%08d', i / 20), '零售', '产品' || (i % "
                "20000), "
                "'规格','个', 1 + i % 5, 2.5, 2.5 * (1 + i % 5), '2026-03-' || printf('%02d', 1 + i % 28), "
                "'甲店', "
                "'张三', '销售出库', printf('第%d', i) FROM n"));
    }
};

ShopCompany& shop() {
    static std::unique_ptr<ShopCompany> c;
    if (!c) c = std::make_unique<ShopCompany>();
    os::setProgramFolder(c->dir.path());
    return *c;
}

void BM_StoreStartUp(benchmark::State& state) {
    StoreEdition store;
    ShopCompany& c = shop();
    if (!c.open()) state.SkipWithError("load failed");
    mainwindow::setShell(store::storeShell()); // as the program's main does
    std::unique_ptr<mainwindow::MainWindow> w;
    for (auto _ : state) {
        state.PauseTiming();
        w.reset();
        core::session().closeDatabases();
        state.ResumeTiming();
        // What the program runs once the operator is signed in: the window made, shown and loaded.
        w.reset(store::MakeStoreMainWindow());
        if (!core::session().Db) state.SkipWithError("load failed");
    }
    w.reset();
    state.counters["file_MB"] = QFileInfo(core::session().DatabasePath).size() / 1048576.0;
}
BENCHMARK(BM_StoreStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the file and its second connection opened with the key, the table list the missing tables
// are looked up in, the decimal pattern and the journal flag read.
void BM_StoreBareOpen(benchmark::State& state) {
    StoreEdition store;
    ShopCompany& c = shop();
    const QString path = core::session().DatabasePath;
    const QString password = os::databasePassword();
    core::session().closeDatabases();
    for (auto _ : state) {
        auto db = db::Database::open(path, password);
        benchmark::DoNotOptimize(db->tables());
        benchmark::DoNotOptimize(db->scalar(QStringLiteral("SELECT 位数 FROM ") + tables::DecimalPattern));
        auto second = db::Database::open(path, password);
        benchmark::DoNotOptimize(
            second->scalar(QStringLiteral("SELECT * FROM ") + store_tables::JournalFlag));
    }
    if (!c.open()) state.SkipWithError("load failed");
}
BENCHMARK(BM_StoreBareOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The journal copy after a write (the copy is taken) beside the plain copy of the file's bytes, flushed
// as the journal copy is.
void BM_StoreJournalCopy(benchmark::State& state) {
    StoreEdition store;
    ShopCompany& c = shop();
    if (!c.open()) state.SkipWithError("load failed");
    auto& db = *core::session().Db;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db.exec(QStringLiteral("UPDATE ") + tables::SalesLines + QStringLiteral(" SET 备注=? WHERE rowid=1"),
                {QString::number(++n)});
        state.ResumeTiming();
        if (!company::CopyFileToFolder(company::JournalFolder(), core::session().DatabasePath,
                                       company::companyDatabaseName()))
            state.SkipWithError("copy failed");
    }
    state.counters["file_MB"] = QFileInfo(core::session().DatabasePath).size() / 1048576.0;
}
BENCHMARK(BM_StoreJournalCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_StorePlainFileCopy(benchmark::State& state) {
    StoreEdition store;
    ShopCompany& c = shop();
    const QString source = core::session().DatabasePath;
    const QString target = c.dir.path() + QStringLiteral("/plain.mdb");
    for (auto _ : state) {
        if (const char* error = bench::copyFlushed(source, target)) state.SkipWithError(error);
    }
}
BENCHMARK(BM_StorePlainFileCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
