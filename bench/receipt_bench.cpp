// A shop's receipt of a 500-line transfer whose package carries 10,000 new log entries (product renames),
// into a store file of 200,000 sales lines and 20,000 products: the receipt's rules (the package opened
// from its private copy, the replay, the take-over and the stock) beside the bare statements it needs
// (the same UPDATEs already parsed and bound, INSERT … SELECT from the attached file, the stock UPDATEs by
// the eight key fields). Each run starts from the same store file.
// BM_BigTransferReceipt/N: a transfer of N lines (every other line a product the shop holds, cycling over
// its 20,000 products, the others new products, one line each; 数量 1.5), no log, taken in through the
// same steps as the receive window takes them (the package opened and checked, the preview staged, the
// shape and the number checked, the take-over committed), beside the bare statements of the same receipt
// in the same iteration: the package file copied, attached, its lines INSERT … SELECT into the staging
// table and into 已接收数据, the five tables replaced, the stock raised with the engine's own sum (one
// grouped pass joined to 产品明细 by the eight key fields, one UPDATE by rowid, one INSERT … SELECT of the
// new products). Wall time. BM_OpenReceivedPackage/N: the opening of that package alone, beside the bare
// copy it makes. BM_BigTransferReceiptMemory/N: the peak memory (VmHWM) the receipt adds in a fresh process.
#include "bench/bench_company.h"
#include "bench/fresh_process.h"
#include "company/backup_commands.h"
#include "company/crash_journal.h"
#include "company/exchange_packages.h"
#include "core/company_schema.h"
#include "core/edition.h"
#include "core/product_key.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/store_schema.h"
#include "exchange/change_log_replay.h"
#include "exchange/package_copy.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "exchange/transfer_receipt.h"
#include "platform/db/bound_sql.h"
#include "platform/db/statement.h"
#include "platform/os/program.h"
#include "platform/os/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <sqlite3.h>

namespace {

namespace tables = core::tables;
namespace store_tables = core::store_tables;
namespace package_tables = company::package_tables;

const QString Shop = QStringLiteral("收货门店");

// The shop's 20,000 products 产品i of category 类(i % 10), 10 each at 2.
void addShopProducts(db::Database& db) {
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 19999) "
                           "INSERT INTO ") +
            tables::Products +
            QStringLiteral(" (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价,"
                           "总价,最低库存量,备注) SELECT '类' || (i % 10),' ',' ',' ',' ','产品' || "
                           "i,'规格','个',10,2,20,0,' ' FROM n"));
}

// The transfer package of slip 000000001 of head office's file, written into `folder`; its path.
QString writeTransferPackage(const QString& hqPath, const QString& folder) {
    exchange::PackageRequest r;
    r.layout = &company::transferPackage();
    r.folder = folder;
    r.sourcePath = hqPath;
    r.rows = {{package_tables::TransferSlips, "调拔单号", exchange::RowFilter::Op::Equal,
               QStringLiteral("000000001")}};
    r.sender = {Shop};
    return exchange::WritePackage(r);
}

struct ReceiptShop {
    std::unique_ptr<bench::BenchCompany> company;
    QString folder, package, original;
    std::vector<exchange::LogEntry> log;

