// The shop's category dialog: the head-office dialog as the condition query's category picker, with its
// adds for an operator of level "1".
#include "catalogue/category_tree_dialog.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/window_openers.h"
#include "platform/ui/keyed_toolbar.h"
#include "store/store_shell.h"
#include "store/store_windows.h"
#include "tests/store/store_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

using catalogue::CategoryTreeDialog;

namespace {

// Each test loads the shop with a blank hand-over and registers the store's windows, so
// core::pickCategory opens the category dialog as Form30; the hand-over is blanked again at
// teardown.
class StoreCategoryTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        core::handOver() = core::HandOver{};
        ASSERT_TRUE(loadShop());
        store::registerStoreWindows();
    }
    void TearDown() override {
        core::handOver() = core::HandOver{};
        StoreTest::TearDown();
    }
    db::Database& db() { return *core::session().Db; }
    // Writes one category row with five level columns; missing levels are a single space, so {"A"}
    // stores A, " ", " ", " ", " ".
    void addCategory(const QStringList& levels) {
        testing_support::Cells cells;
        for (int i = 0; i < 5; ++i)
            cells.push_back(
                {core::ProductKey::columns()[i], i < levels.size() ? levels[i] : QStringLiteral(" ")});
        testing_support::insertFilledRow(db(), core::tables::Categories, cells);
    }
    // Each category row as its five levels joined by '|', in insertion order, for example "A|N1| |
    // | ".
    QStringList rows() {
        QStringList out;
        for (const auto& r :
             db().rows(QStringLiteral("SELECT 一级类型||'|'||二级类型||'|'||三级类型||'|'||四级类型||'|'||"
                                      "五级类型 FROM 产品分类 ORDER BY rowid")))
            out << r.value(0).toString();
        return out;
    }
    // Walks the tree from the top level down, matching each path step exactly against column 0's
    // text. It returns null at the first step that has no matching child.
    static QTreeWidgetItem* node(CategoryTreeDialog& d, const QStringList& path) {
        QTreeWidgetItem* n = nullptr;
        for (const QString& t : path) {
            QTreeWidgetItem* next = nullptr;
            const int count = n ? n->childCount() : d.TreeView1->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* c = n ? n->child(i) : d.TreeView1->topLevelItem(i);
                if (c->text(0) == t) next = c;
            }
            if (!next) return nullptr;
            n = next;
        }
        return n;
    }
    // Selects the node and calls the click handler directly, as a user's click on the tree would;
    // the ASSERT ends only this helper, not the whole test.
    static void click(CategoryTreeDialog& d, const QStringList& path) {
        QTreeWidgetItem* n = node(d, path);
        ASSERT_TRUE(n) << path.join('/').toStdString();
        d.TreeView1->setCurrentItem(n);
        d.TreeView1_Click();
    }
    // Opens the picker as the condition query does and runs `inside` in it.
    std::optional<core::PickedCategory> pick(std::function<void(CategoryTreeDialog&)> inside) {
        modals.off(QStringLiteral("Form30")).on(QStringLiteral("Form30"), [&](QDialog& d) {
            inside(static_cast<CategoryTreeDialog&>(d));
        });
        return core::pickCategory(nullptr);
    }
};

} // namespace

