// The document windows as the books grow: 10,000, 100,000 and 1,000,000 lines in each of 进货数据 and
// 发出存货 (documents of ten lines; 20,000 products, all in one category path), and the same books with no
// line at all (argument 0). Each action beside the bare statements it needs, in the same run; the window
// actions also beside themselves over the empty books, which is their fixed cost.
#include "bench/bench_company.h"
#include "company/crash_journal.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/db/recordset.h"
#include "platform/os/program.h"
#include "platform/ui/data_grid.h"
#include "stock/stock_distribution.h"
#include "stock/stock_rules.h"
#include "stockin/stock_in_document.h"
#include "stockin/stock_in_lines.h"
#include "stockout/stock_out_document.h"
#include "stockout/stock_out_lines.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

namespace tables = core::tables;

constexpr int Products = bench::ScalingProducts;
const QDate WorkDate(2020, 6, 15);

const core::ProductKey Key{QStringLiteral("五金"), QStringLiteral(" "), QStringLiteral(" "),
                           QStringLiteral(" "),    QStringLiteral(" "), QStringLiteral("产品1234"),
                           QStringLiteral("规格"), QStringLiteral("个")};

struct ScalingCompany : bench::BenchCompany {
    int lines;
    QString inNumber, outNumber;    // documents in the middle of each table
    qint64 inLine = 0, outLine = 0; // a line of product 1234 in each

    explicit ScalingCompany(int n)
        : BenchCompany(QStringLiteral("规模公司%1").arg(n), core::CommercialKind, WorkDate,
                       QStringLiteral("0.00"), Windows::Yes),
          lines(n) {
        auto& db = *core::session().Db;
        bench::fillScalingBooks(db, n);
        if (n == 0) return;
        // The line of product 1234 nearest the middle, and its document.
        const qint64 middle = n / 2 / Products * Products + 1235;
        inLine = outLine = middle;
        inNumber = db.scalar(QStringLiteral("SELECT Trim(进货单号) FROM ") + tables::StockInLines +
                                 QStringLiteral(" WHERE rowid=?"),
                             {middle})
                       .toString();
        outNumber = db.scalar(QStringLiteral("SELECT Trim(出货单号) FROM ") + tables::StockOutLines +
                                  QStringLiteral(" WHERE rowid=?"),
                              {middle})
                        .toString();
    }

    // Makes this company the signed-in one.
    void use() {
        static ScalingCompany* current = nullptr;
        if (current == this) return;
        os::setProgramFolder(dir.path());
        open();
        current = this;
    }
};

ScalingCompany& company(benchmark::State& state) {
    static std::map<int, std::unique_ptr<ScalingCompany>> made;
    const int n = static_cast<int>(state.range(0));
    auto& c = made[n];
    if (!c) c = std::make_unique<ScalingCompany>(n);
    c->use();
    return *c;
}

db::Database& db() {
    return *core::session().Db;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}
void lineSizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// ---- opening a window: construction, load and activation (the journal copy kept when the books did not
// change since it was taken: the first opening of the run pays it, before the timing) ----

template <class Window>
void openWindow(benchmark::State& state, const QString& docType, const QString& table) {
    company(state);
    core::handOver().DocTypeName = docType;
    core::session().StockOutTable = table;
    {
        Window first;
        first.show();
        first.close();
    }
    for (auto _ : state) {
        auto w = std::make_unique<Window>();
        w->show();
        state.PauseTiming();
        w->close();
        w.reset();
        state.ResumeTiming();
    }
}

void BM_ScaleOpenStockInWindow(benchmark::State& state) {
    openWindow<stockin::StockInDocument>(state, QStringLiteral("采购入库单"), QString());
}
BENCHMARK(BM_ScaleOpenStockInWindow)->Apply(sizes);

void BM_ScaleOpenStockOutWindow(benchmark::State& state) {
    openWindow<stockout::StockOutDocument>(state, QStringLiteral("销售出库单"), stockout::IssueTable);
}
BENCHMARK(BM_ScaleOpenStockOutWindow)->Apply(sizes);