    ReceiptShop() {
        core::setEdition(core::Edition::store());
        company = std::make_unique<bench::BenchCompany>(Shop, QString(), QDate(2026, 12, 14),
                                                        QStringLiteral("0.00"));
        auto& db = *core::session().Db;
        // 20,000 products, 200,000 sales lines of them.
        addShopProducts(db);
        db.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 199999) "
                           "INSERT INTO ") +
            tables::SalesLines +
            QStringLiteral(
                " (一级类型,二级类型,三级类型,四级类型,五级类型,销售单号,购货单位,产品名称,规格型号,"
                "单位,数量,单价,总价,仓库名称,经办人员,出库类别,附加说明,备注) "
                "SELECT '类' || (i % 10),' ',' ',' ',' ', 'XS' || substr('0000000' || (i / 5), -8),' ',"
                "'产品' || (i % 20000),'规格','个',1,2,2,'南店',' ',' ',' ',' ' FROM n"));
        original = company->dir.path() + QStringLiteral("/original.mdb");
        db.copyFileTo(original);

        // Head office's file of the same company: the slip (250 products the shop has, 250 new ones) and
        // a log of 10,000 renames of products the shop sells.
        const QString hqPath = company->dir.path() + QStringLiteral("/hq.mdb");
        auto hq = db::Database::open(hqPath, os::databasePassword(), db::Database::Mode::CreateNew);
        db::createMissingTables(*hq, core::companySchema(false, Shop));
        hq->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 499) "
                                "INSERT INTO ") +
                 tables::TransferSlips +
                 QStringLiteral(" SELECT '类' || (i % 10),' ',' ',' ',' ','000000001',' "
                                "','2026-12-01','总仓','南店',"
                                "CASE WHEN i < 250 THEN '产品' || (i * 40 + 10000) ELSE '新产品' || i "
                                "END,'规格','个',1.5,' ',' ','1' "
                                "FROM n"));
        log = bench::productRenameLog(10000);
        {
            db::Transaction t(*hq);
            for (const exchange::LogEntry& e : log)
                hq->exec(QStringLiteral("INSERT INTO ") + tables::MasterDataChangeLog +
                             QStringLiteral(" VALUES (?, ?, ?, '否', '2026-12-01')"),
                         {e.number, e.table, e.statement});
            t.commit();
        }
        hq.reset();
        folder = company->dir.path() + QStringLiteral("/usb");
        QDir().mkpath(folder);
        package = writeTransferPackage(hqPath, folder);
        core::setEdition(core::Edition::hq());
    }
    db::Database& db() { return *core::session().Db; }
    void reset() { db().restoreFrom(original); }
};

ReceiptShop& shop() {
    static ReceiptShop s;
    if (core::session().CompanyName != Shop) { // another benchmark's company was opened since
        core::setEdition(core::Edition::store());
        s.company->open();
        core::setEdition(core::Edition::hq());
    }
    return s;
}

void BM_TransferReceipt(benchmark::State& state) {
    auto& s = shop();
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        auto opened = exchange::ReceivedPackage::open(s.package, company::transferPackage(), Shop);
        auto& p = *std::get<std::unique_ptr<exchange::ReceivedPackage>>(opened);
        exchange::FillTransferPreview(s.db(), p);
        const exchange::ReplayResult r = exchange::ReplayTransferLog(s.db(), p);
        if (r.applied != 10000) state.SkipWithError("the log did not run");
        const exchange::AttachedPackage attached(s.db(), p);
        db::Transaction t(s.db());
        benchmark::DoNotOptimize(
            exchange::TakeOverTransfer(s.db(), attached, QDate(2026, 12, 14), QTime(10, 0)));
        benchmark::DoNotOptimize(exchange::TableWithBlankCategoryRow(s.db()));
        t.commit();
    }
}
BENCHMARK(BM_TransferReceipt)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bare receipt's steps over the package attached as "pkg": the lines staged by INSERT … SELECT; the
// five tables replaced and the staged lines kept in 已接收数据.
void bareStaging(db::Database& db) {
    db.exec(QStringLiteral("DELETE FROM ") + store_tables::TransferToReceive);
    db.exec(QStringLiteral("INSERT INTO ") + store_tables::TransferToReceive +
            QStringLiteral(" SELECT * FROM pkg.") + package_tables::TransferSlips);
}

void bareReplacedTables(db::Database& db) {
    for (const auto& [from, to] : std::vector<std::pair<QString, QString>>{
             {package_tables::Categories, tables::Categories},
             {package_tables::DecimalPattern, tables::DecimalPattern},
             {package_tables::MasterDataChangeLog, tables::MasterDataChangeLog},
             {package_tables::ReceiptConfirmations, tables::ReceiptConfirmations},
             {package_tables::ReturnReceiptConfirmations, tables::ReturnReceiptConfirmations}}) {
        db.exec(QStringLiteral("DELETE FROM %1").arg(to));
        db.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM pkg.%2").arg(to, from));
    }
    db.exec(QStringLiteral("INSERT INTO ") + store_tables::ReceivedTransfers +
            QStringLiteral(" SELECT * FROM ") + store_tables::TransferToReceive);
}

