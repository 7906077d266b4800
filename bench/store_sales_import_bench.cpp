// Head office taking in a shop's sales file of 10,000 slips (50,000 lines) into books of 1,000,000
// stock-out lines (the first slip already confirmed: a month holds 9,999 numbers, so 9,999 slips are
// booked), beside the bare statements the booking needs: the numbering (one max() read), the
// INSERT … SELECT of the lines through the attached file, and one grouped UPDATE of the stock. Each run
// books inside a transaction that is rolled back, so every run starts from the same books.
#include "bench/bench_company.h"
#include "company/exchange_packages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "exchange/package_copy.h"
#include "exchange/package_writer.h"
#include "exchange/received_values.h"
#include "exchange/shop_import.h"
#include "exchange/store_sales_import.h"
#include "platform/db/statement.h"
#include "platform/os/program.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

const QString Shop = QStringLiteral("一号店");
const QString Confirmed = QStringLiteral("XS00000001");

struct ImportCompany : bench::BenchCompany {
    QString folder;
    std::unique_ptr<exchange::ReceivedPackage> package;
    int statements = 0;

    ImportCompany() : BenchCompany(QStringLiteral("总店公司"), core::CommercialKind, QDate(2026, 12, 14)) {
        auto& db = *core::session().Db;
        db.exec(QStringLiteral("INSERT INTO ") + tables::Warehouses +
                QStringLiteral(" (仓库名称) VALUES ('") + tables::MainWarehouse +
                QStringLiteral("'), ('一号店')"));
        db.exec(QStringLiteral("INSERT INTO ") + tables::ReceiptConfirmations +
                QStringLiteral(" (仓库名称, 接收编号, 接收日期) VALUES "
                               "('一号店', 'XS00000000', '2026-01-02')"));
        db.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 19999) "
                           "INSERT INTO ") +
            tables::Products +
            QStringLiteral(" (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价,"
                           "总价,最低库存量,备注) SELECT '五金',' ',' ',' ',' ','产品' || i,'规格','个', "
                           "1e6, 2, 2e6, 0, ' ' FROM n"));
        bench::addSalesIssueLines(db, 1000000);

        // The shop's file: its sales table written by the package writer from a file of the shop's layout.
        folder = dir.filePath(QStringLiteral("交换"));
        QDir().mkpath(folder);
        const QString source = dir.filePath(QStringLiteral("shop.mdb"));
        {
            auto src = db::Database::open(source, os::databasePassword(), db::Database::Mode::CreateNew);
            src->createTable(core::tables::SalesLines, core::storeSalesPackage().tables.front().columns);
            src->exec(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 49999) "
                    "INSERT INTO ") +
                tables::SalesLines +
                QStringLiteral(
                    " (一级类型,二级类型,三级类型,四级类型,五级类型,销售单号,购货单位,产品名称,规格型号,"
                    "单位,数量,单价,总价,销售日期,仓库名称,经办人员,出库类别,附加说明,备注) SELECT '五金',' "
                    "',' "
                    "',' ',' ',"
                    "printf('XS%08d', 1 + i / 5),'乙商店','产品' || (i % 2000),'规格','个', 0.7, 2.5, 1.75, "
                    "'2026-12-01',"
                    "'一号店','张三','销售出库',' ',' ' FROM n"));
        }
        exchange::PackageRequest r;
        r.layout = &core::storeSalesPackage();
        r.folder = folder;
        r.sourcePath = source;
        r.sender = {name, QStringLiteral("00000000")};
        exchange::WritePackage(r);
        auto opened = exchange::ReceivedPackage::open(
            QDir(folder).filePath(core::storeSalesPackage().fileName), core::storeSalesPackage(), name);
        package = std::move(std::get<std::unique_ptr<exchange::ReceivedPackage>>(opened));
        exchange::StagePackageTable(db, *package, core::tables::StockOutLines);
    }
};

ImportCompany& company() {
    static std::unique_ptr<ImportCompany> c;
    if (!c) c = std::make_unique<ImportCompany>();
    return *c;
}

// The booking as the import runs it: the plan (numbers checked), the lines, the stock, the confirmation.
void BM_ImportStoreSalesBooking(benchmark::State& state) {
    auto& c = company();
    auto& s = core::session();
    auto& db = *s.Db;
    int statements = 0;
    db.setStatementObserver([&](const QString&) { ++statements; });
    for (auto _ : state) {
        statements = 0;
        const exchange::SalesBookingPlan plan = exchange::PlanSalesBooking(
            db, *c.package, core::tables::StockOutLines, core::tables::StockOutLines, Confirmed, s.WorkDate);
        const exchange::AttachedPackage copy(db, *c.package);
        db::Transaction t(db);
        exchange::BookStoreSales(db, copy, core::tables::StockOutLines, core::tables::StockOutLines, plan,
                                 Shop, s.WorkDate, s.DecimalPattern);
    }
    db.setStatementObserver({});
    state.counters["statements"] = statements;
}
BENCHMARK(BM_ImportStoreSalesBooking)->Unit(benchmark::kMillisecond);