// The statements an opening needs: the month's last number through its index, the (no) lines of the new
// number, the journal flag "0" and, at the close, "1".
void BM_ScaleBareOpenStatements(benchmark::State& state) {
    company(state);
    auto& d = db();
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.scalar(QStringLiteral("SELECT max(进货单号) FROM ") +
                                          tables::StockInLines +
                                          QStringLiteral(" WHERE 进货单号 < '202007'")));
        benchmark::DoNotOptimize(d.rows(QStringLiteral("SELECT rowid, * FROM ") + tables::StockInLines +
                                        QStringLiteral(" WHERE 进货单号 = '2020060001'")));
        d.exec(QStringLiteral("UPDATE ") + tables::JournalFlag + QStringLiteral(" SET 成功否='0'"));
        d.exec(QStringLiteral("UPDATE ") + tables::JournalFlag + QStringLiteral(" SET 成功否='1'"));
    }
}
BENCHMARK(BM_ScaleBareOpenStatements)->Apply(lineSizes);

// ---- opening by number, 上张 and 下张 in an open window ----

struct OpenStockIn {
    std::unique_ptr<stockin::StockInDocument> w;
    explicit OpenStockIn() {
        core::handOver().DocTypeName = QStringLiteral("采购入库单");
        w = std::make_unique<stockin::StockInDocument>();
        w->show();
    }
    ~OpenStockIn() { w->close(); }
};

void BM_ScaleOpenDocumentByNumber(benchmark::State& state) {
    auto& c = company(state);
    OpenStockIn open;
    for (auto _ : state)
        open.w->LoadStockInDocument(c.inNumber);
    state.counters["lines"] = open.w->DBGrid1->rowCount();
}
BENCHMARK(BM_ScaleOpenDocumentByNumber)->Apply(lineSizes);

void BM_ScaleBareDocumentLines(benchmark::State& state) {
    auto& c = company(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(db().rows(QStringLiteral("SELECT rowid, * FROM ") + tables::StockInLines +
                                               QStringLiteral(" WHERE 进货单号 = ? ORDER BY rowid"),
                                           {c.inNumber}));
}
BENCHMARK(BM_ScaleBareDocumentLines)->Apply(lineSizes);

// 上张 then 下张 from a document in the middle: two documents loaded.
void BM_ScalePreviousAndNext(benchmark::State& state) {
    auto& c = company(state);
    OpenStockIn open;
    open.w->LoadStockInDocument(c.inNumber);
    for (auto _ : state) {
        open.w->ShowPreviousStockIn();
        open.w->ShowNextStockIn();
    }
    if (open.w->Text1[3]->text() != c.inNumber) state.SkipWithError("did not come back");
}
BENCHMARK(BM_ScalePreviousAndNext)->Apply(lineSizes);

// The floor: each neighbour through the number's index and its lines read.
void BM_ScaleBarePreviousAndNext(benchmark::State& state) {
    auto& c = company(state);
    auto& d = db();
    for (auto _ : state) {
        const QString previous = d.scalar(QStringLiteral("SELECT max(进货单号) FROM ") +
                                              tables::StockInLines + QStringLiteral(" WHERE 进货单号 < ?"),
                                          {c.inNumber})
                                     .toString();
        benchmark::DoNotOptimize(d.rows(QStringLiteral("SELECT rowid, * FROM ") + tables::StockInLines +
                                            QStringLiteral(" WHERE 进货单号 = ? ORDER BY rowid"),
                                        {previous}));
        const QString next = d.scalar(QStringLiteral("SELECT min(进货单号) FROM ") + tables::StockInLines +
                                          QStringLiteral(" WHERE 进货单号 > ?"),
                                      {previous})
                                 .toString();
        benchmark::DoNotOptimize(d.rows(QStringLiteral("SELECT rowid, * FROM ") + tables::StockInLines +
                                            QStringLiteral(" WHERE 进货单号 = ? ORDER BY rowid"),
                                        {next}));
    }
}
BENCHMARK(BM_ScaleBarePreviousAndNext)->Apply(lineSizes);

// ---- entries on a line whose product shares its category path with 20,000 others ----

void BM_ScaleQuantityEntry(benchmark::State& state) {
    auto& c = company(state);
    stock::StockRules rules(db(), QStringLiteral("0.00"));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.enterReceiptQuantity(stockin::LineTable, c.inLine, 2 + (++i % 2)));
}
BENCHMARK(BM_ScaleQuantityEntry)->Apply(lineSizes);

void BM_ScalePriceEntry(benchmark::State& state) {
    auto& c = company(state);
    stock::StockRules rules(db(), QStringLiteral("0.00"));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.enterReceiptPrice(stockin::LineTable, c.inLine, 5 + (++i % 2)));
}
BENCHMARK(BM_ScalePriceEntry)->Apply(lineSizes);

