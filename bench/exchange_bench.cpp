// Writing a transfer package (a 500-line slip, a change log of 100,000 entries, 5,000 categories) beside
// the bare ATTACH and INSERT … SELECT statements over the same tables; replaying 10,000 log entries on
// 200,000 lines beside running the same UPDATEs already parsed and bound.
#include "bench/bench_company.h"
#include "company/exchange_packages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "exchange/change_log_replay.h"
#include "exchange/package_writer.h"
#include "platform/db/bound_sql.h"
#include "platform/os/settings_file.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;
namespace package_tables = company::package_tables;

// The books shared by the four benchmarks below. The constructor fills the session's database
// once, `folder` receives the written packages, and `log` holds the entries that the replay
// benchmarks apply.
struct ExchangeCompany : bench::BenchCompany {
    QString folder;
    std::vector<exchange::LogEntry> log;
    ExchangeCompany()
        : BenchCompany(QStringLiteral("交换公司"), core::CommercialKind, QDate(2020, 6, 15),
                       QStringLiteral("0.00")) {
        auto& db = *core::session().Db;
        folder = dir.path() + QStringLiteral("/out");
        QDir().mkpath(folder);
        // These are 5,000 categories from i = 0..4999, and the first column groups each run of
        // 100. For example, i = 250 gives '类2' and '子类250'.
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 4999) "
                               "INSERT INTO ") +
                tables::Categories +
                QStringLiteral(" SELECT '类' || (i / 100),'子类' || i,' ',' ',' ' FROM n"));
        // This adds 100,000 log entries keyed by i+1 padded to 8 digits (i = 0 gives '00000001').
        // Each entry carries the same UPDATE of SalesLines, and the doubled quotes inside the
        // literal become single quotes in the stored statement.
        db.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 99999) "
                           "INSERT INTO ") +
            tables::MasterDataChangeLog + QStringLiteral(" SELECT substr('0000000' || (i+1), -8), '") +
            tables::SalesLines +
            QStringLiteral("', "
                           "'UPDATE ") +
            tables::SalesLines +
            QStringLiteral(" SET 仓库名称=''北'' WHERE 仓库名称=''南''', '否', '2020-06-15' FROM n"));
        // 20 slips of 500 lines; the package takes one.
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 9999) "
                               "INSERT INTO ") +
                tables::TransferSlips +
                QStringLiteral(
                    " SELECT '类1','子类1',' ',' ',' ', substr('00000000' || (i / 500), -9), ' "
                    "', "
                    "'2020-06-15', '总仓', '南店', '产品' || i, '规格', '个', 1.5, ' ', ' ', '0' FROM n"));
        // This is the one confirmation row that the package's 仓库名称 = 南店 filters select.
        db.exec(QStringLiteral("INSERT INTO ") + tables::ReceiptConfirmations +
                QStringLiteral(" VALUES ('南店', 'XS00000000', '2020-06-15')"));
        // 200,000 sales lines of 20,000 products, and a log of 10,000 product renames among them.
        db.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 199999) "
                           "INSERT INTO ") +
            tables::SalesLines +
            QStringLiteral(
                " (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,仓库名称,数量) "
                "SELECT '类' || (i % 10),' ',' ',' ',' ','产品' || (i % 20000),'规格','个','南店',1 FROM n"));
        // These 10,000 entries are what both replay benchmarks apply: one through the replayer,
        // the other pre-parsed and bound.
        log = bench::productRenameLog(10000);
    }
    // A fresh request is built on each call, so every timed write starts from the same filters and
    // sender.
    exchange::PackageRequest request() const {
        exchange::PackageRequest r;
        r.layout = &company::transferPackage();
        r.folder = folder;
        r.sourcePath = core::session().DatabasePath;
        // Slip numbers are i / 500 padded to 9 digits, so '000000007' selects rows i = 3500..3999,
        // which is one slip of 500 lines.
        r.rows = {{package_tables::TransferSlips, QStringLiteral("调拔单号"), exchange::RowFilter::Op::Equal,
                   QStringLiteral("000000007")},
                  {package_tables::ReceiptConfirmations, QStringLiteral("仓库名称"),
                   exchange::RowFilter::Op::Equal, QStringLiteral("南店")},
                  {package_tables::ReturnReceiptConfirmations, QStringLiteral("仓库名称"),
                   exchange::RowFilter::Op::Equal, QStringLiteral("南店")}};
        r.sender = {core::session().CompanyName};
        return r;
    }
};

