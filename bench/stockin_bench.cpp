// The stock-in document over 100,000 and 1,000,000 lines and 20,000 products: opening a document by
// number, a quantity entry, a price entry and the close clean-up, each beside the bare indexed statements
// the same work needs.
#include "bench/bench_company.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb.h"
#include "stock/stock_rules.h"
#include "stockin/stock_in_lines.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

namespace tables = core::tables;

constexpr int Products = 20000;
constexpr int LinesPerDocument = 10;

// Documents of ten lines numbered over the months from 2015 on, 5000 a month; every product priced.
struct LinesCompany : bench::BenchCompany {
    std::unique_ptr<db::Database> db;
    qint64 lineRowId = 0; // a priced line of the document below
    QString number;       // a document in the middle of the file

    explicit LinesCompany(int lines)
        : BenchCompany(QStringLiteral("入库公司"), core::CommercialKind, QDate(2020, 6, 15)) {
        auto& s = core::session();
        db = std::move(s.Db);
        s.closeDatabases();
        db->exec(
            (QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
                            "INSERT INTO ") +
             tables::Products +
             QStringLiteral(" (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价,"
                            "总价,最低库存量) SELECT '五金',' ',' ',' ',' ','产品' || "
                            "i,'规格','个',1000,5,5000,0 FROM n"))
                .arg(Products - 1));
        // ?1 the last line, ?2 lines a document, ?3 products.
        db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < ?1) "
                                "INSERT INTO ") +
                     tables::StockInLines +
                     QStringLiteral(
                         " (一级类型,二级类型,三级类型,四级类型,五级类型,进货单号,供货单位,产品名称,"
                         "规格型号,单位,数量,单价,总价,进货日期,仓库名称,经办人员,入库类别,存放地点,发票号码,"
                         "特殊说明,"
                         "备注) SELECT '五金',' ',' ',' ',' ', "
                         "printf('%04d%02d%04d', 2015 + (i / ?2 / 5000) / 12, (i / ?2 / 5000) % 12 + 1, "
                         "(i / ?2) % 5000 + 1), '甲厂', '产品' || (i % ?3), '规格', '个', 2, 5, 10, "
                         "'2016-01-02', '") +
                     tables::MainWarehouse +
                     QStringLiteral("', '李四', '采购入库', ' ', ' ', ' ', ' ' FROM n"),
                 {lines - 1, LinesPerDocument, Products});
        lineRowId = lines / 2 + 1;
        number = vb::Trim(db->scalar(QStringLiteral("SELECT 进货单号 FROM ") + tables::StockInLines +
                                         QStringLiteral(" WHERE rowid=?"),
                                     {lineRowId})
                              .toString());
    }
};

LinesCompany& company(int lines) {
    static std::map<int, std::unique_ptr<LinesCompany>> made;
    auto& c = made[lines];
    if (!c) c = std::make_unique<LinesCompany>(lines);
    return *c;
}

void lineSizes(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
}

void BM_OpenDocumentByNumber(benchmark::State& state) {
    auto& c = company(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const documents::NumberCondition w = documents::LinesOfNumber(stockin::StockInTable(), c.number);
        benchmark::DoNotOptimize(c.db->table(stockin::LineTable, w.where, w.params).recordCount());
    }
}
BENCHMARK(BM_OpenDocumentByNumber)->Apply(lineSizes);

// The floor: the lines of one number read through the index (the window takes the header from the first).
void BM_BareOpenDocument(benchmark::State& state) {
    auto& c = company(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db->rows(QStringLiteral("SELECT rowid, * FROM ") + tables::StockInLines +
                                                QStringLiteral(" WHERE 进货单号 = ? ORDER BY rowid"),
                                            {c.number}));
}
BENCHMARK(BM_BareOpenDocument)->Apply(lineSizes);

void BM_QuantityEntry(benchmark::State& state) {
    auto& c = company(static_cast<int>(state.range(0)));
    stock::StockRules rules(*c.db, QStringLiteral("0.00"));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.enterReceiptQuantity(stockin::LineTable, c.lineRowId, 2 + (++i % 2)));
}
BENCHMARK(BM_QuantityEntry)->Apply(lineSizes);

// The floor of an entry: one transaction with the product's UPDATE by its key, found through the index of
// its name (the best plan: checked below), and the line's by rowid.
const QString BareProductUpdate =
    QStringLiteral("UPDATE ") + tables::Products +
    QStringLiteral(" SET 数量 = 数量 + ?, 总价 = round(数量 * 单价, 2) WHERE ") +
    core::ProductKey::condition();

void bareEntry(LinesCompany& c, double n) {
    db::Transaction t(*c.db);
    c.db->exec(BareProductUpdate,
               {n, QStringLiteral("五金"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                QStringLiteral(" "), QStringLiteral("产品1"), QStringLiteral("规格"), QStringLiteral("个")});
    c.db->exec(QStringLiteral("UPDATE ") + tables::StockInLines +
                   QStringLiteral(" SET 数量 = ?, 总价 = ? WHERE rowid = ?"),
               {n, n * 5, c.lineRowId});
    t.commit();
}

void BM_BareEntryStatements(benchmark::State& state) {
    auto& c = company(static_cast<int>(state.range(0)));
    const QString plan = c.db->queryPlan(BareProductUpdate).join(u'|');
    if (!plan.contains(QStringLiteral("USING INDEX 产品明细_产品名称 (产品名称=?)")))
        state.SkipWithError(("not the best plan: " + plan).toStdString().c_str());
    int i = 0;
    for (auto _ : state)
        bareEntry(c, 2 + (++i % 2));
}
BENCHMARK(BM_BareEntryStatements)->Apply(lineSizes);

void BM_PriceEntry(benchmark::State& state) {
    auto& c = company(static_cast<int>(state.range(0)));
    stock::StockRules rules(*c.db, QStringLiteral("0.00"));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.enterReceiptPrice(stockin::LineTable, c.lineRowId, 5 + (++i % 2)));
}
BENCHMARK(BM_PriceEntry)->Apply(lineSizes);

void BM_CloseCleanUp(benchmark::State& state) {
    auto& c = company(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(documents::DeleteBlankLines(*c.db, stockin::StockInTable()));
        benchmark::DoNotOptimize(documents::FindDamagedLine(*c.db, stockin::StockInTable()));
    }
}
BENCHMARK(BM_CloseCleanUp)->Apply(lineSizes);

// The floor of the clean-up: two point look-ups through an index of the lines.
void BM_BareIndexedLookups(benchmark::State& state) {
    auto& c = company(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.db->rows(QStringLiteral("SELECT rowid FROM ") + tables::StockInLines +
                                                QStringLiteral(" WHERE 产品名称 = ? LIMIT 1"),
                                            {QStringLiteral("产品7")}));
        benchmark::DoNotOptimize(c.db->rows(QStringLiteral("SELECT rowid FROM ") + tables::StockInLines +
                                                QStringLiteral(" WHERE 进货单号 = ? LIMIT 1"),
                                            {c.number}));
    }
}
BENCHMARK(BM_BareIndexedLookups)->Apply(lineSizes);

} // namespace
