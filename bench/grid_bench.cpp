// The list grid over a big table: opening 发出存货 with 1,000,000 lines as the table browser does (the
// list query, the grid, its last row current without counting and the rows of the first screen read)
// beside a bare SELECT ... LIMIT 200 of the same table, the same counted first, and the memory the open
// grid holds.
#include "bench/bench_company.h"
#include "bench/fresh_process.h"
#include "core/company_schema.h"
#include "core/schema_names.h"
#include "platform/db/database.h"
#include "platform/db/list_query.h"
#include "platform/db/table_def.h"
#include "platform/ui/data_grid.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <unistd.h>

namespace {

namespace tables = core::tables;

constexpr int Lines = 1000000;
const QString Password = QStringLiteral("384961");
const QString Table = tables::StockOutLines;

double residentMB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * sysconf(_SC_PAGESIZE) / 1048576.0 : 0;
}

// The file is made once (one statement in one transaction) in the run's books folder, and reused by the
// later benchmarks of the run, its fresh processes, and later runs where the folder is kept.
db::Database& bigFile() {
    static std::unique_ptr<db::Database> d;
    if (d) return *d;
    const QString path = bench::dataFolder() + QStringLiteral("/grid_1m_lines.db");
    auto ready = [&] {
        try {
            d = db::Database::open(path, Password);
            return d->hasTable(Table) &&
                   d->scalar(QStringLiteral("SELECT count(*) FROM ") + tables::StockOutLines).toInt() ==
                       Lines;
        } catch (const db::DbError&) {
            return false;
        }
    };
    if (ready()) return *d;
    d.reset();
    QFile::remove(path);
    d = db::Database::open(path, Password, db::Database::Mode::CreateNew);
    db::createMissingTables(*d, core::companySchema(true, QStringLiteral("大公司")));
    db::Transaction t(*d);
    d->exec(
        (QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
                        "INSERT INTO ") +
         tables::StockOutLines +
         QStringLiteral(
             " (一级类型, 二级类型, 三级类型, 四级类型, 五级类型, 出库单号, 领料人员, 产品名称, "
             "规格型号, 单位, 数量, 单价, 总价, 领料日期, 仓库名称, 所属项目, 出库类别, 特殊说明, 备注) "
             "SELECT '五金', ' ', ' ', ' ', ' ', printf('%04d%02d%04d', 2015 + (i/9000)/12, (i/9000)%12 + 1, "
             "i%9000 + 1), '领料人' || (i % 50), '产品' || (i % 5000), '规格' || (i % 40), '个', i % 97, "
             "1.25, "
             "(i % 97) * 1.25, '2020-01-01', '") +
         tables::MainWarehouse +
         QStringLiteral("', '项目' || (i % 20), '生产领用', ' ', printf('第%d', i) FROM n"))
            .arg(Lines - 1));
    t.commit();
    return *d;
}

