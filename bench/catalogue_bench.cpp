// The catalogue over 20,000 products in a five-level tree of 2,025 categories: opening the window (tree and
// list) and a click on a category, each beside the bare statements they run.
#include "bench/bench_company.h"
#include "catalogue/category_path.h"
#include "catalogue/product_catalogue.h"
#include "core/hand_over.h"
#include "core/product_key.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "dialogs/group_tree.h"
#include "platform/ui/data_grid.h"

#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

namespace tables = core::tables;

// Levels: 5 top categories, 4 below each on levels 2 to 4, 5 below each on level 5 (1,600 leaves), one
// row of 产品分类 per category; the products spread over the leaves, 12 or 13 each.
struct CatalogueCompany : bench::BenchCompany {
    CatalogueCompany()
        : BenchCompany(QStringLiteral("目录公司"), core::CommercialKind, QDate(2020, 6, 15), {},
                       Windows::Yes) {
        auto& s = core::session();
        auto& db = *s.Db;
        // Category k of level n: "Ln-k"; its parent is k / fan-out of the level.
        db.exec(
            QStringLiteral(
                "WITH RECURSIVE c(lv, k, a, b, cc, d, e) AS ("
                " SELECT 1, i, 'L1-' || i, ' ', ' ', ' ', ' ' FROM (SELECT 0 i UNION SELECT 1 UNION SELECT 2 "
                "UNION "
                "SELECT 3 UNION SELECT 4)"
                " UNION ALL SELECT lv + 1, k * (CASE WHEN lv = 4 THEN 5 ELSE 4 END) + j.j,"
                "  a,"
                "  CASE WHEN lv = 1 THEN 'L2-' || (k * 4 + j.j) ELSE b END,"
                "  CASE WHEN lv = 2 THEN 'L3-' || (k * 4 + j.j) ELSE cc END,"
                "  CASE WHEN lv = 3 THEN 'L4-' || (k * 4 + j.j) ELSE d END,"
                "  CASE WHEN lv = 4 THEN 'L5-' || (k * 5 + j.j) ELSE e END"
                " FROM c, (SELECT 0 j UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4) j"
                " WHERE lv < 5 AND j.j < (CASE WHEN lv = 4 THEN 5 ELSE 4 END))"
                " INSERT INTO ") +
            tables::Categories + QStringLiteral(" SELECT a, b, cc, d, e FROM c"));
        db.exec(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 19999), "
                "leaf(r, a, b, c, d, e) AS (SELECT CAST(substr(五级类型, 4) AS INTEGER), 一级类型, 二级类型, "
                "三级类型, 四级类型, 五级类型 FROM ") +
            tables::Categories +
            QStringLiteral(" WHERE 五级类型 <> ' ') "
                           "INSERT INTO ") +
            tables::Products +
            QStringLiteral(" SELECT a, b, c, d, e, '产品' || i, '规格' || (i % 7), '个', i % 50, 1.5, "
                           "(i % 50) * 1.5, 0, ' ' FROM n JOIN leaf ON leaf.r = n.i % 1600"));
    }
};

CatalogueCompany& company() {
    static std::unique_ptr<CatalogueCompany> c;
    if (!c) c = std::make_unique<CatalogueCompany>();
    return *c;
}

void BM_OpenCatalogue(benchmark::State& state) {
    company();
    for (auto _ : state) {
        core::handOver().OpenedFromMenu = true;
        catalogue::ProductCatalogue w;
        benchmark::DoNotOptimize(w.DBGrid1);
    }
}
BENCHMARK(BM_OpenCatalogue)->Unit(benchmark::kMillisecond);

// The floor of the opening: the category table read once and the first top category's products read.
void BM_OpenCatalogueBareQueries(benchmark::State& state) {
    company();
    auto& db = *core::session().Db;
    for (auto _ : state) {
        auto tree = db.rows(QStringLiteral("SELECT 一级类型, 二级类型, 三级类型, 四级类型, 五级类型 FROM ") +
                            tables::Categories +
                            QStringLiteral(" ORDER BY 一级类型, 二级类型, 三级类型, 四级类型, 五级类型"));
        auto list = db.rows(QStringLiteral("SELECT rowid, * FROM ") + tables::Products +
                                QStringLiteral(" WHERE 一级类型=? ORDER BY rowid"),
                            {QStringLiteral("L1-0")});
        benchmark::DoNotOptimize(tree.size() + list.size());
    }
}
BENCHMARK(BM_OpenCatalogueBareQueries)->Unit(benchmark::kMillisecond);

// A click on a level-3 category (about 250 products), a level-5 category (12) and a top category (4,000).
const QStringList Nodes[] = {
    {"L1-1", "L2-5", "L3-21"}, {"L1-1", "L2-5", "L3-21", "L4-85", "L5-427"}, {"L1-3"}};

void BM_CategoryClick(benchmark::State& state) {
    company();
    core::handOver().OpenedFromMenu = true;
    catalogue::ProductCatalogue w;
    const QStringList& path = Nodes[state.range(0)];
    QTreeWidgetItem* n = nullptr;
    for (const QString& t : path) {
        const int count = n ? n->childCount() : w.TreeView1->topLevelItemCount();
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < count && !found; ++i) {
            QTreeWidgetItem* c = n ? n->child(i) : w.TreeView1->topLevelItem(i);
            if (c->text(0) == t) found = c;
        }
        n = found;
    }
    if (!n) {
        state.SkipWithError("node not found");
        return;
    }
    w.TreeView1->setCurrentItem(n);
    for (auto _ : state)
        w.ShowCategoryProducts();
    state.counters["rows"] = w.DBGrid1->rowCount();
}
BENCHMARK(BM_CategoryClick)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The floor of a click: the list's own statement; with the second argument 1 the same statement made to
// scan the table instead of using the index on the levels.
void BM_CategoryClickBareQuery(benchmark::State& state) {
    company();
    auto& db = *core::session().Db;
    const catalogue::CategoryCondition where =
        catalogue::CategoryWhereFor(catalogue::CataloguePathFor(Nodes[state.range(0)]));
    const QString from =
        state.range(1) ? QStringLiteral(" FROM ") + tables::Products + QStringLiteral(" NOT INDEXED WHERE ")
                       : QStringLiteral(" FROM ") + tables::Products + QStringLiteral(" WHERE ");
    for (auto _ : state) {
        auto rows = db.rows(QStringLiteral("SELECT rowid, *") + from + where.tests() +
                                QStringLiteral(" ORDER BY rowid"),
                            where.values);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_CategoryClickBareQuery)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// The tree alone, as the opening builds it.
void BM_FillCategoryTree(benchmark::State& state) {
    company();
    auto& db = *core::session().Db;
    for (auto _ : state) {
        QTreeWidget tree;
        dialogs::FillGroupTree(db, tables::Categories, core::ProductKey::columns().mid(0, 5), &tree);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_FillCategoryTree)->Unit(benchmark::kMillisecond);

} // namespace
