// The working copy a reader checks and works on is made from this program's own layout: the received file's
// values of the layout's columns arrive as they were, in table order, and nothing else of the file does.
#include "platform/os/settings_file.h"
#include "tests/exchange/shop_file_fixture.h"
#include "tests/support/schema_printer.h"

namespace {

using namespace shop_file_tests;

std::vector<db::Row> layoutRows(db::Database& d, const company::PackageTable& t) {
    QStringList names;
    for (const db::ColumnDef& c : t.columns)
        names << db::Database::quote(c.name);
    return d.rows(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(u','), d.checkedTable(t.name)));
}

// A column and a plain index the file holds beyond the layout, which a reader takes, never reach the copy:
// it holds the layout's tables and columns alone, and the file's values of them.
TEST_F(ShopImportTest, TheWorkingCopyHoldsTheLayoutsTablesWithTheFilesValuesAndNothingElse) {
    writeSalesFile({{"XS00000001", "螺丝", 0.7}, {"XS00000001", "螺母", 2.35}, {"XS00000002", "螺丝", -0.1}},
                   "00000007");
    const company::PackageLayout& layout = company::storeSalesPackage();
    std::vector<std::vector<db::Row>> sent;
    {
        auto f = db::Database::open(file.path, os::databasePassword());
        f->exec("ALTER TABLE 发出存货 ADD COLUMN 另加 TEXT");
        f->exec("UPDATE 发出存货 SET 另加='x', 数量=0.1 WHERE rowid=2");
        f->exec("CREATE INDEX 按产品 ON 发出存货 (产品名称)");
        for (const company::PackageTable& t : layout.tables)
            sent.push_back(layoutRows(*f, t));
    }
    auto p = open();
    ASSERT_TRUE(p);
    db::Database& copy = p->database();
    EXPECT_EQ(copy.schemaObjects(), (std::vector<db::SchemaObject>{{"table", "销售出货", "销售出货"},
                                                                   {"table", "发出存货", "发出存货"},
                                                                   {"table", "使用单位", "使用单位"}}));
    for (size_t i = 0; i < layout.tables.size(); ++i) {
        const company::PackageTable& t = layout.tables[i];
        SCOPED_TRACE(t.name.toStdString());
        QStringList names;
        for (const db::ColumnDef& c : t.columns)
            names << c.name;
        EXPECT_EQ(copy.columnNames(t.name), names);
        EXPECT_EQ(p->rows(t.name), sent[i]);
    }
    EXPECT_EQ(p->rows("发出存货").at(1).at(layout.table("发出存货").column(columns::Quantity)), 0.1);
    EXPECT_EQ(p->sender(company::SenderLogNumber), "00000007");
}

} // namespace