// What the table browser does when it opens a table: the list's rows in the grid with the last row
// current, without counting them (the count is made in the background); then the rows of the first
// screen are read as the grid paints them.
void openAsTheBrowserDoes(ui::DataGrid& grid, db::Database& d) {
    db::ListQuery list;
    list.table = Table;
    grid.setRecordsetAtEnd(list.open(d));
    const int top = grid.knownRowCount() - 31;
    for (int r = std::max(0, top); r <= top + 30; ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            benchmark::DoNotOptimize(grid.text(r, c));
}

// The same list counted first: on its first row (arg 0), or moved to its last row, which counts (arg 1).
void openCounted(ui::DataGrid& grid, db::Database& d, bool onLastRow) {
    db::ListQuery list;
    list.table = Table;
    grid.setRecordset(list.open(d));
    if (onLastRow) grid.moveLast();
    const int top = onLastRow ? grid.rowCount() - 31 : 0;
    for (int r = std::max(0, top); r <= top + 30; ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            benchmark::DoNotOptimize(grid.text(r, c));
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

double bareLimit200(db::Database& d) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(
        d.rows(QStringLiteral("SELECT * FROM ") + tables::StockOutLines + QStringLiteral(" LIMIT 200")));
    return seconds(t0);
}

// The table browser's open: the grid on the last row at once, beside the bare SELECT ... LIMIT 200; the
// memory the open grid holds, and how long until the count made in the background is taken (the rows
// before the last page then come in above it).
void BM_OpenBigTableAtItsEnd(benchmark::State& state) {
    bench::needApplication();
    db::Database& d = bigFile();
    double open = 0, bare = 0, counted = 0, openMB = 0, countedMB = 0;
    for (auto _ : state) {
        const double before = residentMB();
        auto t0 = std::chrono::steady_clock::now();
        auto g = std::make_unique<ui::DataGrid>();
        g->resize(800, 600);
        openAsTheBrowserDoes(*g, d);
        const double a = seconds(t0);
        openMB += residentMB() - before;
        while (g->recordset().countPending()) {
            QThread::msleep(1);
            QCoreApplication::processEvents();
        }
        counted += seconds(t0);
        countedMB += residentMB() - before;
        if (g->knownRowCount() != Lines || g->currentRow() != Lines - 1) state.SkipWithError("wrong rows");
        g.reset();
        const double b = bareLimit200(d);
        state.SetIterationTime(a);
        open += a;
        bare += b;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_limit200_ms"] = bare * 1000 / n;
    state.counters["ratio"] = open / bare;
    state.counters["until_counted_ms"] = counted * 1000 / n;
    state.counters["open_MB"] = openMB / n;
    state.counters["counted_MB"] = countedMB / n;
}
BENCHMARK(BM_OpenBigTableAtItsEnd)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenBigTableInGrid(benchmark::State& state) {
    bench::needApplication();
    db::Database& d = bigFile();
    double grid = 0, bare = 0, counted = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            ui::DataGrid g;
            g.resize(800, 600);
            openCounted(g, d, state.range(0) != 0);
        }
        const double a = seconds(t0);
        const double b = bareLimit200(d);
        // The statements a list that shows its row count and opens on its last row cannot do without.
        t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(d.scalar(QStringLiteral("SELECT count(*) FROM ") + tables::StockOutLines));
        benchmark::DoNotOptimize(d.rows(QStringLiteral("SELECT rowid, * FROM ") + tables::StockOutLines +
                                        QStringLiteral(" ORDER BY rowid DESC LIMIT 200")));
        const double c = seconds(t0);
        state.SetIterationTime(a);
        grid += a;
        bare += b;
        counted += c;
    }
    state.counters["bare_limit200_ms"] = bare * 1000 / state.iterations();
    state.counters["ratio"] = grid / bare;
    state.counters["bare_count_and_last_200_ms"] = counted * 1000 / state.iterations();
    state.counters["ratio_to_count_and_last_200"] = grid / counted;
}
// Counted first: arg 1 on the last row (as the browser opened before it counted in the background), arg
// 0 on the first row.
BENCHMARK(BM_OpenBigTableInGrid)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// Memory held: the grid opened on its last row, then the middle visited (which reads the ordered row ids
// once) and 200 screens read at random places. Measured in a fresh process: in this one earlier benchmarks
// leave freed memory behind that the grid would reuse unseen.
void measureGridMemory(benchmark::State& state) {
    bench::needApplication();
    db::Database& d = bigFile();
    for (auto _ : state) {
        const double before = residentMB();
        ui::DataGrid g;
        g.resize(800, 600);
        openAsTheBrowserDoes(g, d);
        state.counters["open_MB"] = residentMB() - before;
        const int n = g.rowCount();
        quint32 seed = 12345;
        for (int i = 0; i < 200; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int row = static_cast<int>(seed % static_cast<quint32>(n));
            g.setCurrentRow(row);
            for (int r = row; r < std::min(n, row + 30); ++r)
                benchmark::DoNotOptimize(g.text(r, 0));
        }
        state.counters["after_200_screens_MB"] = residentMB() - before;
        state.counters["held_rows"] = g.recordset().heldRows();
    }
}

const char* const FreshProcessVariable = "NUMORA_GRID_MEMORY_CHILD";
const QString FreshProcessBenchmark = QStringLiteral("BM_BigTableGridMemoryInThisProcess");
// Registered only in the program BM_BigTableGridMemory starts.
const bool freshProcessMeasure =
    bench::registerInFreshProcess(FreshProcessVariable, FreshProcessBenchmark, measureGridMemory);

void BM_BigTableGridMemory(benchmark::State& state) {
    bench::needApplication();
    bigFile(); // made here, so that the fresh process only opens it
    for (auto _ : state)
        bench::countersFromFreshProcess(state, FreshProcessVariable, QStringLiteral("1"),
                                        FreshProcessBenchmark, 600000,
                                        {"open_MB", "after_200_screens_MB", "held_rows"});
}
BENCHMARK(BM_BigTableGridMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Moving to a row far from both ends of the list for the first time: the ordered row ids are read once.
void BM_BigTableFirstMoveToTheMiddle(benchmark::State& state) {
    bench::needApplication();
    db::Database& d = bigFile();
    for (auto _ : state) {
        ui::DataGrid g;
        g.resize(800, 600);
        openAsTheBrowserDoes(g, d);
        const auto t0 = std::chrono::steady_clock::now();
        g.setCurrentRow(g.rowCount() / 2);
        benchmark::DoNotOptimize(g.currentText(0));
        state.SetIterationTime(seconds(t0));
    }
}
BENCHMARK(BM_BigTableFirstMoveToTheMiddle)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