// The floor of an entry, the best plan for its work: in one transaction the line read by rowid, the product
// found through the index of its name, both written by rowid.
void BM_ScaleBareEntry(benchmark::State& state) {
    auto& c = company(state);
    auto& d = db();
    int i = 0;
    for (auto _ : state) {
        const double n = 2 + (++i % 2);
        db::Transaction t(d);
        benchmark::DoNotOptimize(
            d.rows(QStringLiteral(
                       "SELECT 一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价,"
                       "总价 FROM ") +
                       tables::StockInLines + QStringLiteral(" WHERE rowid=?"),
                   {c.inLine}));
        const qint64 product = d.scalar(QStringLiteral("SELECT rowid FROM ") + tables::Products +
                                            QStringLiteral(" INDEXED BY 产品明细_产品名称 WHERE ") +
                                            core::ProductKey::condition() + QStringLiteral(" LIMIT 1"),
                                        Key.values())
                                   .toLongLong();
        d.exec(QStringLiteral("UPDATE ") + tables::Products +
                   QStringLiteral(" SET 数量=数量+?, 总价=? WHERE rowid=?"),
               {n, n * 5, product});
        d.exec(QStringLiteral("UPDATE ") + tables::StockInLines +
                   QStringLiteral(" SET 数量=?, 总价=? WHERE rowid=?"),
               {n, n * 5, c.inLine});
        t.commit();
    }
}
BENCHMARK(BM_ScaleBareEntry)->Apply(lineSizes);

// ---- 查看分布: one product's stock per warehouse ----

void BM_ScaleProductDistribution(benchmark::State& state) {
    company(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(stock::WarehouseStockFormula(db(), Key, false));
}
BENCHMARK(BM_ScaleProductDistribution)->Apply(lineSizes);

// The floor: the warehouses, and one grouped sum of the product's lines per table and warehouse column
// through the index of its name.
void BM_ScaleBareProductDistribution(benchmark::State& state) {
    company(state);
    auto& d = db();
    const struct {
        QString table;
        const char* warehouse;
    } passes[] = {{tables::StockInLines, "仓库名称"},
                  {tables::StockOutLines, "仓库名称"},
                  {tables::TransferSlips, "发货仓库"},
                  {tables::TransferSlips, "收货仓库"}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.column(QStringLiteral("SELECT 仓库名称 FROM ") + tables::Warehouses +
                                          QStringLiteral(" GROUP BY 仓库名称")));
        for (const auto& p : passes)
            benchmark::DoNotOptimize(d.rows(
                QStringLiteral("SELECT %2, SUM(数量) FROM %1 INDEXED BY %1_产品名称 WHERE %3 GROUP BY %2")
                    .arg(p.table, QString::fromUtf8(p.warehouse), core::ProductKey::condition()),
                Key.values()));
    }
}
BENCHMARK(BM_ScaleBareProductDistribution)->Apply(lineSizes);

// ---- the close clean-up of both windows ----

void BM_ScaleCloseCleanUp(benchmark::State& state) {
    company(state);
    const documents::DocumentTable& in = stockin::StockInTable();
    const stockout::Layout out = stockout::ReadLayout(db(), stockout::IssueTable);
    for (auto _ : state) {
        benchmark::DoNotOptimize(documents::DeleteBlankLines(db(), in));
        benchmark::DoNotOptimize(documents::FindDamagedLine(db(), in));
        benchmark::DoNotOptimize(documents::DeleteBlankLines(db(), out));
        benchmark::DoNotOptimize(documents::FindDamagedLine(db(), out));
    }
}
BENCHMARK(BM_ScaleCloseCleanUp)->Apply(lineSizes);

// The floor: per table, one look for a blank line and one for a damaged line, each through an index.
void BM_ScaleBareCloseCleanUp(benchmark::State& state) {
    company(state);
    auto& d = db();
    for (auto _ : state)
        for (const QString& table : {tables::StockInLines, tables::StockOutLines}) {
            benchmark::DoNotOptimize(d.rows(
                QStringLiteral("SELECT 1 FROM %1 WHERE 产品名称=' ' AND 规格型号=' ' AND 单位=' ' LIMIT 1")
                    .arg(table)));
            benchmark::DoNotOptimize(
                d.rows(QStringLiteral("SELECT 产品名称 FROM %1 WHERE 一级类型=' ' LIMIT 1").arg(table)));
        }
}
BENCHMARK(BM_ScaleBareCloseCleanUp)->Apply(lineSizes);

} // namespace