// The books are built lazily on the first call, so their setup falls outside every timed loop and
// all four benchmarks share them.
ExchangeCompany& company() {
    static std::unique_ptr<ExchangeCompany> c;
    if (!c) c = std::make_unique<ExchangeCompany>();
    return *c;
}

void BM_WriteTransferPackage(benchmark::State& state) {
    auto& c = company();
    for (auto _ : state)
        exchange::WritePackage(c.request());
}
BENCHMARK(BM_WriteTransferPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same tables by bare statements: a new file, ATTACH, CREATE and INSERT … SELECT, close.
void BM_BareTransferPackage(benchmark::State& state) {
    auto& c = company();
    // The file is removed at the top of each iteration, so CreateNew always starts without an
    // earlier package.
    const QString path = c.folder + QStringLiteral("/bare.mdb");
    for (auto _ : state) {
        QFile::remove(path);
        auto pkg = db::Database::open(path, os::databasePassword(), db::Database::Mode::CreateNew);
        // Attaching the source as "src" lets each INSERT … SELECT copy across the two files within
        // one connection.
        pkg->attach(core::session().DatabasePath, QStringLiteral("src"), os::databasePassword());
        // One transaction covers every table copied. It is committed before the source is
        // detached.
        db::Transaction t(*pkg);
        for (const company::PackageTable& table : company::transferPackage().tables) {
            pkg->createTable(table.name, table.columns);
            QString sql = QStringLiteral("INSERT INTO main.") + db::Database::quote(table.name) +
                          QStringLiteral(" SELECT * FROM src.") + db::Database::quote(table.source);
            QVariantList p;
            // These WHERE clauses mirror the filters in request(). Slips are matched by number,
            // and any table whose source name begins with ReceiptConfirmations is matched by
            // warehouse. Every other table is copied whole.
            if (table.source == tables::TransferSlips) {
                sql += QStringLiteral(" WHERE 调拔单号=?");
                p << QStringLiteral("000000007");
            } else if (table.source.startsWith(tables::ReceiptConfirmations)) {
                sql += QStringLiteral(" WHERE 仓库名称=?");
                p << QStringLiteral("南店");
            }
            pkg->exec(sql, p);
        }
        // The sender table takes the one company name, just as request() passes it in `sender`.
        pkg->createTable(company::SenderTable, company::transferPackage().sender);
        pkg->exec(QStringLiteral("INSERT INTO 使用单位 VALUES (?)"), {core::session().CompanyName});
        t.commit();
        pkg->detach(QStringLiteral("src"));
    }
}
BENCHMARK(BM_BareTransferPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The replay of 10,000 product renames on 200,000 lines, rolled back after each run.
void BM_ReplayTenThousandEntries(benchmark::State& state) {
    auto& c = company();
    auto& db = *core::session().Db;
    for (auto _ : state) {
        // t is never committed, so leaving the scope at the end of each iteration undoes the
        // replay, and every run sees the same 200,000 lines.
        db::Transaction t(db);
        const auto r = exchange::ReplayChangeLog(db, c.log, exchange::ShopReceiptScope());
        // A refused replay marks the benchmark as failed instead of timing a run that changed
        // nothing.
        if (r.refused) state.SkipWithError("refused");
    }
}
BENCHMARK(BM_ReplayTenThousandEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareTenThousandUpdates(benchmark::State& state) {
    auto& c = company();
    auto& db = *core::session().Db;
    // Parsing and binding happen before the timed loop, so only the execution of the 10,000
    // UPDATEs is measured.
    std::vector<db::BoundSql> work;
    for (const auto& e : c.log)
        work.push_back(exchange::parseChangeStatement(e.statement)->bound(db));
    for (auto _ : state) {
        // The same uncommitted transaction as in the replay benchmark keeps the lines unchanged
        // between iterations.
        db::Transaction t(db);
        for (const auto& b : work)
            db.exec(b.sql, b.params);
    }
}
BENCHMARK(BM_BareTenThousandUpdates)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
