// The query results window over the stock-out lines of the scaling books (bench::fillScalingBooks at
// 1,000, 10,000, 100,000 and 1,000,000 lines), as a user goes through it: 所有数据 opened (made, loaded,
// shown and painted), Ctrl+End, a click on the 产品名称 header (indexed) and Ctrl+End on the sorted list,
// then 降序 on the column Ctrl+End left current (门店编号, not indexed) and Ctrl+End again. Each beside its
// bare statements in the same iteration: the opening beside the opening of a one-row table's results
// (仓库档案), Ctrl+End beside a bare count(*), each sort and the last row of the sorted list beside the bare
// SELECT *
// ... ORDER BY that column LIMIT 200. Then, in a window opened afresh, Ctrl+End straight after a click on
// the 产品名称 header before any count (beside the same bare statement). Wall time; the iteration's time
// is the opening. ctrl_end_missed counts the presses of Ctrl+End that stopped short of the last row;
// Ctrl+Home straight after the first Ctrl+End (ctrl_home_ms), before the count of a long list has come,
// must reach line 1, in view, or the benchmark fails.
// BM_QueryResultsMemory: the peak memory (VmHWM) of a fresh process going through the same steps over
// 1,000,000 lines, and then to the middle of the list sorted by 门店编号 (read by row ids; middle_sqlite_MB:
// the engine's own peak in that step).
#include "bench/bench_company.h"
#include "bench/fresh_process.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "reports/query_building.h"
#include "reports/query_results_window.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

namespace tables = core::tables;
using Clock = std::chrono::steady_clock;

double ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

const QString Company = QStringLiteral("查询结果公司");
const QDate WorkDate(2026, 12, 14);

// The books of one size, signed in; made once per size, the last made kept.
bench::BenchCompany& books(int lines) {
    static std::unique_ptr<bench::BenchCompany> company;
    static int made = -1;
    if (made != lines) {
        company.reset();
        company = std::make_unique<bench::BenchCompany>(Company, core::CommercialKind, WorkDate, QString(),
                                                        bench::BenchCompany::Windows::Yes);
        bench::fillScalingBooks(*core::session().Db, lines);
        made = lines;
    } else {
        company->open();
    }
    return *company;
}

// Every row of a table, as 所有数据 of the condition dialog hands it to the window.
void handOverAllOf(const QString& table) {
    reports::QueryRequest r;
    r.table = table;
    r.option = reports::PeriodOption::All;
    const reports::BuiltQuery q = reports::buildQuery(*core::session().Db, r);
    core::handOver().QueryTable = q.parts.table;
    core::handOver().QueryParts = q.parts;
}

// What the user waits for after an action: the posted work done and the window painted.
void settle(QWidget& w) {
    QApplication::processEvents();
    w.repaint();
}

std::unique_ptr<reports::QueryResultsWindow> openResults(const QString& table) {
    handOverAllOf(table);
    auto w = std::make_unique<reports::QueryResultsWindow>();
    if (!w->Form_Load()) throw std::runtime_error("the results window did not open");
    w->show();
    settle(*w);
    return w;
}

