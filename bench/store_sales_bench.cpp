// The store's sales slip over 200,000 sales lines (40,000 slips of 5 lines), each statement beside the bare
// indexed statements it needs: opening a slip by number, a quantity entry, the next slip number, the close
// purge; and the sales send of 10,000 slips (50,000 lines) beside the bare ATTACH + INSERT … SELECT.
#include "bench/bench_company.h"
#include "core/edition.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "documents/document_lines.h"
#include "platform/db/recordset.h"
#include "platform/os/settings_file.h"
#include "stock/shop_stock_rules.h"
#include "store/sales_sending.h"
#include "store/sales_slip_rules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

// The shop company; line is the rowid of a line of slip XS00020000, filled in by shop() once the
// lines are seeded.
struct ShopCompany : bench::BenchCompany {
    qint64 line = 0;
    ShopCompany() : BenchCompany(QStringLiteral("甲店"), QString(), QDate(2026, 12, 14)) {}
};

ShopCompany& shop() {
    static std::unique_ptr<ShopCompany> c;
    // The first call makes the company under the store edition, puts back the edition that was
    // set, then seeds the file; later calls return the same company without seeding again.
    if (!c) {
        const core::Edition& before = core::edition(); // the edition keeps a pointer: a lasting object
        core::setEdition(core::Edition::store());
        c = std::make_unique<ShopCompany>();
        core::setEdition(before);
        auto& db = *core::session().Db;
        // Every warehouse row is renamed 甲店仓, the 仓库名称 that each seeded sales line carries.
        db.exec(QStringLiteral("UPDATE ") + tables::Warehouses + QStringLiteral(" SET 仓库名称='甲店仓'"));
        // 产品0 to 产品1999, each with a stock of 1e9 at 2 (total 2e9); the lines' products, 产品 || (i
        // % 2000), all fall in this range, so each line's product is found by its key.
        db.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 1999) "
                           "INSERT INTO ") +
            tables::Products +
            QStringLiteral(
                " (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价,总价,"
                "最低库存量,备注) SELECT '五金',' ',' ',' ',' ','产品' || i,'规格','个', 1e9, 2, 2e9, 0, ' ' "
                "FROM n"));
        db.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 199999) "
                           "INSERT INTO ") +
            tables::SalesLines +
            QStringLiteral(
                " (一级类型,二级类型,三级类型,四级类型,五级类型,销售单号,购货单位,产品名称,规格型号,单位,"
                "数量,单价,总价,销售日期,仓库名称,经办人员,出库类别,附加说明,备注) SELECT '五金',' ',' ',' "
                "',' "
                "', "
                "printf('XS%08d', 1 + i / 5),'乙商店','产品' || (i % 2000),'规格','个', 1, 2.5, 2.5, "
                "'2026-12-01',"
                "'甲店仓','张三','销售出库',' ',' ' FROM n"));
        // Slip XS00020000 holds the lines with i from 99995 to 99999; LIMIT 1 without ORDER BY
        // takes the rowid of one of them.
        c->line = db.scalar(QStringLiteral("SELECT rowid FROM ") + tables::SalesLines +
                            QStringLiteral(" WHERE 销售单号='XS00020000' LIMIT 1"))
                      .toLongLong();
        // Head office has confirmed the first 30,000 slips: 10,000 are left to send.
        db.exec(QStringLiteral("UPDATE ") + tables::ReceiptConfirmations +
                QStringLiteral(" SET 接收编号='XS00030000'"));
    }
    return *c;
}

// The slip that both open benchmarks read, in the middle of the 40,000.
const QString Number = QStringLiteral("XS00020000");

void BM_ShopOpenSlip(benchmark::State& state) {
    shop();
    auto& db = *core::session().Db;
    for (auto _ : state) {
        const documents::NumberCondition n = documents::LinesOfNumber(store::SalesSlipTable(), Number);
        db::Recordset rs = db.table(tables::SalesLines, n.where, n.params);
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_ShopOpenSlip)->Unit(benchmark::kMicrosecond);

void BM_BareLinesOfOneSlip(benchmark::State& state) {
    shop();
    auto& db = *core::session().Db;
    for (auto _ : state)
        benchmark::DoNotOptimize(db.rows(QStringLiteral("SELECT rowid, * FROM ") + tables::SalesLines +
                                             QStringLiteral(" WHERE 销售单号=?"),
                                         {Number}));
}
BENCHMARK(BM_BareLinesOfOneSlip)->Unit(benchmark::kMicrosecond);

void BM_ShopQuantityEntry(benchmark::State& state) {
    auto& c = shop();
    auto& db = *core::session().Db;
    const vb::Decimals d(QStringLiteral("0.00"));
    int i = 0;
    // The quantity alternates 1, 2, 1 and so on, so each entry writes a value unlike the one the
    // line holds after the previous entry.
    for (auto _ : state)
        benchmark::DoNotOptimize(stock::EnterShopQuantity(db, d, tables::SalesLines, c.line, 1 + (i++ % 2),
                                                          stock::SaleShortTexts()));
}
BENCHMARK(BM_ShopQuantityEntry)->Unit(benchmark::kMicrosecond);

// The line read, the product read by its key and the two writes by rowid, in one transaction.
void BM_BareQuantityEntry(benchmark::State& state) {
    auto& c = shop();
    auto& db = *core::session().Db;
    int i = 0;
    for (auto _ : state) {
        db::Transaction t(db);
        // The line's product name, read by rowid, becomes the product key below, together with the
        // 规格 and 个 that every seeded product has.
        const auto l = db.rows(QStringLiteral("SELECT 产品名称, 数量, 单价 FROM ") + tables::SalesLines +
                                   QStringLiteral(" WHERE rowid=?"),
                               {c.line});
        const auto p = db.rows(QStringLiteral("SELECT rowid, 数量, 单价 FROM ") + tables::Products +
                                   QStringLiteral(" WHERE 产品名称=? AND 规格型号=? "
                                                  "AND 单位=? LIMIT 1"),
                               {l[0][0], QStringLiteral("规格"), QStringLiteral("个")});
        // q follows the same 1, 2, 1 sequence as BM_ShopQuantityEntry, and the line's total is q *
        // 2.5 at the seeded price: q = 2 gives 5.
        const double q = 1 + (i++ % 2);
        // The product is written back at its seeded 1e9 and 2e9, so repeated iterations leave its
        // stock as seeded.
        db.exec(QStringLiteral("UPDATE ") + tables::Products +
                    QStringLiteral(" SET 数量=?, 总价=? WHERE rowid=?"),
                {1e9, 2e9, p[0][0]});
        db.exec(QStringLiteral("UPDATE ") + tables::SalesLines +
                    QStringLiteral(" SET 数量=?, 总价=? WHERE rowid=?"),
                {q, q * 2.5, c.line});
        t.commit();
    }
}
BENCHMARK(BM_BareQuantityEntry)->Unit(benchmark::kMicrosecond);

void BM_NextSlipNumber(benchmark::State& state) {
    shop();
    for (auto _ : state)
        benchmark::DoNotOptimize(store::NewSalesSlipNumber(*core::session().Db));
}
BENCHMARK(BM_NextSlipNumber)->Unit(benchmark::kMicrosecond);

// The floor: one max over 销售单号, which is XS00040000 for the seeded lines, since the zero-padded
// numbers sort as text in numeric order.
void BM_BareMaxSlipNumber(benchmark::State& state) {
    shop();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            core::session().Db->scalar(QStringLiteral("SELECT max(销售单号) FROM ") + tables::SalesLines));
}
BENCHMARK(BM_BareMaxSlipNumber)->Unit(benchmark::kMicrosecond);

