// Head office taking in a shop's sales file of 10,000 slips (50,000 lines) into the scaling books of
// 1,000,000 lines in each of 进货数据 and 发出存货 (the first slip already confirmed: a month holds 9,999
// numbers, so 9,999 slips are booked), beside the bare statements the booking needs: the numbering (one max()
// read), the INSERT … SELECT of the lines through the attached file in the file's order, one grouped UPDATE
// of the stock and its value, and the confirmation; the stock check beside the file's products' own lines
// read through the index; the whole import (booking and check) beside both. The bare statements take the
// slips' numbers from their text and so leave out the read of the file's slips that the month's numbers
// are checked against. Each run books inside a transaction that is rolled back, so every run starts from
// the same books.
#include "bench/bench_company.h"
#include "company/exchange_packages.h"
#include "core/product_key.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "exchange/package_copy.h"
#include "exchange/package_writer.h"
#include "exchange/received_values.h"
#include "exchange/shop_import.h"
#include "exchange/store_sales_import.h"
#include "platform/db/statement.h"
#include "platform/os/settings_file.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <chrono>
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
        // The scaling books at 1,000,000 lines in each of 进货数据 and 发出存货: every product received 50
        // times 2 and issued 50 times 1. 产品明细 agrees with them, so that the stock check walks every
        // product of the file (one out of balance would end it at the first).
        bench::fillScalingBooks(db, 1000000);
        db.exec(QStringLiteral("UPDATE ") + tables::Products + QStringLiteral(" SET 数量=50, 总价=250"));
        db.exec(QStringLiteral("INSERT INTO ") + tables::Warehouses +
                    QStringLiteral(" (仓库名称) VALUES (?)"),
                {Shop});
        db.exec(QStringLiteral("INSERT INTO ") + tables::ReceiptConfirmations +
                    QStringLiteral(" (仓库名称, 接收编号, 接收日期) VALUES (?, 'XS00000000', '2026-01-02')"),
                {Shop});

        // The shop's file: its sales table written by the package writer from a file of the shop's layout.
        folder = dir.filePath(QStringLiteral("交换"));
        QDir().mkpath(folder);
        const QString source = dir.filePath(QStringLiteral("shop.mdb"));
        {
            auto src = db::Database::open(source, os::databasePassword(), db::Database::Mode::CreateNew);
            src->createTable(core::tables::SalesLines, company::storeSalesPackage().tables.front().columns);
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
        r.layout = &company::storeSalesPackage();
        r.folder = folder;
        r.sourcePath = source;
        r.sender = {name, QStringLiteral("00000000")};
        exchange::WritePackage(r);
        auto opened = exchange::ReceivedPackage::open(
            QDir(folder).filePath(company::storeSalesPackage().fileName), company::storeSalesPackage(), name);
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

// The bare statements of the booking, inside the caller's transaction with the file attached as "f": the
// month's last number once, the lines with their numbers computed in the statement, one grouped UPDATE of
// the stock, the confirmation.
void bareBooking(db::Database& db) {
    const QString last = db.scalar(QStringLiteral("SELECT max(出货单号) FROM ") + tables::StockOutLines +
                                   QStringLiteral(" WHERE 出货单号 < '202701'"))
                             .toString();
    const int base = last.startsWith(QLatin1String("202612")) ? last.mid(6).toInt() : 0;
    db.exec(
        QStringLiteral("INSERT INTO ") + tables::StockOutLines +
            QStringLiteral(" (一级类型,二级类型,三级类型,四级类型,五级类型,出货单号,购货单位,产品名称,"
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
    db.exec(QStringLiteral("CREATE TEMP TABLE sold AS SELECT 一级类型,二级类型,三级类型,四级类型,五级类型,"
                           "产品名称,规格型号,单位,SUM(数量) AS q FROM f.") +
            tables::StockOutLines +
            QStringLiteral(" WHERE 销售单号 > 'XS00000001' "
                           "GROUP BY 一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位"));
    db.exec(QStringLiteral("CREATE INDEX temp.sold_name ON sold (产品名称)"));
    // Each product's new quantity, and its value following at its unit cost, as the booking keeps both.
    QString match;
    for (const QString& c : core::ProductKey::columns())
        match += (match.isEmpty() ? QString() : QStringLiteral(" AND ")) +
                 QStringLiteral("g.%1=%2.%1").arg(c, tables::Products);
    const QString quantity = QStringLiteral("round(数量 - (SELECT q FROM sold AS g WHERE %1), 2)").arg(match);
    db.exec(QStringLiteral("UPDATE %1 SET 数量 = %2, 总价 = round(%2 * 单价, 2) WHERE 产品名称 IN (SELECT "
                           "产品名称 FROM sold)")
                .arg(tables::Products, quantity));
    db.exec(QStringLiteral("DROP TABLE temp.sold"));
    db.exec(QStringLiteral("UPDATE ") + tables::ReceiptConfirmations +
            QStringLiteral(" SET 接收编号='XS00010000', 接收日期='2026-12-14' WHERE 仓库名称='一号店'"));
}

// The floor of the stock check: every line of the file's products in each movement pass, read through the
// index of 产品名称 and summed.
void bareStockCheck(db::Database& db) {
    const QString touched = QStringLiteral(" WHERE 产品名称 IN (SELECT DISTINCT 产品名称 FROM ") +
                            tables::StoreSalesToReceive + u')';
    for (const QString& table :
         {tables::StockInLines, tables::StockOutLines, tables::TransferSlips, tables::TransferSlips})
        benchmark::DoNotOptimize(db.scalar(QStringLiteral("SELECT SUM(数量) FROM ") + table + touched));
}

void BM_BareBookingStatements(benchmark::State& state) {
    auto& c = company();
    auto& db = *core::session().Db;
    for (auto _ : state) {
        db.attach(c.package->copyPath(), QStringLiteral("f"), os::databasePassword());
        {
            db::Transaction t(db);
            bareBooking(db);
        }
        db.detach(QStringLiteral("f"));
    }
}
BENCHMARK(BM_BareBookingStatements)->Unit(benchmark::kMillisecond);

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The final stock check of the file's 2,000 products over the books, beside its floor.
void BM_ImportStockCheck(benchmark::State& state) {
    company();
    auto& s = core::session();
    double check = 0, bare = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (exchange::ProductOutOfBalance(*s.Db, core::tables::StoreSalesToReceive, s.DecimalPattern, false))
            state.SkipWithError("a product was out of balance: the check did not walk them all");
        const double a = seconds(t0);
        t0 = std::chrono::steady_clock::now();
        bareStockCheck(*s.Db);
        const double b = seconds(t0);
        state.SetIterationTime(a);
        check += a;
        bare += b;
    }
    state.counters["bare_ms"] = bare * 1000 / state.iterations();
    state.counters["ratio"] = check / bare;
}
BENCHMARK(BM_ImportStockCheck)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a booking leaves in the books: the lines, the stock and value of every product, the confirmation.
QString bookedDigest(db::Database& db) {
    return db
        .scalar(
            QStringLiteral("SELECT (SELECT count(*) || '|' || count(DISTINCT 出货单号) FROM %1) || '|' || "
                           "(SELECT printf('%.4f|%.4f', sum(数量), sum(总价)) FROM %2) || '|' || "
                           "(SELECT group_concat(接收编号 || 接收日期) FROM %3)")
                .arg(tables::StockOutLines, tables::Products, tables::ReceiptConfirmations))
        .toString();
}

// Takes the books back to where they were before a committed booking: the lines booked after `lastLine`
// removed, 产品明细 and the shop's confirmation as the company was made.
void undoBooking(db::Database& db, qint64 lastLine) {
    db::Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM ") + tables::StockOutLines + QStringLiteral(" WHERE rowid > ?"),
            {lastLine});
    db.exec(QStringLiteral("UPDATE ") + tables::Products + QStringLiteral(" SET 数量=50, 总价=250"));
    db.exec(QStringLiteral("UPDATE ") + tables::ReceiptConfirmations +
                QStringLiteral(" SET 接收编号='XS00000000', 接收日期='2026-01-02' WHERE 仓库名称=?"),
            {Shop});
    t.commit();
}

// The whole import as its booking step runs it: the plan, then the booking committed in one transaction
// and the stock check over the booked books, as the import runs them; beside the bare statements of
// the booking, committed, and the floor of the check, which must leave the same books. The books are taken
// back after each, untimed, and one untimed round of both comes first, so that neither side pays for the
// first reads of the file. The ratio is to both; ratio_to_booking to the bare booking statements alone.
void BM_WholeImport(benchmark::State& state) {
    auto& c = company();
    auto& s = core::session();
    auto& db = *s.Db;
    const qint64 lastLine =
        db.scalar(QStringLiteral("SELECT max(rowid) FROM ") + tables::StockOutLines).toLongLong();
    struct Round {
        double whole = 0, bare = 0, bareBooking = 0;
    };
    const auto oneRound = [&] {
        Round r;
        auto t0 = std::chrono::steady_clock::now();
        {
            const exchange::SalesBookingPlan plan =
                exchange::PlanSalesBooking(db, *c.package, core::tables::StockOutLines,
                                           core::tables::StockOutLines, Confirmed, s.WorkDate);
            const exchange::AttachedPackage copy(db, *c.package);
            {
                db::Transaction t(db);
                exchange::BookStoreSales(db, copy, core::tables::StockOutLines, core::tables::StockOutLines,
                                         plan, Shop, s.WorkDate, s.DecimalPattern);
                t.commit();
            }
            if (exchange::ProductOutOfBalance(db, core::tables::StoreSalesToReceive, s.DecimalPattern, false))
                state.SkipWithError("the booked books did not pass the stock check");
        }
        r.whole = seconds(t0);
        const QString imported = bookedDigest(db);
        undoBooking(db, lastLine);
        t0 = std::chrono::steady_clock::now();
        db.attach(c.package->copyPath(), QStringLiteral("f"), os::databasePassword());
        {
            db::Transaction t(db);
            bareBooking(db);
            t.commit();
        }
        db.detach(QStringLiteral("f"));
        r.bareBooking = seconds(t0);
        bareStockCheck(db);
        r.bare = seconds(t0);
        if (bookedDigest(db) != imported)
            state.SkipWithError("the bare statements did not leave the books as the import does");
        undoBooking(db, lastLine);
        return r;
    };
    oneRound();
    Round sum;
    for (auto _ : state) {
        const Round r = oneRound();
        state.SetIterationTime(r.whole);
        sum.whole += r.whole;
        sum.bare += r.bare;
        sum.bareBooking += r.bareBooking;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = sum.bare * 1000 / n;
    state.counters["bare_booking_ms"] = sum.bareBooking * 1000 / n;
    state.counters["ratio"] = sum.whole / sum.bare;
    state.counters["ratio_to_booking"] = sum.whole / sum.bareBooking;
}
BENCHMARK(BM_WholeImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
        if (exchange::ReceivedValueRefusal(c.package->database(), company::storeSalesPackage()))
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