// With no categories, the tree has one root, "未分类的产品". Clicking it renames Add_Tj and disables
// Add_Sj, and "确定" picks it as a one-level condition, after which the pick mode is off.
TEST_F(StoreCategoryTest, BeforeTheFirstReceiptOnlyTheUnclassifiedRootIsOffered) {
    const auto picked = pick([&](CategoryTreeDialog& d) {
        ASSERT_EQ(d.TreeView1->topLevelItemCount(), 1);
        EXPECT_EQ(d.TreeView1->currentItem()->text(0), QStringLiteral("未分类的产品"));
        EXPECT_EQ(d.Add_Tj->text(), QStringLiteral("增加同级分类"));
        d.TreeView1_Click();
        EXPECT_EQ(d.Add_Tj->text(), QStringLiteral("增加分类"));
        EXPECT_FALSE(d.Add_Sj->isEnabled());
        d.Command1->click();
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->condition.sql, QStringLiteral("一级类型=?"));
    EXPECT_EQ(picked->condition.params, QVariantList{QStringLiteral("未分类的产品")});
    EXPECT_EQ(picked->text, QStringLiteral("未分类的产品"));
    EXPECT_FALSE(core::handOver().CategoryPickMode);
}

TEST_F(StoreCategoryTest, APickedNodeIsItsPathAsBoundTestsFromTheTop) {
    // Two rows differ only by the spaces around the first level. The condition's parameters keep
    // those spaces, so counting with it finds just the spaced row, while the picked text is
    // trimmed.
    addCategory({" 五金 ", "螺丝", "O'Neil"});
    addCategory({"五金", "螺丝", "O'Neil", "四", "五"});
    const auto picked = pick([&](CategoryTreeDialog& d) {
        testing_support::screenshot(&d, QStringLiteral("store_Form30"));
        click(d, {" 五金 ", "螺丝", "O'Neil"});
        d.Command1->click();
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->condition.sql, QStringLiteral("一级类型=? AND 二级类型=? AND 三级类型=?"));
    // The values as stored, so that the condition finds the category's rows; the text trimmed.
    EXPECT_EQ(picked->condition.params, (QVariantList{" 五金 ", "螺丝", "O'Neil"}));
    EXPECT_EQ(picked->text, QStringLiteral("O'Neil"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM 产品分类 WHERE ") + picked->condition.sql,
                          picked->condition.params)
                  .toInt(),
              1);

    // Leaving without "确定" picks nothing and ends the pick mode.
    EXPECT_FALSE(pick([](CategoryTreeDialog& d) { d.Toolbar1->press(QStringLiteral("App_quit")); }));
    EXPECT_FALSE(core::handOver().CategoryPickMode);
}

TEST_F(StoreCategoryTest, AddsWriteTheRowOfTheirPlaceAndShowItsNodeAtOnce) {
    addCategory({"A"});
    addCategory({"A", "B"});
    addCategory({"A", "B", "C", "D", "E"});
    // A child add writes the selected path plus the answer; a sibling add writes the parent's path
    // plus the answer. " C2 " is stored trimmed, and a sibling of a fifth-level node fills the
    // fifth level, as "A|B|C|D|F4".
    const struct {
        QStringList selected;
        bool child;
        QString answer;
        QString row;
    } cases[] = {
        {{"A"}, true, "N1", "A|N1| | | "},
        {{"A", "B"}, false, " C2 ", "A|C2| | | "},
        {{"A"}, false, "D3", "D3| | | | "},
        {{"A", "B", "C", "D", "E"}, false, "F4", "A|B|C|D|F4"},
        {{"A", "B", "C", "D"}, true, "G5", "A|B|C|D|G5"},
    };
    pick([&](CategoryTreeDialog& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.answer.toStdString());
            click(d, c.selected);
            QTreeWidgetItem* selected = d.TreeView1->currentItem();
            // Queues the answer for the dialog's input question, which the add below asks.
            prompts.type(c.answer);
            (c.child ? d.Add_Sj : d.Add_Tj)->trigger();
            EXPECT_EQ(rows().last(), c.row);
            // A sibling's parent is the selected path without its last step.
            const QStringList parent = c.child ? c.selected : c.selected.mid(0, c.selected.size() - 1);
            EXPECT_TRUE(node(d, QStringList(parent) << c.answer.trimmed()));
            EXPECT_EQ(d.TreeView1->currentItem(), selected) << "the selection stays";
        }
        EXPECT_TRUE(prompts.texts().size() == 5);
        d.Toolbar1->press(QStringLiteral("App_quit"));
    });
}

// A child under a fifth-level node is refused before any question. A cancelled question gives an
// example naming the selected node. Level "2" is refused permission, while " 1 " counts as level 1
// once trimmed and is asked for a name. No row is written in any case.
TEST_F(StoreCategoryTest, AddsAreRefusedBelowTheFifthLevelWithoutANameAndBelowLevelOne) {
    addCategory({"A", "B", "C", "D", "E"});
    const QStringList before = rows();
    pick([&](CategoryTreeDialog& d) {
        // Below the fifth level: refused before any question.
        click(d, {"A", "B", "C", "D", "E"});
        d.Add_Sj->trigger();
        EXPECT_EQ(prompts.texts(), QStringList{"本级分类为第五级分类（末级）,不能再增加下级分类！"});
        // No name: an example naming the selected node.
        prompts.clear();
        click(d, {"A"});
        prompts.cancel();
        d.Add_Tj->trigger();
        EXPECT_EQ(prompts.last(), QStringLiteral("请正确输入分类类型!如：“A”"));
        // An operator who may only browse.
        for (const char* level : {"2", " 1 "}) {
            prompts.clear();
            core::session().OperatorLevel = QString::fromUtf8(level);
            // For the level-1 case the question is cancelled, so only the question itself is
            // recorded and nothing is added.
            if (QString::fromUtf8(level).trimmed() == "1") prompts.cancel();
            d.Add_Sj->trigger();
            EXPECT_EQ(prompts.texts().first(), QString::fromUtf8(level) == QStringLiteral("2")
                                                   ? QStringLiteral("你的权限不能操作此项功能!")
                                                   : QStringLiteral("请输入分类类型!"))
                << level;
        }
        d.Toolbar1->press(QStringLiteral("App_quit"));
    });
    EXPECT_EQ(rows(), before);
}
