/*
 * Tests how a category node becomes a ten-slot catalogue path, the condition derived from that
 * path, the product list and statement it opens, and its caption. SetUp places products at levels
 * one, two, three and five under O'Neil, plus near misses and one product under UnclassifiedRoot.
 * Every case checks that exactly the subtree is selected and that apostrophes and double quotes
 * survive quoting. The last tests cover sorting the list and reading it through the level index.
 */
#include "catalogue/category_path.h"
#include "tests/masterdata/master_data_fixture.h"

using namespace catalogue;

namespace {

// Blank used for unused path slots and for the products' specification.
const QString B = QStringLiteral(" ");

struct PathCase {
    const char* label;
    QStringList node;      // the node's texts from the top level down
    QStringList firstFive; // slots 1 to 5
    QString literal;       // the change-log form of the condition
    QStringList products;  // the names the list selects
    // Empty when no node is selected.
    std::optional<QString> caption;
};

// The condition as the change log writes it: " WHERE 一级类型='A''s' AND 二级类型='B' ".
QString keysText(const CategoryCondition& where) {
    // An empty condition gives an empty string, which matches the "no node" case.
    if (where.isEmpty()) return {};
    const QString head = QStringLiteral("UPDATE t SET c=''");
    // The rendered statement starts with the fixed head for table t and column c, so cutting its
    // length leaves only the WHERE text.
    return exchange::ChangeStatement{QStringLiteral("t"), {{QStringLiteral("c"), {}}}, where.keyList(), true}
        .render()
        .mid(head.size());
}

class CategoryPathTest : public masterdata_tests::MasterDataTest {
  protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        const QString oneil = QStringLiteral("O'Neil");
        addProduct({oneil, QStringLiteral("型号 5'6\""), QStringLiteral("C"), QStringLiteral("D"),
                    QStringLiteral("E")},
                   QStringLiteral("p5"), B, QStringLiteral("个"));
        addProduct({oneil, QStringLiteral("型号 5'6\""), QStringLiteral("C")}, QStringLiteral("p3"), B,
                   QStringLiteral("个"));
        addProduct({oneil, QStringLiteral("型号 5'6\"")}, QStringLiteral("p2"), B, QStringLiteral("个"));
        // near2 differs from p2's second level only by the missing double quote, so a condition
        // that lost the quote would wrongly select it.
        addProduct({oneil, QStringLiteral("型号 5'6")}, QStringLiteral("near2"), B, QStringLiteral("个"));
        addProduct({oneil}, QStringLiteral("p1"), B, QStringLiteral("个"));
        // ONeil is a separate root that an unescaped or stripped apostrophe would match.
        addProduct({QStringLiteral("ONeil")}, QStringLiteral("other"), B, QStringLiteral("个"));
        addProduct({UnclassifiedRoot}, QStringLiteral("loose"), B, QStringLiteral("个"));
    }
    QStringList namesOf(const CategoryCondition& where) {
        db::Recordset rs = OpenProductList(db(), where);
        QStringList names;
        for (int r = 0; r < rs.recordCount(); ++r)
            names << rs.valueAt(r, rs.fieldIndex(QStringLiteral("产品名称"))).toString();
        return names;
    }
};

