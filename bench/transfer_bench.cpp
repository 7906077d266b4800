// The transfer slip over 1,000,000 transfer lines (20,000 slips of 50 lines), each operation beside the bare
// indexed statements it needs: opening a slip by number (through the window, and its rules alone), a
// quantity entry, the close purge. The same at 100,000 lines shows whether a cost grows with the table; the
// opening of the window also at 10,000.
#include "bench/bench_company.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "documents/slip_lines.h"
#include "transfers/transfer_slip.h"
#include "platform/db/recordset.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "stock/stock_effects.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

struct TransferCompany : bench::BenchCompany {
    explicit TransferCompany(int lines)
        : BenchCompany(QStringLiteral("调拔公司%1").arg(lines), core::CommercialKind, QDate(2026, 12, 14),
                       QStringLiteral("0.00"), Windows::Yes) {
        core::session().Db->exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < ?) "
                           "INSERT INTO ") +
                tables::TransferSlips +
                QStringLiteral(" SELECT '五金',' ',' ',' ',' ', printf('%09d', 1 + i / 50), ' ', "
                               "'2026-12-01', '") +
                tables::MainWarehouse +
                QStringLiteral("', '一号店', '产品' || (i % 20000), '规格', '个', 1 + i % 7, "
                               "'张三', ' ', '0' FROM n"),
            {lines - 1});
    }
};

TransferCompany& company(int lines) {
    // One company file at a time.
    static std::unique_ptr<TransferCompany> c;
    static int made = 0;
    if (!c || made != lines) {
        c.reset();
        c = std::make_unique<TransferCompany>(lines);
        made = lines;
    }
    return *c;
}

const QString Number = QStringLiteral("000001234");
const QString Shown = QStringLiteral("000000777"); // the slip on screen when 指定 is pressed

// 指定 through the window: the number asked, the lines shown in the grid, the header read.
void BM_OpenTransferSlipByNumber(benchmark::State& state) {
    auto& c = company(static_cast<int>(state.range(0)));
    documents::SlipWindow w(nullptr, documents::TransferSlipLayout());
    for (auto _ : state) {
        state.PauseTiming();
        c.prompts.type(Shown);
        w.Toolbar1->press(QStringLiteral("append4"));
        c.prompts.type(Number);
        state.ResumeTiming();
        w.Toolbar1->press(QStringLiteral("append4"));
    }
    if (w.DBGrid1->rowCount() != 50) state.SkipWithError("the slip was not shown");
}

// The rules of that open alone: the lines of the slip shown read again, then those of the typed number,
// each as the grid's recordset, counted.
void BM_OpenTransferSlipRules(benchmark::State& state) {
    company(static_cast<int>(state.range(0)));
    auto& db = *core::session().Db;
    const documents::DocumentTable& t = documents::TransferTable();
    for (auto _ : state)
        for (const QString& number : {Shown, Number}) {
            const documents::NumberCondition n = documents::LinesOfNumber(t, number);
            db::Recordset rs = db.table(t.table, n.where, n.params);
            benchmark::DoNotOptimize(rs.recordCount());
        }
}

// The floor: the two slips' lines through the number's index.
void BM_BareSlipStatements(benchmark::State& state) {
    company(static_cast<int>(state.range(0)));
    auto& db = *core::session().Db;
    for (auto _ : state)
        for (const QString& number : {Shown, Number})
            benchmark::DoNotOptimize(db.rows(QStringLiteral("SELECT rowid, * FROM ") + tables::TransferSlips +
                                                 QStringLiteral(" WHERE 调拔单号=?"),
                                             {number}));
}

// The row id of the slip's last line.
qint64 lastLineOf(db::Database& db, const QString& number) {
    return db
        .scalar(QStringLiteral("SELECT max(rowid) FROM ") + tables::TransferSlips +
                    QStringLiteral(" WHERE 调拔单号=?"),
                {number})
        .toLongLong();
}

// A typed quantity read and written into one line.
void BM_TransferQuantityEntry(benchmark::State& state) {
    company(static_cast<int>(state.range(0)));
    auto& db = *core::session().Db;
    const qint64 row = lastLineOf(db, Number);
    const auto effect = stock::MakeStockEffect(stock::StockEffectKind::Transfer, db, QStringLiteral("0.00"));
    int i = 0;
    for (auto _ : state) {
        const stock::EntryReading r = effect->readQuantity(QStringLiteral("%1.5").arg(++i % 9 + 1), 0, false);
        benchmark::DoNotOptimize(effect->enterQuantity(tables::TransferSlips, row, r.value));
    }
}

