// The company database's costs: the start-up bootstrap of an existing company, the journal copy of a large
// database (taken, and kept when nothing was written) beside a plain file copy of the same file and the
// engine's online backup, and the number of a new document over many rows.
#include "bench/bench_company.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/doc_numbering.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/os/files.h"
#include "platform/os/program.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

// A program folder with one signed-in company, made through the real bootstrap.
struct Company : bench::BenchCompany {
    explicit Company(const QString& company)
        : BenchCompany(company, core::CommercialKind, QDate(2020, 6, 15)) {}
};

// A company whose 进货数据 holds 1,000,000 lines numbered over consecutive months from January 2015, at most
// 9000 a month: a file of about 200 MB.
Company& bigCompany() {
    static std::unique_ptr<Company> c;
    if (!c) {
        c = std::make_unique<Company>(QStringLiteral("大公司"));
        auto& db = *core::session().Db;
        db.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 999999) "
                           "INSERT INTO ") +
            tables::StockInLines +
            QStringLiteral(" (一级类型, 二级类型, 三级类型, 四级类型, 五级类型, "
                           "进货单号, 供货单位, 产品名称, 规格型号, "
                           "单位, 数量, 单价, 总价, 进货日期, 仓库名称, 经办人员, 入库类别, 存放地点, "
                           "发票号码, 特殊说明, 备注) "
                           "SELECT '五金', ' ', ' ', ' ', ' ', printf('%04d%02d%04d', 2015 + (i/9000)/12, "
                           "(i/9000)%12 + 1, i%9000 + 1), "
                           "'供货单位' || (i % 300), '产品' || (i % 5000), '规格' || (i % 40), '个', i % 97, "
                           "1.25, (i % 97) * 1.25, "
                           "'2020-01-01', '") +
            tables::MainWarehouse +
            QStringLiteral("', '经办人', '采购入库', ' ', printf('FP%010d', i), ' ', "
                           "printf('第%d', i) FROM n"));
    }
    return *c;
}

void BM_BootstrapExistingCompany(benchmark::State& state) {
    static Company small(QStringLiteral("小公司"));
    Company& c = state.range(0) ? bigCompany() : small;
    os::setProgramFolder(c.dir.path());
    for (auto _ : state)
        if (!c.open()) state.SkipWithError("bootstrap failed");
    state.counters["file_MB"] = QFileInfo(core::session().DatabasePath).size() / 1048576.0;
}
BENCHMARK(BM_BootstrapExistingCompany)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Range 0: 1 when one row was written before each copy (the copy is taken), 0 when nothing was written
// since the last copy (the copy is kept).
void BM_JournalCopy(benchmark::State& state) {
    Company& c = bigCompany();
    os::setProgramFolder(c.dir.path());
    if (!c.open()) state.SkipWithError("bootstrap failed");
    auto& db = *core::session().Db;
    const bool written = state.range(0) != 0;
    if (!company::CopyFileToFolder(company::JournalFolder(), core::session().DatabasePath,
                                   company::companyDatabaseName()))
        state.SkipWithError("copy failed");
    int n = 0;
    for (auto _ : state) {
        if (written) {
            state.PauseTiming();
            db.exec(QStringLiteral("UPDATE ") + tables::StockInLines +
                        QStringLiteral(" SET 备注=? WHERE rowid=1"),
                    {QString::number(++n)});
            state.ResumeTiming();
        }
        if (!company::CopyFileToFolder(company::JournalFolder(), core::session().DatabasePath,
                                       company::companyDatabaseName()))
            state.SkipWithError("copy failed");
    }
    const double mb = QFileInfo(core::session().DatabasePath).size() / 1048576.0;
    state.counters["file_MB"] = mb;
}
BENCHMARK(BM_JournalCopy)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same file copied as bytes with the system's copy: the speed the journal copy aims at.
void BM_PlainFileCopy(benchmark::State& state) {
    Company& c = bigCompany();
    const QString source = core::session().DatabasePath;
    const QString target = c.dir.path() + QStringLiteral("/plain.mdb");
    for (auto _ : state)
        if (!os::copyFile(source, target)) state.SkipWithError("copy failed");
    const double mb = QFileInfo(source).size() / 1048576.0;
    state.counters["file_MB"] = mb;
}
BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

// The plain copy flushed to the disk, as the journal copy is before the flag may say "0".
void BM_PlainFileCopyFlushed(benchmark::State& state) {
    Company& c = bigCompany();
    const QString source = core::session().DatabasePath;
    const QString target = c.dir.path() + QStringLiteral("/plain.mdb");
    for (auto _ : state) {
        if (const char* error = bench::copyFlushed(source, target)) state.SkipWithError(error);
    }
}
BENCHMARK(BM_PlainFileCopyFlushed)->Unit(benchmark::kMillisecond)->Iterations(5);

// The engine's online backup of the same database, as the journal copy was taken before.
void BM_OnlineBackup(benchmark::State& state) {
    Company& c = bigCompany();
    const QString target = c.dir.path() + QStringLiteral("/backup.mdb");
    for (auto _ : state)
        core::session().Db->backupTo(target);
}
BENCHMARK(BM_OnlineBackup)->Unit(benchmark::kMillisecond)->Iterations(2);

// Range 0: 1 with the schema's index on 进货单号, 0 without it.
void BM_NextDocNumber(benchmark::State& state) {
    Company& c = bigCompany();
    os::setProgramFolder(c.dir.path());
    auto& db = *core::session().Db;
    const bool indexed = state.range(0) != 0;
    db.exec(QStringLiteral("DROP INDEX IF EXISTS `进货数据_进货单号`"));
    if (indexed)
        db.exec(QStringLiteral("CREATE INDEX `进货数据_进货单号` ON ") + tables::StockInLines +
                QStringLiteral(" (进货单号)"));
    QString number;
    for (auto _ : state) {
        number = company::NumberNewDocument(db, tables::StockInLines, QStringLiteral("进货单号"),
                                            core::session().WorkDate, QStringLiteral("入库单"))
                     .number;
        benchmark::DoNotOptimize(number);
    }
    state.counters["rows"] =
        db.scalar(QStringLiteral("SELECT count(*) FROM ") + tables::StockInLines).toDouble();
    if (number != QLatin1String("2020069001")) state.SkipWithError("unexpected number");
}
BENCHMARK(BM_NextDocNumber)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
