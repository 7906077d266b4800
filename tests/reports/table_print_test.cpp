// Table printing rules: offered fields, column widths, the page limits and the export statement.
#include "reports/table_print.h"
#include "tests/reports/reports_fixture.h"

namespace reports_tests {
namespace {

using reports::ColumnWidths;
using reports::ExportStatement;

class TablePrintTest : public ReportsTest {
  protected:
    // Creates 宽度 with text, double, telephone-named text, date and memo columns. An empty row
    // leaves the table empty.
    void makeTable(const QVariantList& row) {
        db().createTable(QStringLiteral("宽度"), {{QStringLiteral("一级类型"), db::FieldType::Text},
                                                  {QStringLiteral("产品名称"), db::FieldType::Text},
                                                  {QStringLiteral("单价"), db::FieldType::Double},
                                                  {QStringLiteral("电话"), db::FieldType::Text},
                                                  {QStringLiteral("手机号码"), db::FieldType::Text},
                                                  {QStringLiteral("登记日期"), db::FieldType::Date},
                                                  {QStringLiteral("备注"), db::FieldType::Memo}});
        if (!row.isEmpty()) db().exec(QStringLiteral("INSERT INTO 宽度 VALUES (?,?,?,?,?,?,?)"), row);
    }
};

// For 产品明细, exactly these eight fields are offered, in this order; 产品分类 offers none.
TEST_F(TablePrintTest, CategoryLevelsAreNeverOffered) {
    EXPECT_EQ(reports::PrintableFields(db(), QStringLiteral("产品明细")),
              (QStringList{QStringLiteral("产品名称"), QStringLiteral("规格型号"), QStringLiteral("单位"),
                           QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("总价"),
                           QStringLiteral("最低库存量"), QStringLiteral("备注")}));
    EXPECT_TRUE(reports::PrintableFields(db(), QStringLiteral("产品分类")).isEmpty());
}

TEST_F(TablePrintTest, WidthsFollowTheLongestValueTheNameAndTheType) {
    // The long 一级类型 value is not among the measured fields, so it must not widen any of them.
    makeTable({QStringLiteral("很长很长很长很长很长的类型"), QStringLiteral("六个字的名"), 1234.56,
               QStringLiteral("13912345678"), QVariant(), QDate(2026, 12, 14), QStringLiteral("备注")});
    // The second row fills only 产品名称, and its other columns stay null. "ABCDEF" (6 characters) is
    // longer than "六个字的名" (5), so it sets the longest value.
    db().exec(QStringLiteral("INSERT INTO 宽度 (产品名称) VALUES ('ABCDEF')"));
    struct Case {
        const char* field;
        double units;
    } cases[] = {
        {"产品名称", 10}, // longest 6 < 2.5 × 4
        {"单价", 9},      // "1234.56": 7, a number adds 2
        {"电话", 13},     // 11 characters, a telephone adds 2
        {"手机号码", 12}, // no value: 2.5 × 4, plus 2
        {"登记日期", 12}, // "2026-12-14": 10, a date adds 2
        {"备注", 5},
    };
    QStringList fields;
    for (const Case& c : cases)
        fields << QString::fromUtf8(c.field);
    const auto widths = ColumnWidths(db(), QStringLiteral("宽度"), fields);
    ASSERT_EQ(widths.size(), fields.size());
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(widths[i], cases[i].units) << fields[i].toStdString();
    // The three widths sum to 32 units, and the test fixes this at 3328 twips.
    EXPECT_EQ(reports::TotalTwips({10, 9, 13}), 3328);
}

TEST_F(TablePrintTest, AnEmptyTableGivesHeadingWidths) {
    makeTable({});
    EXPECT_EQ(ColumnWidths(db(), QStringLiteral("宽度"),
                           {QStringLiteral("产品名称"), QStringLiteral("单价"), QStringLiteral("备注")}),
              (std::vector<double>{10, 7, 5}));
}

// A field name carrying a quote and a second statement is rejected as not a column of 宽度, with
// NoSuchObject.
TEST_F(TablePrintTest, AFieldNotOfTheTableIsRefused) {
    makeTable({});
    try {
        ColumnWidths(db(), QStringLiteral("宽度"), {QStringLiteral("单价\") FROM 宽度; --")});
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.code(), db::NoSuchObject);
    }
    // A field missing from the table also makes the export statement throw.
    EXPECT_THROW(
        ExportStatement(db(), QStringLiteral("宽度"), {QStringLiteral("宽度"), {}}, {QStringLiteral("没有")}),
        db::DbError);
}

// The export replaces the print statement's select list with the backquoted fields. It keeps the
// source's FROM keyword, WHERE, ORDER BY and bound values. A bare table name becomes "Select …
// FROM `table`".
TEST_F(TablePrintTest, TheExportKeepsTheListsStatementAndItsValues) {
    struct Case {
        QString table;
        db::BoundSql print;
        QStringList fields;
        db::BoundSql expected;
    } cases[] = {
        {QStringLiteral("应收帐款"),
         {QStringLiteral("SELECT * FROM 应收帐款 WHERE 单位名称=? ORDER BY 发生日期"),
          {QStringLiteral("甲'方")}},
         {QStringLiteral("单位名称"), QStringLiteral("应收金额")},
         {QStringLiteral("Select `单位名称`,`应收金额` FROM 应收帐款 WHERE 单位名称=? ORDER BY 发生日期"),
          {QStringLiteral("甲'方")}}},
        {QStringLiteral("门店退回的商品数据"),
         {QStringLiteral("select* from 门店退回的商品数据"), {}},
         {QStringLiteral("产品名称")},
         {QStringLiteral("Select `产品名称` from 门店退回的商品数据"), {}}},
        {QStringLiteral("客户资料"),
         {QStringLiteral("客户资料"), {}},
         {QStringLiteral("单位名称")},
         {QStringLiteral("Select `单位名称` FROM `客户资料`"), {}}},
        {QStringLiteral("客户资料"),
         {QStringLiteral("SELECT* FROM `客户资料` WHERE `性质`=?"), {QStringLiteral("供货单位")}},
         {QStringLiteral("单位名称"), QStringLiteral("性质")},
         {QStringLiteral("Select `单位名称`,`性质` FROM `客户资料` WHERE `性质`=?"),
          {QStringLiteral("供货单位")}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportStatement(db(), c.table, c.print, c.fields), c.expected) << c.print.sql.toStdString();

    // Run, the statement gives the list's rows, a quote in a value included.
    addPartner(QStringLiteral("甲'方"), QStringLiteral(" "), QDate(2026, 1, 2), QStringLiteral("供货单位"));
    addPartner(QStringLiteral("乙方"), QStringLiteral(" "), QDate(2026, 1, 2), QStringLiteral("销货单位"));
    const db::BoundSql s = ExportStatement(db(), QStringLiteral("客户资料"), cases[3].print, cases[3].fields);
    const auto rows = db().rows(s.sql, s.params);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0).toString(), QStringLiteral("甲'方"));
}

} // namespace
} // namespace reports_tests
