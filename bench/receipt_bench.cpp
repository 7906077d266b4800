// A shop's receipt of a 500-line transfer whose package carries 10,000 new log entries (product renames),
// into a store file of 200,000 sales lines and 20,000 products: the receipt's rules (the package opened
// from its private copy, the replay, the take-over and the stock) beside the bare statements it needs
// (the same UPDATEs already parsed and bound, INSERT … SELECT from the attached file, the stock UPDATEs by
// the eight key fields). Each run starts from the same store file.
#include "bench/bench_company.h"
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
#include "platform/os/program.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;
namespace store_tables = core::store_tables;
namespace package_tables = core::package_tables;

const QString Shop = QStringLiteral("收货门店");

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
        db.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 19999) "
                           "INSERT INTO ") +
            tables::Products +
            QStringLiteral(
                " (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价,总价,"
                "最低库存量,备注) SELECT '类' || (i % 10),' ',' ',' ',' ','产品' || "
                "i,'规格','个',10,2,20,0,' ' "
                "FROM n"));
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
        exchange::PackageRequest r;
        r.layout = &core::transferPackage();
        r.folder = folder;
        r.sourcePath = hqPath;
        r.rows = {{package_tables::TransferSlips, "调拔单号", exchange::RowFilter::Op::Equal,
                   QStringLiteral("000000001")}};
        r.sender = {Shop};
        package = exchange::WritePackage(r);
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
        auto opened = exchange::ReceivedPackage::open(s.package, core::transferPackage(), Shop);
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
            db.exec(QStringLiteral("DELETE FROM ") + store_tables::TransferToReceive);
            db.exec(QStringLiteral("INSERT INTO ") + store_tables::TransferToReceive +
                    QStringLiteral(" SELECT * FROM pkg.") + package_tables::TransferSlips);
            for (const db::BoundSql& b : updates)
                db.exec(b.sql, b.params);
            db.exec(QStringLiteral("UPDATE ") + store_tables::LastChangeRun +
                    QStringLiteral(" SET 编号='00010000'"));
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

} // namespace
