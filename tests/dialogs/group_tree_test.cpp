/*
 * Checks GroupTree, which turns up to five category columns of a table into nested nodes, and
 * FillGroupTree, which puts those nodes into a QTreeWidget. Rows are added through addCategory,
 * and outline reads the filled widget back as indented lines, so one expectation can compare a
 * whole tree. The cases cover blank or NULL levels, missing tables and fields, fewer than five
 * columns, and values holding quotes.
 */
#include "dialogs/group_tree.h"
#include "core/schema_names.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_rows.h"

#include <QTreeWidget>

using namespace core;
using namespace dialogs;

namespace {

// The five level columns in order; tests pass all of them, a shorter list or a list with a field
// the table lacks.
const QStringList Levels = {columns::CategoryLevel1, columns::CategoryLevel2, columns::CategoryLevel3,
                            columns::CategoryLevel4, columns::CategoryLevel5};

class GroupTreeTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲公司"), CommercialKind);
        db = session().Db.get();
    }
    // One category node per row, its lower levels " ".
    void addCategory(const QStringList& path) {
        testing_support::Cells row;
        // A path longer than five is cut at five, one cell per level given.
        for (int i = 0; i < path.size() && i < 5; ++i)
            row.push_back({Levels[i], path[i]});
        testing_support::insertFilledRow(*db, core::tables::Categories, row);
    }
    // The tree as indented lines, two spaces a level.
    static QStringList outline(QTreeWidget& tree) {
        QStringList out;
        // std::function lets the lambda call itself for each child; depth 0 is a top-level item.
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            out << QString(depth * 2, u' ') + item->text(0);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            walk(tree.topLevelItem(i), 0);
        return out;
    }
    db::Database* db = nullptr;
};

} // namespace

TEST_F(GroupTreeTest, AFiveLevelCategorySetRendersUnderTheRightParentsWithoutBlankNodes) {
    addCategory({QStringLiteral("电器")});
    addCategory({QStringLiteral("电器"), QStringLiteral("电视")});
    addCategory({QStringLiteral("电器"), QStringLiteral("电视"), QStringLiteral("液晶")});
    addCategory(
        {QStringLiteral("电器"), QStringLiteral("电视"), QStringLiteral("液晶"), QStringLiteral("大屏")});
    addCategory({QStringLiteral("电器"), QStringLiteral("电视"), QStringLiteral("液晶"),
                 QStringLiteral("大屏"), QStringLiteral("75寸")});
    addCategory({QStringLiteral("电器"), QStringLiteral("电视"), QStringLiteral("液晶"),
                 QStringLiteral("大屏"), QStringLiteral("65寸")});
    addCategory({QStringLiteral("电器"), QStringLiteral("冰箱")});
    addCategory({QStringLiteral("家具")});
    addCategory({QStringLiteral("家具"), QStringLiteral("电视")});
    addCategory({QStringLiteral("五金")});
    // The rows from here on have a first level that is blank, empty or NULL, or an empty second
    // level under 五金; none of them may add a node.
    addCategory({QStringLiteral(" "), QStringLiteral("无主的二级")});
    addCategory({QString(), QStringLiteral("空的一级")});
    // Inserted directly so that 一级类型 stays NULL instead of being filled.
    db->exec(QStringLiteral("INSERT INTO 产品分类 (二级类型) VALUES ('没有一级')"));
    addCategory({QStringLiteral("五金"), QString(), QStringLiteral("跳过空的二级")});

    QTreeWidget tree;
    // Two solid colours give two icons whose cache keys tell top-level items from lower ones.
    QPixmap red(8, 8), blue(8, 8);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    const QIcon first(red), lower(blue);
    FillGroupTree(*db, QStringLiteral("产品分类"), Levels, &tree, first, lower);
    // Siblings come sorted (冰箱 before 电视, 65寸 before 75寸), 电视 appears as a separate node under
    // both 家具 and 电器, and 五金 has no child because its empty second level ends that branch.
    EXPECT_EQ(outline(tree), (QStringList{
                                 QStringLiteral("五金"),
                                 QStringLiteral("家具"),
                                 QStringLiteral("  电视"),
                                 QStringLiteral("电器"),
                                 QStringLiteral("  冰箱"),
                                 QStringLiteral("  电视"),
                                 QStringLiteral("    液晶"),
                                 QStringLiteral("      大屏"),
                                 QStringLiteral("        65寸"),
                                 QStringLiteral("        75寸"),
                             }));
    QTreeWidgetItemIterator it(&tree);
    // Every node starts collapsed, and only top-level nodes carry the first icon.
    for (; *it; ++it) {
        EXPECT_FALSE((*it)->isExpanded()) << (*it)->text(0).toStdString();
        EXPECT_EQ((*it)->icon(0).cacheKey(), ((*it)->parent() ? lower : first).cacheKey())
            << (*it)->text(0).toStdString();
    }
    ASSERT_TRUE(tree.currentItem());
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("大屏")) << "the last node added on levels 2 to 4";
}

TEST_F(GroupTreeTest, EmptyMissingOrShortGroupings) {
    QTreeWidget tree;
    // An empty table and a missing table both leave the widget empty without throwing.
    FillGroupTree(*db, QStringLiteral("产品分类"), Levels, &tree);
    EXPECT_EQ(tree.topLevelItemCount(), 0) << "an empty table";

    FillGroupTree(*db, QStringLiteral("没有的表"), Levels, &tree);
    EXPECT_EQ(tree.topLevelItemCount(), 0) << "a missing table";

    addCategory({QStringLiteral("电器"), QStringLiteral("电视")});
    // The unknown second field stops the walk after level one, so 电器 gets no children even though
    // 三级类型 exists.
    const auto upToSecond =
        GroupTree(*db, QStringLiteral("产品分类"),
                  {QStringLiteral("一级类型"), QStringLiteral("没有的字段"), QStringLiteral("三级类型")});
    ASSERT_EQ(upToSecond.size(), 1u) << "a missing field ends the tree where it got to";
    EXPECT_TRUE(upToSecond.front().children.empty());

    // With only the second-level column given, its value becomes a top-level node.
    const auto secondLevelOnly = GroupTree(*db, QStringLiteral("产品分类"), {QStringLiteral("二级类型")});
    ASSERT_EQ(secondLevelOnly.size(), 1u) << "fewer than five fields";
    EXPECT_EQ(secondLevelOnly.front().text, QStringLiteral("电视"));
}

TEST_F(GroupTreeTest, ValuesAreMatchedAsBoundTextsNotAsStatementText) {
    // The apostrophe and double quotes would end a string literal spliced into a statement;
    // finding the child under this parent shows the value is matched as a bound parameter.
    const QString quoted = QStringLiteral("O'Brien \"特\" 类");
    addCategory({quoted, QStringLiteral("下一级")});
    const auto tree = GroupTree(*db, QStringLiteral("产品分类"), Levels);
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree.front().text, quoted);
    ASSERT_EQ(tree.front().children.size(), 1u);
    EXPECT_EQ(tree.front().children.front().text, QStringLiteral("下一级"));
}