void press(reports::QueryResultsWindow& w, Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(w.DBGrid1, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(w.DBGrid1, &up);
    settle(w);
}

void clickHeader(reports::QueryResultsWindow& w, const QString& field) {
    QHeaderView* h = w.DBGrid1->horizontalHeader();
    const int c = w.DBGrid1->fieldColumn(field);
    const QPointF at(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    QMouseEvent down(QEvent::MouseButtonPress, at, h->viewport()->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(h->viewport(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, h->viewport()->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(h->viewport(), &up);
    settle(w);
}

void clickButton(reports::QueryResultsWindow& w, const QString& key) {
    qobject_cast<QToolButton*>(w.Toolbar1->widgetForAction(w.Toolbar1->button(key)))->click();
    settle(w);
}

// Whether the last row of the list is current: a list opened at its end shows its last page until its
// count comes.
bool atLastRow(reports::QueryResultsWindow& w, int lines) {
    const ui::DataGrid& g = *w.DBGrid1;
    return g.currentRow() == g.knownRowCount() - 1 &&
           (w.DBGrid1->recordset().countPending() || g.knownRowCount() == lines);
}

// Whether the first line of the list in table order is current and in view, whether or not the count of
// the list Ctrl+End opened at its end had come.
bool atFirstLine(reports::QueryResultsWindow& w) {
    ui::DataGrid& g = *w.DBGrid1;
    const qint64 first = core::session()
                             .Db->scalar(QStringLiteral("SELECT min(rowid) FROM ") + tables::StockOutLines)
                             .toLongLong();
    const QModelIndex current = g.model()->index(g.currentRow(), g.currentColumn());
    return g.currentRow() == 0 && !g.recordset().countPending() && g.currentRowId() == first &&
           g.viewport()->rect().intersects(g.visualRect(current));
}

QString currentField(reports::QueryResultsWindow& w) {
    return w.DBGrid1->fieldName(w.DBGrid1->currentColumn());
}

double bare(const QString& sql) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(core::session().Db->rows(sql));
    return ms(t0);
}

QString orderLimit200(const QString& column, const char* direction) {
    return QStringLiteral("SELECT * FROM ") + tables::StockOutLines + QStringLiteral(" ORDER BY ") + column +
           u' ' + QString::fromLatin1(direction) + QStringLiteral(" LIMIT 200");
}

void BM_QueryResults(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    books(lines);
    std::map<std::string, double> sum;
    int missed = 0; // presses of Ctrl+End that stopped short of the last row
    for (auto _ : state) {
        // The one-row table's results: what any opening costs.
        auto t0 = Clock::now();
        openResults(tables::Warehouses).reset();
        sum["few_rows_open_ms"] += ms(t0);

        t0 = Clock::now();
        auto w = openResults(tables::StockOutLines);
        const double open = ms(t0);
        sum["open_ms"] += open;

        t0 = Clock::now();
        press(*w, Qt::Key_End);
        sum["ctrl_end_ms"] += ms(t0);
        missed += !atLastRow(*w, lines);

        // Straight after Ctrl+End: over a long list its count is still to come.
        t0 = Clock::now();
        press(*w, Qt::Key_Home);
        sum["ctrl_home_ms"] += ms(t0);
        if (!atFirstLine(*w)) {
            state.SkipWithError("Ctrl+Home after Ctrl+End did not reach line 1");
            break;
        }
        t0 = Clock::now();
        clickHeader(*w, QStringLiteral("产品名称"));
        sum["sort_name_ms"] += ms(t0);
        t0 = Clock::now();
        press(*w, Qt::Key_End);
        sum["sorted_name_end_ms"] += ms(t0);
        missed += !atLastRow(*w, lines);

        // Ctrl+End left the last column current: 门店编号.
        if (currentField(*w) != QStringLiteral("门店编号")) state.SkipWithError("not on 门店编号");
        t0 = Clock::now();
        clickButton(*w, QStringLiteral("Menu_Eof"));
        sum["sort_store_desc_ms"] += ms(t0);
        t0 = Clock::now();
        press(*w, Qt::Key_End);
        sum["sorted_store_end_ms"] += ms(t0);
        missed += !atLastRow(*w, lines);
        w.reset();

        // A header click before any count: the count is made on the worker connection from the click on,
        // and Ctrl+End straight after it reads the last page alone while that count goes on.
        auto fresh = openResults(tables::StockOutLines);
        clickHeader(*fresh, QStringLiteral("产品名称"));
        t0 = Clock::now();
        press(*fresh, Qt::Key_End);
        sum["uncounted_sorted_end_ms"] += ms(t0);
        missed += !atLastRow(*fresh, lines);
        fresh.reset();

        sum["bare_count_ms"] += bare(QStringLiteral("SELECT count(*) FROM ") + tables::StockOutLines);
        sum["bare_name_limit200_ms"] += bare(orderLimit200(QStringLiteral("产品名称"), "ASC"));
        sum["bare_store_desc_limit200_ms"] += bare(orderLimit200(QStringLiteral("门店编号"), "DESC"));
        state.SetIterationTime(open / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    for (const auto& [name, total] : sum)
        state.counters[name] = total / n;
    state.counters["ctrl_end_missed"] = missed;
    state.counters["open_ratio"] = sum["open_ms"] / sum["few_rows_open_ms"];
    state.counters["ctrl_end_ratio"] = sum["ctrl_end_ms"] / sum["bare_count_ms"];
    // The goal of a sort: within twice the bare statement and 300 ms; the figure is its share of that.
    const auto share = [&](const char* op, const char* bareName) {
        return sum[op] / (2 * sum[bareName] + 300 * n);
    };
    state.counters["sort_name_share"] = share("sort_name_ms", "bare_name_limit200_ms");
    state.counters["sorted_name_end_share"] = share("sorted_name_end_ms", "bare_name_limit200_ms");
    state.counters["uncounted_sorted_end_share"] = share("uncounted_sorted_end_ms", "bare_name_limit200_ms");
    state.counters["sort_store_share"] = share("sort_store_desc_ms", "bare_store_desc_limit200_ms");
    state.counters["sorted_store_end_share"] = share("sorted_store_end_ms", "bare_store_desc_limit200_ms");
}
BENCHMARK(BM_QueryResults)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// A walk over a million lines takes seconds: a few walks.
BENCHMARK(BM_QueryResults)->Arg(1000000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

const char* const FreshProcessVariable = "NUMORA_QUERY_RESULTS_MEMORY_FOLDER";

// In the fresh process, over the books the first process made: the peak before the window opens and
// after its steps.
void measureMemory(benchmark::State& state) {
    bench::BenchCompany company(qEnvironmentVariable(FreshProcessVariable), Company, core::CommercialKind,
                                WorkDate, bench::BenchCompany::Windows::Yes);
    for (auto _ : state) {
        const double before = bench::peakMemoryMB();
        auto w = openResults(tables::StockOutLines);
        state.counters["open_MB"] = bench::peakMemoryMB() - before;
        press(*w, Qt::Key_End);
        press(*w, Qt::Key_Home);
        if (!atFirstLine(*w)) {
            state.SkipWithError("Ctrl+Home after Ctrl+End did not reach line 1");
            break;
        }
        clickHeader(*w, QStringLiteral("产品名称"));
        press(*w, Qt::Key_End);
        clickButton(*w, QStringLiteral("Menu_Eof"));
        press(*w, Qt::Key_End);
        state.counters["steps_MB"] = bench::peakMemoryMB() - before;
        // The middle of the list sorted by a column without an index.
        const double sqliteBefore = sqlite3_memory_used() / 1048576.0;
        sqlite3_memory_highwater(1);
        w->DBGrid1->setCurrentRow(w->DBGrid1->rowCount() / 2);
        settle(*w);
        state.counters["middle_sqlite_MB"] = sqlite3_memory_highwater(0) / 1048576.0 - sqliteBefore;
        state.counters["middle_MB"] = bench::peakMemoryMB() - before;
        state.counters["before_MB"] = before;
    }
}

const QString FreshProcessBenchmark = QStringLiteral("BM_QueryResultsMemoryInThisProcess");
const bool freshProcessMeasure =
    bench::registerInFreshProcess(FreshProcessVariable, FreshProcessBenchmark, measureMemory);

// Measured in a fresh process: in this one the earlier benchmarks leave freed memory that the window
// would reuse unseen.
void BM_QueryResultsMemory(benchmark::State& state) {
    const QString folder = books(1000000).folder();
    core::session().closeDatabases();
    for (auto _ : state)
        bench::countersFromFreshProcess(
            state, FreshProcessVariable, folder, FreshProcessBenchmark, 1800000,
            {"before_MB", "open_MB", "steps_MB", "middle_MB", "middle_sqlite_MB"});
}
BENCHMARK(BM_QueryResultsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