// The bare statements: the month's last number once, the lines with their numbers computed in the
// statement, one grouped UPDATE of the stock, the confirmation.
void BM_BareBookingStatements(benchmark::State& state) {
    auto& c = company();
    auto& db = *core::session().Db;
    for (auto _ : state) {
        db.attach(c.package->copyPath(), QStringLiteral("f"), os::databasePassword());
        {
            db::Transaction t(db);
            const QString last =
                db.scalar(QStringLiteral("SELECT max(出货单号) FROM ") + tables::StockOutLines +
                          QStringLiteral(" WHERE 出货单号 < '202701'"))
                    .toString();
            const int base = last.startsWith(QLatin1String("202612")) ? last.mid(6).toInt() : 0;
            db.exec(
                QStringLiteral("INSERT INTO ") + tables::StockOutLines +
                    QStringLiteral(
                        " (一级类型,二级类型,三级类型,四级类型,五级类型,出货单号,购货单位,产品名称,"
                        "规格型号,单位,数量,单价,总价,发货日期,仓库名称,经办人员,出库类别,特殊说明,备注,"
                        "始发站,"
                        "到达站,收货人,"
                        "托运商,附加说明,门店编号) SELECT 一级类型,二级类型,三级类型,四级类型,五级类型,"
                        "printf('202612%04d', ? + CAST(substr(销售单号, 3) AS "
                        "INTEGER) - 1),购货单位,产品名称,规格型号,"
                        "单位,数量,单价,总价,销售日期,仓库名称,经办人员,出库类别,' ',备注,' ',' ',' ',' ',"
                        "'此单为接收：'||仓库名称||'的数据！门店销售单号：'||销售单号,销售单号 FROM f.") +
                    tables::StockOutLines + QStringLiteral(" WHERE 销售单号 > 'XS00000001'"),
                {base});
            // The quantities per product, then one UPDATE of the catalogue through them.
            db.exec(QStringLiteral(
                        "CREATE TEMP TABLE sold AS SELECT 一级类型,二级类型,三级类型,四级类型,五级类型,"
                        "产品名称,规格型号,单位,SUM(数量) AS q FROM f.") +
                    tables::StockOutLines +
                    QStringLiteral(
                        " WHERE 销售单号 > 'XS00000001' "
                        "GROUP BY 一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位"));
            db.exec(QStringLiteral("CREATE INDEX temp.sold_name ON sold (产品名称)"));
            db.exec(QStringLiteral("UPDATE ") + tables::Products +
                    QStringLiteral(" SET 数量 = round(数量 - (SELECT q FROM sold AS g WHERE "
                                   "g.产品名称=") +
                    tables::Products +
                    QStringLiteral(".产品名称 AND "
                                   "g.一级类型=") +
                    tables::Products + QStringLiteral(".一级类型 AND g.二级类型=") + tables::Products +
                    QStringLiteral(".二级类型 AND "
                                   "g.三级类型=") +
                    tables::Products +
                    QStringLiteral(".三级类型 AND "
                                   "g.四级类型=") +
                    tables::Products + QStringLiteral(".四级类型 AND g.五级类型=") + tables::Products +
                    QStringLiteral(".五级类型 AND "
                                   "g.规格型号=") +
                    tables::Products +
                    QStringLiteral(".规格型号 AND "
                                   "g.单位=") +
                    tables::Products +
                    QStringLiteral(".单位), 2) WHERE 产品名称 IN (SELECT 产品名称 FROM sold)"));
            db.exec(QStringLiteral("DROP TABLE temp.sold"));
            db.exec(QStringLiteral("UPDATE ") + tables::ReceiptConfirmations +
                    QStringLiteral(" SET 接收编号='XS00010000' WHERE 仓库名称='一号店'"));
        }
        db.detach(QStringLiteral("f"));
    }
}
BENCHMARK(BM_BareBookingStatements)->Unit(benchmark::kMillisecond);

// The final stock check of the file's 2,000 products over the books.
void BM_ImportStockCheck(benchmark::State& state) {
    company();
    auto& s = core::session();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            exchange::ProductOutOfBalance(*s.Db, core::tables::StoreSalesToReceive, s.DecimalPattern, false));
}
BENCHMARK(BM_ImportStockCheck)->Unit(benchmark::kMillisecond);

// The preview's staging of the file's 50,000 lines.
void BM_ImportStaging(benchmark::State& state) {
    auto& c = company();
    for (auto _ : state)
        exchange::StagePackageTable(*core::session().Db, *c.package, core::tables::StockOutLines);
}
BENCHMARK(BM_ImportStaging)->Unit(benchmark::kMillisecond);

// The check of every value of the file's two sales tables (100,000 lines) and 使用单位, as opening the file
// runs it, beside the bare read of every row and column of those tables.
void BM_ImportValueCheck(benchmark::State& state) {
    auto& c = company();
    for (auto _ : state)
        if (exchange::ReceivedValueRefusal(c.package->database(), core::storeSalesPackage()))
            state.SkipWithError("a value of the file was refused");
}
BENCHMARK(BM_ImportValueCheck)->Unit(benchmark::kMillisecond);

void BM_BareValueScan(benchmark::State& state) {
    auto& c = company();
    db::Database& f = c.package->database();
    for (auto _ : state) {
        qint64 cells = 0;
        for (const QString& t : {tables::SalesLines, tables::StockOutLines}) {
            db::Statement s(f, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(f.checkedTable(t)));
            while (s.next())
                for (int i = 0; i < s.columnCount(); ++i)
                    cells += static_cast<int>(s.storage(i));
        }
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_BareValueScan)->Unit(benchmark::kMillisecond);

} // namespace