void BM_ShopClosePurge(benchmark::State& state) {
    shop();
    auto& db = *core::session().Db;
    for (auto _ : state) {
        documents::DeleteBlankLines(db, store::SalesSlipTable());
        benchmark::DoNotOptimize(documents::FindDamagedLine(db, store::SalesSlipTable()));
    }
}
BENCHMARK(BM_ShopClosePurge)->Unit(benchmark::kMicrosecond);

void BM_BareClosePurge(benchmark::State& state) {
    shop();
    auto& db = *core::session().Db;
    for (auto _ : state) {
        // As in the other clean-up floor, only lines whose three key columns are a single space
        // each are deleted, and after the first iteration none are left.
        db.exec(QStringLiteral("DELETE FROM ") + tables::SalesLines +
                QStringLiteral(" WHERE 产品名称=' ' AND 规格型号=' ' AND 单位=' '"));
        benchmark::DoNotOptimize(db.rows(QStringLiteral("SELECT 销售单号 FROM ") + tables::SalesLines +
                                         QStringLiteral(" WHERE 一级类型=' ' LIMIT 1")));
    }
}
BENCHMARK(BM_BareClosePurge)->Unit(benchmark::kMicrosecond);

void BM_SendSales(benchmark::State& state) {
    shop();
    auto& s = core::session();
    QTemporaryDir folder;
    // The send plan is made once, before the loop, and every send reuses it; the confirmation set
    // in shop() leaves the 10,000 slips after XS00030000.
    const store::SalesSendPlan plan = store::PlanSalesSend(*s.Db);
    for (auto _ : state)
        store::SendSales(*s.Db, s.DatabasePath, s.CompanyName, folder.path(), plan);
    // Counts the sales lines of 发回销售数据.mdb as the last send left it, opened after the loop with
    // os::databasePassword().
    state.counters["lines"] =
        double(db::Database::open(QDir(folder.path()).filePath(QStringLiteral("发回销售数据.mdb")),
                                  os::databasePassword())
                   ->scalar(QStringLiteral("SELECT count(*) FROM ") + tables::SalesLines)
                   .toLongLong());
}
BENCHMARK(BM_SendSales)->Unit(benchmark::kMillisecond);

// A new encrypted file, the shop's file attached, the two tables copied with one INSERT … SELECT each.
void BM_BareAttachAndCopy(benchmark::State& state) {
    shop();
    auto& s = core::session();
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("bare.mdb"));
    for (auto _ : state) {
        // The previous iteration's file is removed so that Mode::CreateNew starts from no file
        // each time.
        QFile::remove(path);
        auto pkg = db::Database::open(path, os::databasePassword(), db::Database::Mode::CreateNew);
        pkg->attach(s.DatabasePath, QStringLiteral("src"), os::databasePassword());
        db::Transaction t(*pkg);
        for (const QString& table : {tables::SalesLines, tables::StockOutLines}) {
            // WHERE 0 copies the column layout of src's sales lines with no rows; both target
            // tables are made and filled from those sales lines.
            pkg->exec((QStringLiteral("CREATE TABLE `%1` AS SELECT * FROM src.") + tables::SalesLines +
                       QStringLiteral(" WHERE 0"))
                          .arg(table));
            // 销售单号 > XS00030000 compares zero-padded text, so it takes slips XS00030001 to
            // XS00040000: 10,000 slips and 50,000 lines per table.
            pkg->exec((QStringLiteral("INSERT INTO `%1` SELECT * FROM src.") + tables::SalesLines +
                       QStringLiteral(" WHERE 销售单号>?"))
                          .arg(table),
                      {QStringLiteral("XS00030000")});
        }
        t.commit();
    }
}
BENCHMARK(BM_BareAttachAndCopy)->Unit(benchmark::kMillisecond);

} // namespace