// The floor: the package's tables read through ATTACH, the log's UPDATEs parsed beforehand and bound, the
// five tables replaced and the lines appended by INSERT … SELECT, the stock raised by the eight key fields.
void BM_BareReceiptStatements(benchmark::State& state) {
    auto& s = shop();
    std::vector<db::BoundSql> updates;
    for (const exchange::LogEntry& e : s.log)
        updates.push_back(exchange::parseChangeStatement(e.statement)->bound(s.db()));
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        auto& db = s.db();
        db.attach(s.package, QStringLiteral("pkg"), os::databasePassword());
        {
            db::Transaction t(db);
            bareStaging(db);
            for (const db::BoundSql& b : updates)
                db.exec(b.sql, b.params);
            db.exec(QStringLiteral("UPDATE ") + store_tables::LastChangeRun +
                    QStringLiteral(" SET 编号='00010000'"));
            bareReplacedTables(db);
            const auto lines = db.rows(
                QStringLiteral(
                    "SELECT 一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量 FROM ") +
                store_tables::TransferToReceive);
            for (const db::Row& l : lines) {
                QVariantList key;
                for (int i = 0; i < 8; ++i)
                    key << l.value(i);
                const int changed =
                    db.exec(QStringLiteral("UPDATE ") + tables::Products +
                                QStringLiteral(" SET 数量=数量+? WHERE ") + core::ProductKey::condition(),
                            QVariantList{l.value(8)} + key);
                if (changed == 0)
                    db.exec(QStringLiteral("INSERT INTO ") + tables::Products +
                                QStringLiteral(" (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,"
                                               "规格型号,单位,数量) VALUES (?,?,?,?,?,?,?,?,?)"),
                            key + QVariantList{l.value(8)});
            }
            db.exec(QStringLiteral("INSERT INTO ") + store_tables::ReceivedTransferNumbers +
                    QStringLiteral(" VALUES ('000000001', '2026-12-14', '10:00:00')"));
            t.commit();
        }
        db.detach(QStringLiteral("pkg"));
    }
}
BENCHMARK(BM_BareReceiptStatements)->Unit(benchmark::kMillisecond)->Iterations(3);

// The store file of a big transfer's receipt: 20,000 products; head office's slip of `lines` lines; the
// package written into the program folder's usb/. Made once per size, the last made kept.
struct BigTransfer {
    std::unique_ptr<bench::BenchCompany> company;
    QString folder, package, original;
    int lines = 0;
};

QString bigFolderPackage(const QString& folder) {
    return folder + QStringLiteral("/usb/") + company::transferPackage().fileName;
}

BigTransfer& bigTransfer(int lines) {
    static BigTransfer b;
    core::setEdition(core::Edition::store());
    if (b.lines != lines) {
        b.company.reset();
        b.company = std::make_unique<bench::BenchCompany>(Shop, QString(), QDate(2026, 12, 14),
                                                          QStringLiteral("0.00"));
        auto& db = *core::session().Db;
        addShopProducts(db);
        b.folder = b.company->folder();
        b.original = b.folder + QStringLiteral("/original.mdb");
        QFile::remove(b.original);
        db.copyFileTo(b.original);
        const QString hqPath = b.folder + QStringLiteral("/hq.mdb");
        QFile::remove(hqPath);
        auto hq = db::Database::open(hqPath, os::databasePassword(), db::Database::Mode::CreateNew);
        db::createMissingTables(*hq, core::companySchema(false, Shop));
        hq->exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
                           "INSERT INTO ")
                .arg(lines - 1) +
            tables::TransferSlips +
            QStringLiteral(" SELECT CASE WHEN i % 2 = 0 THEN '类' || ((i / 2) % 20000 % 10) ELSE '类' END,"
                           "' ',' ',' ',' ','000000001',' ','2026-12-01','总仓','南店',"
                           "CASE WHEN i % 2 = 0 THEN '产品' || ((i / 2) % 20000) ELSE '新产品' || i END,"
                           "'规格','个',1.5,' ',' ','1' FROM n"));
        hq.reset();
        const QString usb = b.folder + QStringLiteral("/usb");
        QDir().mkpath(usb);
        QFile::remove(bigFolderPackage(b.folder));
        b.package = writeTransferPackage(hqPath, usb);
        b.lines = lines;
    } else if (core::session().CompanyName != Shop) {
        b.company->open();
    }
    return b;
}