TEST_F(CategoryPathTest, PathConditionAndCaptionOfEachLevelSelectExactlyTheSubtree) {
    const QString o = QStringLiteral("O'Neil"), m = QStringLiteral("型号 5'6\"");
    // The node is right-aligned in the first five slots with empty texts in front; a five-level
    // node fills all five.
    const PathCase cases[] = {
        {"level 1",
         {o},
         {"", "", "", "", o},
         QStringLiteral(" WHERE 一级类型='O''Neil' "),
         {"p5", "p3", "p2", "near2", "p1"},
         QStringLiteral("存货：O'Neil 明细如下")},
        {"level 2",
         {o, m},
         {"", "", "", o, m},
         QStringLiteral(" WHERE 一级类型='O''Neil' AND 二级类型='型号 5''6\"' "),
         {"p5", "p3", "p2"},
         QStringLiteral("存货：O'Neil—型号 5'6\" 明细如下")},
        {"level 3",
         {o, m, "C"},
         {"", "", o, m, "C"},
         QStringLiteral(" WHERE 一级类型='O''Neil' AND 二级类型='型号 5''6\"' AND 三级类型='C' "),
         {"p5", "p3"},
         QStringLiteral("存货：O'Neil—型号 5'6\"—C 明细如下")},
        {"level 5",
         {o, m, "C", "D", "E"},
         {o, m, "C", "D", "E"},
         QStringLiteral(
             " WHERE 一级类型='O''Neil' AND 二级类型='型号 5''6\"' AND 三级类型='C' AND 四级类型='D' "
             "AND 五级类型='E' "),
         {"p5"},
         QStringLiteral("存货：O'Neil—型号 5'6\"—C—D—E 明细如下")},
        {"root",
         {UnclassifiedRoot},
         {"", "", "", "", UnclassifiedRoot},
         QStringLiteral(" WHERE 一级类型='未分类的产品' "),
         {"loose"},
         QStringLiteral("存货：未分类的产品 明细如下")},
        {"no node",
         {},
         {"", "", "", "", ""},
         QString(),
         {"p5", "p3", "p2", "near2", "p1", "other", "loose"},
         std::nullopt},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QStringList path = CataloguePathFor(c.node);
        // Every path has ten slots, and the last five are always blanks.
        ASSERT_EQ(path.size(), 10);
        EXPECT_EQ(path.mid(0, 5), c.firstFive);
        EXPECT_EQ(path.mid(5), QStringList(5, B));
        const CategoryCondition where = CategoryWhereFor(path);
        EXPECT_EQ(keysText(where), c.literal);
        // One bound value for each level of the node, and none for no node.
        EXPECT_EQ(where.values.size(), c.node.size());
        EXPECT_EQ(namesOf(where), c.products);
        EXPECT_EQ(ProductListCaption(path), c.caption);
        // The same rows through the statement a print or an export runs.
        const db::BoundSql s = ProductListStatement(db(), where);
        // The print or export statement must select the same number of rows as the opened list.
        EXPECT_EQ(static_cast<int>(db().rows(s.sql, s.params).size()), c.products.size());
    }
}

TEST_F(CategoryPathTest, ALongPathCaptionIsCutToTwentySixCharactersAndTwoDots) {
    const QStringList node{QStringLiteral("一二三四五六七八九十"), QStringLiteral("甲乙丙丁戊己庚辛壬癸"),
                           QStringLiteral("子丑寅卯辰巳午未申酉")};
    // 33 characters with the separators: the first 26, then "..." less its last dot.
    EXPECT_EQ(ProductListCaption(CataloguePathFor(node)),
              QStringLiteral("存货：一二三四五六七八九十—甲乙丙丁戊己庚辛壬癸—子丑寅卯.. 明细如下"));
}

TEST_F(CategoryPathTest, SortedListKeepsTheCategoryCondition) {
    const CategoryCondition where = CategoryWhereFor(CataloguePathFor({QStringLiteral("O'Neil")}));
    // With false, the names come back in descending order, which puts near2 after p1.
    db::Recordset rs = OpenProductList(db(), where, QStringLiteral("产品名称"), false);
    QStringList names;
    for (int r = 0; r < rs.recordCount(); ++r)
        names << rs.valueAt(r, 5).toString();
    EXPECT_EQ(names, (QStringList{"p5", "p3", "p2", "p1", "near2"}));
    // A sort column that does not exist raises DbError.
    EXPECT_THROW(OpenProductList(db(), where, QStringLiteral("no such column")), db::DbError);
}

} // namespace

namespace {

// The list of a category is read through the index on the levels, not by a scan of 产品明细.
TEST_F(CategoryPathTest, ACategoryListIsReadThroughTheLevelIndex) {
    // One-level, three-level and five-level conditions are each checked.
    for (const QStringList& node : {QStringList{"O'Neil"}, QStringList{"O'Neil", "型号 5'6\"", "C"},
                                    QStringList{"O'Neil", "型号 5'6\"", "C", "D", "E"}}) {
        const CategoryCondition where = CategoryWhereFor(CataloguePathFor(node));
        const db::Recordset rs = OpenProductList(db(), where);
        QStringList plan;
        // The plan is taken for the recordset's own SQL and bound values; column 3 of an SQLite
        // plan row is the detail text.
        for (const auto& row : db().rows(QStringLiteral("EXPLAIN QUERY PLAN ") + rs.sql(), rs.params()))
            plan << row.value(3).toString();
        EXPECT_TRUE(plan.join(u' ').contains(QStringLiteral("USING INDEX"))) << plan.join(u' ').toStdString();
    }
}

} // namespace
