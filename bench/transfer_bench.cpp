// The transfer slip over 1,000,000 transfer lines (20,000 slips of 50 lines), each operation beside the bare
// indexed statements it needs: opening a slip by number (through the window, and its rules alone), a
// quantity entry, the close purge; at 100,000 lines the send of a slip through the window's 发送. The same at
// 100,000 lines shows whether a cost grows with the table; the opening of the window also at 10,000.
#include "bench/bench_company.h"
#include "company/exchange_packages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "dialogs/folder_chooser.h"
#include "documents/slip_lines.h"
#include "platform/db/recordset.h"
#include "platform/os/settings_file.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "stock/stock_effects.h"
#include "transfers/transfer_slip.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <stdexcept>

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
    documents::SlipWindow w(nullptr, transfers::TransferSlipLayout());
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
        documents::SlipWindow first(nullptr, transfers::TransferSlipLayout());
        first.show();
        first.close();
    }
    for (auto _ : state) {
        auto w = std::make_unique<documents::SlipWindow>(nullptr, transfers::TransferSlipLayout());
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

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The bare statements and copy of a send: the close purge and the damage check, the flag "1", the main
// warehouse and the shop's confirmation read, the journal copy of the company file with the flag "0", the
// package (a new encrypted file, its tables made and filled through the attached company file: the slip by
// its number, the shop's confirmations, the rest whole; 使用单位) renamed into place, the slip marked sent,
// and its lines counted and the last page of them read, as the window shows them.
void bareSend(db::Database& db, const QString& folder, const QString& journal) {
    using namespace core::tables;
    const QString shop = QStringLiteral("一号店");
    db.exec(QStringLiteral("DELETE FROM %1 WHERE 数量=0").arg(TransferSlips));
    benchmark::DoNotOptimize(
        db.rows(QStringLiteral("SELECT 调拔单号 FROM %1 WHERE 一级类型=' ' LIMIT 1").arg(TransferSlips)));
    db.exec(QStringLiteral("UPDATE %1 SET 成功否='1'").arg(JournalFlag));
    benchmark::DoNotOptimize(db.rows(QStringLiteral("SELECT 名称 FROM %1 LIMIT 1").arg(MainWarehouse)));
    benchmark::DoNotOptimize(db.rows(
        QStringLiteral("SELECT 1 FROM %1 WHERE 仓库名称=? LIMIT 1").arg(ReceiptConfirmations), {shop}));
    if (const char* failed = bench::copyFlushed(core::session().DatabasePath, journal))
        throw std::runtime_error(failed);
    db.exec(QStringLiteral("UPDATE %1 SET 成功否='0'").arg(JournalFlag));

    const company::PackageLayout& layout = company::transferPackage();
    const QString temporary = QDir(folder).filePath(QStringLiteral("bare.tmp"));
    const QString target = QDir(folder).filePath(layout.fileName);
    {
        auto p = db::Database::open(temporary, os::databasePassword(), db::Database::Mode::CreateNew);
        p->attach(core::session().DatabasePath, QStringLiteral("src"), os::databasePassword());
        db::Transaction t(*p);
        for (const company::PackageTable& pt : layout.tables) {
            p->createTable(pt.name, pt.columns);
            QStringList names;
            for (const db::ColumnDef& c : pt.columns)
                names << db::Database::quote(c.name);
            QString where;
            QVariantList params;
            if (pt.source == TransferSlips) {
                where = QStringLiteral(" WHERE 调拔单号=?");
                params = {Number};
            } else if (pt.source == ReceiptConfirmations || pt.source == ReturnReceiptConfirmations) {
                where = QStringLiteral(" WHERE 仓库名称=?");
                params = {shop};
            }
            p->exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM src.%3%4")
                        .arg(db::Database::quote(pt.name), names.join(u','), db::Database::quote(pt.source),
                             where),
                    params);
        }
        p->createTable(company::SenderTable, layout.sender);
        p->exec(QStringLiteral("INSERT INTO %1 VALUES (?)").arg(company::SenderTable),
                {core::session().CompanyName});
        t.commit();
        p->detach(QStringLiteral("src"));
    }
    QFile::remove(target);
    QFile::rename(temporary, target);
    db.exec(QStringLiteral("UPDATE %1 SET 发送否='1' WHERE 调拔单号=?").arg(TransferSlips), {Number});
    benchmark::DoNotOptimize(
        db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE 调拔单号=?").arg(TransferSlips), {Number}));
    benchmark::DoNotOptimize(
        db.rows(QStringLiteral("SELECT rowid, * FROM %1 WHERE 调拔单号=? ORDER BY rowid DESC LIMIT 200")
                    .arg(TransferSlips),
                {Number}));
}

// The send of a slip as the user does it: 发送 on the window showing it, the question answered, the folder
// chosen in the folder window; beside its bare statements and copy, in the same run. Before each, untimed,
// the slip is unsent again and the folder emptied. The second argument: the slip's lines, 50 as made, or
// every line of the table put under its number for the run (and numbered back after it).
void BM_TransferSend(benchmark::State& state) {
    auto& c = company(static_cast<int>(state.range(0)));
    auto& s = core::session();
    auto& db = *s.Db;
    s.OperatorLevel = QStringLiteral("1"); // sending asks for full rights
    const qint64 slipLines = state.range(1);
    const QString renumber =
        QStringLiteral("UPDATE %1 SET 调拔单号=%2 WHERE rowid<=?").arg(tables::TransferSlips);
    if (slipLines > 50) db.exec(renumber.arg(QStringLiteral("?")), {Number, slipLines});
    db.exec(QStringLiteral("DELETE FROM %1").arg(tables::MainWarehouse));
    db.exec(QStringLiteral("INSERT INTO %1 (名称) VALUES (?)").arg(tables::MainWarehouse),
            {tables::MainWarehouse});
    const QString folder = c.dir.filePath(QStringLiteral("交换"));
    const QString bareFolder = c.dir.filePath(QStringLiteral("bare"));
    QDir().mkpath(folder);
    QDir().mkpath(bareFolder);
    const QString journal = c.dir.filePath(QStringLiteral("bare/journal.mdb"));
    dialogs::setDriveLister([&c] { return QStringList{c.dir.path()}; });
    ui::ModalScript modals;
    modals.on(QStringLiteral("Form27"), [folder](QDialog& d) {
        auto& f = static_cast<dialogs::FolderChooser&>(d);
        f.setFolder(folder);
        f.Toolbar1->press(QStringLiteral("OK"));
    });
    const QString package = QDir(folder).filePath(company::transferPackage().fileName);
    auto unsend = [&] {
        db.exec(QStringLiteral("UPDATE %1 SET 发送否='0' WHERE 调拔单号=?").arg(tables::TransferSlips),
                {Number});
        QFile::remove(package);
        QFile::remove(QDir(bareFolder).filePath(company::transferPackage().fileName));
    };
    documents::SlipWindow w(nullptr, transfers::TransferSlipLayout([](documents::SlipWindow& s) {
                                transfers::SendTransferToStore(s, dialogs::ChooseFolder);
                            }));
    w.show();
    c.prompts.type(Number);
    w.Toolbar1->press(QStringLiteral("append4"));
    double send = 0, bare = 0;
    for (auto _ : state) {
        unsend();
        c.prompts.clear();
        c.prompts.yes();
        auto t0 = std::chrono::steady_clock::now();
        w.Toolbar2->press(QStringLiteral("OK"));
        const double a = seconds(t0);
        if (!QFile::exists(package) || c.prompts.last() != QStringLiteral("数据发送成功！"))
            state.SkipWithError("the slip was not sent");
        unsend();
        t0 = std::chrono::steady_clock::now();
        bareSend(db, bareFolder, journal);
        const double b = seconds(t0);
        state.SetIterationTime(a);
        send += a;
        bare += b;
    }
    unsend();
    if (slipLines > 50)
        db.exec(renumber.arg(QStringLiteral("printf('%09d', 1 + (rowid - 1) / 50)")), {slipLines});
    dialogs::setDriveLister({});
    state.counters["bare_ms"] = bare * 1000 / state.iterations();
    state.counters["ratio"] = send / bare;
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
BENCHMARK(BM_TransferSend)->Args({100000, 50})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferSend)
    ->Args({100000, 100000})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