void BM_BareQuantityUpdate(benchmark::State& state) {
    company(static_cast<int>(state.range(0)));
    auto& db = *core::session().Db;
    const qint64 row = lastLineOf(db, Number);
    int i = 0;
    for (auto _ : state)
        db.exec(QStringLiteral("UPDATE ") + tables::TransferSlips +
                    QStringLiteral(" SET 数量=? WHERE rowid=?"),
                {++i % 9 + 1.5, row});
}

// The close purge: one waiting line of 0 deleted from the whole table, then the damage check.
void BM_TransferClosePurge(benchmark::State& state) {
    company(static_cast<int>(state.range(0)));
    auto& db = *core::session().Db;
    const documents::DocumentTable& t = documents::TransferTable();
    for (auto _ : state) {
        state.PauseTiming();
        db.exec(QStringLiteral("INSERT INTO ") + tables::TransferSlips + QStringLiteral(" SELECT * FROM ") +
                tables::TransferSlips + QStringLiteral(" WHERE rowid=1"));
        db.exec(QStringLiteral("UPDATE ") + tables::TransferSlips +
                QStringLiteral(" SET 数量=0 WHERE rowid=last_insert_rowid()"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(documents::DeleteZeroQuantityLines(db, t));
        benchmark::DoNotOptimize(documents::FindDamagedLine(db, t));
    }
}

void BM_BareClosePurge(benchmark::State& state) {
    company(static_cast<int>(state.range(0)));
    auto& db = *core::session().Db;
    for (auto _ : state) {
        state.PauseTiming();
        db.exec(QStringLiteral("INSERT INTO ") + tables::TransferSlips + QStringLiteral(" SELECT * FROM ") +
                tables::TransferSlips + QStringLiteral(" WHERE rowid=1"));
        db.exec(QStringLiteral("UPDATE ") + tables::TransferSlips +
                QStringLiteral(" SET 数量=0 WHERE rowid=last_insert_rowid()"));
        state.ResumeTiming();
        db.exec(QStringLiteral("DELETE FROM ") + tables::TransferSlips + QStringLiteral(" WHERE 数量=0"));
        benchmark::DoNotOptimize(db.rows(QStringLiteral("SELECT 调拔单号 FROM ") + tables::TransferSlips +
                                         QStringLiteral(" WHERE 一级类型=' ' LIMIT 1")));
    }
}

// Opening the slip window (商品调拔 from the menu): construction, load and activation. The first opening of
// the run, untimed, takes the journal copy; later ones keep it while the books are as it was taken.
void BM_OpenTransferSlipWindow(benchmark::State& state) {
    company(static_cast<int>(state.range(0)));
    {
        documents::SlipWindow first(nullptr, documents::TransferSlipLayout());
        first.show();
        first.close();
    }
    for (auto _ : state) {
        auto w = std::make_unique<documents::SlipWindow>(nullptr, documents::TransferSlipLayout());
        w->show();
        state.PauseTiming();
        w->close();
        w.reset();
        state.ResumeTiming();
    }
}

// The floor of the opening: the highest slip number through its index, the (no) lines of the new number,
// the journal flag "0" and, at the close, "1".
void BM_BareOpenSlipStatements(benchmark::State& state) {
    company(static_cast<int>(state.range(0)));
    auto& db = *core::session().Db;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            db.scalar(QStringLiteral("SELECT max(调拔单号) FROM %1").arg(core::tables::TransferSlips)));
        benchmark::DoNotOptimize(db.rows(
            QStringLiteral("SELECT rowid, * FROM %1 WHERE 调拔单号=?").arg(core::tables::TransferSlips),
            {QStringLiteral("000020001")}));
        for (const char* flag : {"0", "1"})
            db.exec(QStringLiteral("UPDATE %1 SET 成功否=?").arg(core::tables::JournalFlag),
                    {QString::fromLatin1(flag)});
    }
}

// All at one size, then all at the other: the company file is made once for each size.
BENCHMARK(BM_OpenTransferSlipWindow)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOpenSlipStatements)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTransferSlipWindow)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOpenSlipStatements)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTransferSlipByNumber)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTransferSlipRules)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSlipStatements)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransferQuantityEntry)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareQuantityUpdate)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransferClosePurge)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareClosePurge)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTransferSlipWindow)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOpenSlipStatements)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTransferSlipByNumber)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTransferSlipRules)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSlipStatements)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransferQuantityEntry)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareQuantityUpdate)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransferClosePurge)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareClosePurge)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