// The receipt's steps as the receive window runs them (its questions answered yes, the crash journal
// left out); false when a step refused.
bool receiveTransfer(db::Database& db, const QString& package) {
    auto opened = exchange::ReceivedPackage::open(package, company::transferPackage(), Shop);
    auto* p = std::get_if<std::unique_ptr<exchange::ReceivedPackage>>(&opened);
    if (!p) return false;
    if (exchange::TransferStockRefusal(db, **p)) return false;
    exchange::FillTransferPreview(db, **p);
    if (exchange::TransferShapeRefusal(db, **p)) return false;
    if (exchange::AlreadyReceivedText(db, exchange::TransferOf(**p).number)) return false;
    if (exchange::ReplayTransferLog(db, **p).refused) return false;
    const exchange::AttachedPackage attached(db, **p);
    db::Transaction t(db);
    benchmark::DoNotOptimize(exchange::TakeOverTransfer(db, attached, QDate(2026, 12, 14), QTime(10, 0)));
    if (exchange::TableWithBlankCategoryRow(db)) return false;
    t.commit();
    return true;
}

// The same receipt's bare statements.
void bareReceipt(db::Database& db, const QString& package, const QString& copy) {
    QFile::remove(copy);
    QFile::copy(package, copy);
    db.attach(copy, QStringLiteral("pkg"), os::databasePassword());
    {
        db::Transaction t(db);
        bareStaging(db);
        bareReplacedTables(db);
        const QString match = core::ProductKey::matching(QStringLiteral("p"), QStringLiteral("l"));
        db.exec(QStringLiteral("CREATE TEMP TABLE raised (id INTEGER PRIMARY KEY, q REAL)"));
        db.exec(QStringLiteral("INSERT INTO raised SELECT p.rowid, sum(l.数量) FROM ") +
                store_tables::TransferToReceive + QStringLiteral(" AS l CROSS JOIN 产品明细 AS p WHERE ") +
                match + QStringLiteral(" GROUP BY p.rowid"));
        db.exec(QStringLiteral("UPDATE 产品明细 SET 数量=数量+(SELECT q FROM raised WHERE id=产品明细.rowid) "
                               "WHERE rowid IN (SELECT id FROM raised)"));
        db.exec(QStringLiteral("DROP TABLE raised"));
        db.exec(
            QStringLiteral(
                "INSERT INTO 产品明细 "
                "(一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量) "
                "SELECT 一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,sum(数量) "
                "FROM ") +
            store_tables::TransferToReceive +
            QStringLiteral(" AS l WHERE NOT EXISTS (SELECT 1 FROM 产品明细 AS p WHERE ") + match +
            QStringLiteral(") GROUP BY 一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位"));
        db.exec(QStringLiteral("INSERT INTO ") + store_tables::ReceivedTransferNumbers +
                QStringLiteral(" VALUES ('000000001', '2026-12-14', '10:00:00')"));
        t.commit();
    }
    db.detach(QStringLiteral("pkg"));
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void BM_BigTransferReceipt(benchmark::State& state) {
    BigTransfer& b = bigTransfer(static_cast<int>(state.range(0)));
    auto& db = *core::session().Db;
    double receipt = 0, bare = 0;
    for (auto _ : state) {
        db.restoreFrom(b.original);
        auto start = Clock::now();
        if (!receiveTransfer(db, b.package)) state.SkipWithError("the receipt refused");
        const double r = seconds(start);
        receipt += r;
        const qint64 products = db.scalar(QStringLiteral("SELECT count(*) FROM 产品明细")).toLongLong();
        db.restoreFrom(b.original);
        start = Clock::now();
        bareReceipt(db, b.package, b.folder + QStringLiteral("/bare_copy.mdb"));
        bare += seconds(start);
        if (db.scalar(QStringLiteral("SELECT count(*) FROM 产品明细")).toLongLong() != products)
            state.SkipWithError("the bare statements made other products");
        state.SetIterationTime(r);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["receipt_s"] = receipt / n;
    state.counters["bare_s"] = bare / n;
    state.counters["ratio"] = receipt / bare;
    core::setEdition(core::Edition::hq());
}
BENCHMARK(BM_BigTransferReceipt)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Opening the big transfer's package as the receive window opens it (its bytes copied once, the engine's
// integrity check, every object of its schema looked at, the working copy made from the layout with the
// package's values and every value checked there), beside its bare steps in the same iteration: the bytes
// copied, the integrity check of the copy, a new file of the package's tables filled from it by INSERT …
// SELECT through the attached copy, and every value of that file read once.
void BM_OpenReceivedPackage(benchmark::State& state) {
    const BigTransfer& b = bigTransfer(static_cast<int>(state.range(0)));
    const company::PackageLayout& layout = company::transferPackage();
    const QString bytes = b.folder + QStringLiteral("/bare_bytes.mdb");
    const QString made = b.folder + QStringLiteral("/bare_made.mdb");
    double open = 0, bare = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        {
            auto opened = exchange::ReceivedPackage::open(b.package, layout, Shop);
            if (!std::holds_alternative<std::unique_ptr<exchange::ReceivedPackage>>(opened))
                state.SkipWithError("the package was refused");
        }
        const double o = seconds(start);
        open += o;
        start = Clock::now();
        QFile::remove(bytes);
        QFile::remove(made);
        QFile::copy(b.package, bytes);
        {
            auto f = db::Database::open(bytes, os::databasePassword(), db::Database::Mode::ReadOnly);
            if (f->column(QStringLiteral("PRAGMA integrity_check")) != QStringList{QStringLiteral("ok")})
                state.SkipWithError("the bare copy is not whole");
        }
        {
            auto f = db::Database::open(made, os::databasePassword(), db::Database::Mode::CreateNew);
            f->exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
            f->exec(QStringLiteral("PRAGMA synchronous=OFF"));
            f->attach(bytes, QStringLiteral("pkg"), os::databasePassword());
            {
                db::Transaction t(*f);
                for (const company::PackageTable& p : layout.tables) {
                    f->createTable(p.name, p.columns);
                    f->exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM pkg.%1 ORDER BY rowid")
                                .arg(db::Database::quote(p.name)));
                }
                t.commit();
            }
            f->detach(QStringLiteral("pkg"));
            qint64 cells = 0;
            for (const company::PackageTable& p : layout.tables) {
                db::Statement s(
                    *f, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(f->checkedTable(p.name)));
                while (s.next())
                    for (int i = 0; i < s.columnCount(); ++i)
                        cells += static_cast<int>(s.storage(i));
            }
            benchmark::DoNotOptimize(cells);
        }
        bare += seconds(start);
        state.SetIterationTime(o);
    }
    QFile::remove(bytes);
    QFile::remove(made);
    const double n = static_cast<double>(state.iterations());
    state.counters["open_s"] = open / n;
    state.counters["bare_s"] = bare / n;
    state.counters["ratio"] = open / bare;
    core::setEdition(core::Edition::hq());
}
BENCHMARK(BM_OpenReceivedPackage)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The program's exit right after the receipt of a big transfer, as closing the main window runs it: the
// exit copy of the store file written, checked page by page and put in place, the books closed. Beside its
// bare steps in the same iteration: the file's copy alone (copyFileTo, flushed) and the engine's page
// check of that copy. file_MB: the store file's size.
void BM_ExitAfterBigReceipt(benchmark::State& state) {
    BigTransfer& b = bigTransfer(static_cast<int>(state.range(0)));
    os::setProgramEndHandler([](int) {});
    double exit = 0, copy = 0, check = 0, size = 0;
    for (auto _ : state) {
        if (!core::session().Db) b.company->open();
        auto& db = *core::session().Db;
        db.restoreFrom(b.original);
        if (!receiveTransfer(db, b.package)) state.SkipWithError("the receipt refused");
        if (!company::SetModifyFlag(QStringLiteral("1"))) state.SkipWithError("the flag was not set");
        const QString bareCopy = b.folder + QStringLiteral("/exit_bare_copy.mdb");
        auto start = Clock::now();
        db.copyFileTo(bareCopy);
        copy += seconds(start);
        start = Clock::now();
        if (!db::Database::quickCheckFile(bareCopy, os::databasePassword()).isEmpty())
            state.SkipWithError("the copy is not whole");
        check += seconds(start);
        size += static_cast<double>(QFileInfo(bareCopy).size()) / 1048576.0;
        QFile::remove(bareCopy);
        start = Clock::now();
        company::ExitWithBackup();
        const double e = seconds(start);
        exit += e;
        state.SetIterationTime(e);
    }
    os::setProgramEndHandler({});
    b.company->open();
    const double n = static_cast<double>(state.iterations());
    state.counters["exit_s"] = exit / n;
    state.counters["copy_s"] = copy / n;
    state.counters["check_s"] = check / n;
    state.counters["file_MB"] = size / n;
    core::setEdition(core::Edition::hq());
}
BENCHMARK(BM_ExitAfterBigReceipt)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

