// The stock list of one warehouse over a million document lines (20,000 products, 30 warehouses), beside
// the bare grouped passes over the same rows that it needs.
#include "bench/bench_company.h"
#include "core/session.h"
#include "stock/warehouse_stock.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct WarehouseCompany : bench::BenchCompany {
    WarehouseCompany() : BenchCompany(QStringLiteral("仓库公司"), core::CommercialKind, QDate(2026, 12, 14)) {
        auto& s = core::session();
        auto& db = *s.Db;
        db.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 19999) "
            "INSERT INTO 产品明细 (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价,总价) "
            "SELECT '五金',' ',' ',' ',' ','产品' || i,'规格','个',0,1.5,0 FROM n"));
        const QString lines = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
            "INSERT INTO %2 (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,仓库名称,数量) "
            "SELECT '五金',' ',' ',' ',' ','产品' || (i % 20000),'规格','个','仓库' || (i % 30), 1 + i % 7 FROM n");
        db.exec(lines.arg(599999).arg(QStringLiteral("进货数据")));
        db.exec(lines.arg(299999).arg(QStringLiteral("发出存货")));
        db.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 99999) "
            "INSERT INTO 商品调拔 (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,发货仓库,"
            "收货仓库,数量,发送否) SELECT '五金',' ',' ',' ',' ','产品' || (i % 20000),'规格','个','仓库' || (i % 30),"
            "'仓库' || ((i+1) % 30), 1, '0' FROM n"));
    }
};

WarehouseCompany& company() {
    static std::unique_ptr<WarehouseCompany> c;
    if (!c) c = std::make_unique<WarehouseCompany>();
    return *c;
}

void BM_WarehouseStockListOfOneWarehouse(benchmark::State& state) {
    company();
    for (auto _ : state)
        benchmark::DoNotOptimize(stock::BuildWarehouseStockList(*core::session().Db, QStringLiteral("仓库7"), false));
}
BENCHMARK(BM_WarehouseStockListOfOneWarehouse)->Unit(benchmark::kMillisecond);

// The floor: the four grouped passes of the formula read out, one per document table and direction.
void BM_BareGroupedPassesOfOneWarehouse(benchmark::State& state) {
    company();
    auto& db = *core::session().Db;
    const QString keys = QStringLiteral("一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位");
    for (auto _ : state) {
        for (const char* pass : {"进货数据 WHERE 仓库名称", "发出存货 WHERE 仓库名称", "商品调拔 WHERE 发货仓库",
                                 "商品调拔 WHERE 收货仓库"})
            benchmark::DoNotOptimize(db.rows(QStringLiteral("SELECT %1, SUM(数量) FROM %2=? GROUP BY %1")
                                                 .arg(keys, QString::fromUtf8(pass)),
                                             {QStringLiteral("仓库7")}));
    }
}
BENCHMARK(BM_BareGroupedPassesOfOneWarehouse)->Unit(benchmark::kMillisecond);

} // namespace