const char* const FreshProcessVariable = "NUMORA_RECEIPT_MEMORY_FOLDER";
const QString FreshProcessBenchmark = QStringLiteral("BM_BigTransferReceiptMemoryInThisProcess");

// In the fresh process, over the store file and the package the first process made.
void measureReceiptMemory(benchmark::State& state) {
    const QString folder = qEnvironmentVariable(FreshProcessVariable);
    core::setEdition(core::Edition::store());
    bench::BenchCompany company(folder, Shop, QString(), QDate(2026, 12, 14),
                                bench::BenchCompany::Windows::No);
    auto& db = *core::session().Db;
    for (auto _ : state) {
        db.restoreFrom(folder + QStringLiteral("/original.mdb"));
        const double before = bench::peakMemoryMB();
        const double sqliteBefore = static_cast<double>(sqlite3_memory_used()) / 1048576.0;
        sqlite3_memory_highwater(1);
        if (!receiveTransfer(db, bigFolderPackage(folder))) state.SkipWithError("the receipt refused");
        state.counters["receipt_MB"] = bench::peakMemoryMB() - before;
        state.counters["sqlite_MB"] =
            static_cast<double>(sqlite3_memory_highwater(0)) / 1048576.0 - sqliteBefore;
        state.counters["before_MB"] = before;
    }
}
const bool freshProcessMeasure =
    bench::registerInFreshProcess(FreshProcessVariable, FreshProcessBenchmark, measureReceiptMemory);

void BM_BigTransferReceiptMemory(benchmark::State& state) {
    const BigTransfer& b = bigTransfer(static_cast<int>(state.range(0)));
    core::session().closeDatabases(); // the shop's file is held while it is open
    for (auto _ : state)
        bench::countersFromFreshProcess(state, FreshProcessVariable, b.folder, FreshProcessBenchmark, 600000,
                                        {"before_MB", "receipt_MB", "sqlite_MB"});
    b.company->open();
    core::setEdition(core::Edition::hq());
}
BENCHMARK(BM_BigTransferReceiptMemory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
