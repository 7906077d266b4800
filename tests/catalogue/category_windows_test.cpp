/*
 * Drives the product catalogue window and the category tree dialog against a seeded category
 * table. The tests cover adding, deleting, renaming, finding and moving categories, the refusals a
 * browse-only operator gets, and the dialog used as a picker. Each step selects a node with node()
 * and select(). It queues the answers on `prompts` before calling the command, because the command
 * reads them as it asks. The test then checks the prompt texts, counts rows in 产品分类, 产品明细 or 进货数据,
 * and walks the rebuilt tree.
 */
#include "catalogue/catalogue_windows.h"
#include "catalogue/category_tree_dialog.h"
#include "catalogue/product_catalogue.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/catalogue/category_fixture.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QMenu>
#include <QTreeWidget>

using namespace catalogue;
using catalogue_tests::CategoryTest;

namespace {

class CategoryWindowTest : public CategoryTest {
  protected:
    void SetUp() override {
        CategoryTest::SetUp();
        // The paths are chosen for the refusals below. A—B has children, so deleting it is
        // refused. A—X holds the product P3, so deleting it is refused. E is a fifth-level node,
        // so no child can be added under it.
        addWarehouse(QStringLiteral("主仓"));
        addCategory({"A", "B"});
        addCategory({"A", "X"});
        addCategory({"A", "B", "C", "D", "E"});
        stocked({"A", "X"}, "P3", 2);
    }
    // The hand-over flag is set before the window is built, so it starts as if opened from the
    // menu. processEvents lets the events queued by show() run before the caller inspects the
    // window.
    std::unique_ptr<ProductCatalogue> open() {
        core::handOver().OpenedFromMenu = true;
        auto w = std::make_unique<ProductCatalogue>();
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Walks one level per text, matching column 0 exactly and starting at the top-level items; the
    // first match at each level is taken. For {"A","B"} it finds top-level A, then A's child B. It
    // returns nullptr as soon as a level has no match.
    static QTreeWidgetItem* node(QTreeWidget* tree, const QStringList& texts) {
        QTreeWidgetItem* n = nullptr;
        for (const QString& t : texts) {
            QTreeWidgetItem* found = nullptr;
            const int count = n ? n->childCount() : tree->topLevelItemCount();
            for (int i = 0; i < count && !found; ++i) {
                QTreeWidgetItem* c = n ? n->child(i) : tree->topLevelItem(i);
                if (c->text(0) == t) found = c;
            }
            if (!found) return nullptr;
            n = found;
        }
        return n;
    }
    // Stands in for a click: sets the current item, then calls the list refresh directly, without
    // mouse events.
    static void select(ProductCatalogue& w, const QStringList& texts) {
        w.TreeView1->setCurrentItem(node(w.TreeView1, texts));
        w.ShowCategoryProducts();
    }
    // Counts the 产品分类 rows matching a SQL condition written in the table's column names.
    int categories(const QString& condition) { return rowsWhere("产品分类", condition); }
};

// The catalogue's adds and deletes: what each case answers, shows and leaves in 产品分类.
TEST_F(CategoryWindowTest, CatalogueAddsAndDeletes) {
    // Each case names the node to select, the command to call through a member pointer, and the
    // answers to queue. It also gives the last prompt expected and a condition that must then
    // match exactly one row.
    struct Case {
        const char* what;
        QStringList node;
        void (ProductCatalogue::*command)();
        std::function<void(ui::ScriptedPrompts&)> answers;
        QString message; // empty: none
        QString rows;    // a condition that must then hold one row, or empty
    };
    // The cases run in order on one window, so their effects add up. The nodes added by "child",
    // "sibling" and "sibling of the root" are the ones the tree checks after the loop look for.
    // The catalogue keeps the typed " 新 " with its spaces.
    const std::vector<Case> cases{
        {"child",
         {"A", "B"},
         &ProductCatalogue::AddChildCategory,
         [](auto& p) { p.type(" 新 "); },
         "",
         "二级类型='B' AND 三级类型=' 新 ' AND 四级类型=' '"},
        {"child of level 5",
         {"A", "B", "C", "D", "E"},
         &ProductCatalogue::AddChildCategory,
         [](auto&) {},
         "本级分类为第五级分类（末级）,不能再增加下级分类！",
         ""},
        {"child blank", {"A"}, &ProductCatalogue::AddChildCategory, [](auto& p) { p.type("  "); }, "", ""},
        {"child reserved",
         {"A"},
         &ProductCatalogue::AddChildCategory,
         [](auto& p) { p.type("未分类的产品"); },
         "不能输入这个分类中称！",
         ""},
        {"child present",
         {"A"},
         &ProductCatalogue::AddChildCategory,
         [](auto& p) { p.type("X"); },
         "已有此分类！不能再添加！",
         ""},
        {"sibling",
         {"A", "X"},
         &ProductCatalogue::AddSiblingCategory,
         [](auto& p) { p.type("Y"); },
         "",
         "一级类型='A' AND 二级类型='Y' AND 三级类型=' '"},
        {"sibling of level 5",
         {"A", "B", "C", "D", "E"},
         &ProductCatalogue::AddSiblingCategory,
         [](auto& p) { p.type("F"); },
         "",
         "四级类型='D' AND 五级类型='F'"},
        {"sibling of the root",
         {"未分类的产品"},
         &ProductCatalogue::AddSiblingCategory,
         [](auto& p) { p.type("顶"); },
         "",
         "一级类型='顶' AND 二级类型=' '"},
        {"sibling reserved",
         {"A"},
         &ProductCatalogue::AddSiblingCategory,
         [](auto& p) { p.type("未分类的产品"); },
         "不能添加这个分类！",
         ""},
        {"sibling present",
         {"A", "B"},
         &ProductCatalogue::AddSiblingCategory,
         [](auto& p) { p.type("X"); },
         "已有此分类！不能再添加！",
         ""},
        {"delete with children",
         {"A", "B"},
         &ProductCatalogue::DeleteCategory,
         [](auto&) {},
         "“B”有下级分类！不能删除！",
         ""},
        {"delete with products",
         {"A", "X"},
         &ProductCatalogue::DeleteCategory,
         [](auto&) {},
         "在：“X”下有存货明细，不能删除！",
         ""},
        {"delete answered no",
         {"A", "B", "C", "D", "E"},
         &ProductCatalogue::DeleteCategory,
         [](auto& p) { p.no(); },
         "你确定删除吗？删除后将不能恢复！",
         "五级类型='E'"},
    };
    auto w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so last() and unused() describe only this case's prompts.
        prompts.clear();
        select(*w, c.node);
        c.answers(prompts);
        (w.get()->*c.command)();
        // A queued answer left unread means the command stopped before the question the case
        // expected.
        EXPECT_EQ(prompts.unused(), 0u);
        // With no message expected, no prompt text may contain the full-width "！". The last prompt
        // is printed so a failure shows which one appeared.
        if (c.message.isEmpty())
            EXPECT_TRUE(prompts.texts().filter(QStringLiteral("！")).isEmpty())
                << prompts.last().toStdString();
        else
            EXPECT_EQ(prompts.last(), c.message);
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(categories(c.rows), 1);
        }
    }
    // The adds put their nodes in the tree: the child last under its node, the sibling right after it.
    EXPECT_NE(node(w->TreeView1, {"A", "B", " 新 "}), nullptr);
    // Top-level A and the fixed root come first, so 顶, added as the root's sibling, lands at index
    // 2, right after the root.
    EXPECT_EQ(w->TreeView1->topLevelItem(2)->text(0), QStringLiteral("顶"));
    // A's children are B and X from SetUp, so Y, added as X's sibling, becomes child 2, right
    // after X.
    EXPECT_EQ(node(w->TreeView1, {"A"})->child(2)->text(0), QStringLiteral("Y"));

    // An empty leaf goes after Yes, from the table and the tree.
    select(*w, {"A", "Y"});
    // This Yes answers the delete confirmation that "delete answered no" refused.
    prompts.yes();
    w->DeleteCategory();
    EXPECT_EQ(categories("二级类型='Y'"), 0);
    EXPECT_EQ(node(w->TreeView1, {"A", "Y"}), nullptr);

    // Find: exact text in node order.
    prompts.type("x");
    w->FindCategoryNode();
    EXPECT_EQ(prompts.last(), "没有找到!");
    prompts.type("X");
    w->FindCategoryNode();
    // The first five path entries hold the node's levels right-aligned, so the two-level node A—X
    // fills entries 3 and 4.
    EXPECT_EQ(core::handOver().CataloguePath.mid(3, 2), (QStringList{"A", "X"}));
    // The list then shows A—X's one product, P3.
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
}

// With operator level "2", the six calls give exactly four refusal prompts, all with the same
// text. The label edit hands back the old text "X". The fixture's contents() snapshot must be
// unchanged.
TEST_F(CategoryWindowTest, AnOperatorWhoMayOnlyBrowseChangesNoCategory) {
    core::session().OperatorLevel = QStringLiteral("2");
    auto w = open();
    const QStringList before = contents();
    select(*w, {"A", "B", "C", "D", "E"});
    w->AddChildCategory();
    w->AddSiblingCategory();
    w->DeleteCategory();
    w->Edit_1_Click();
    w->TreeView1_BeforeLabelEdit(node(w->TreeView1, {"A", "X"}));
    EXPECT_EQ(w->TreeView1_AfterLabelEdit("新名"), std::optional<QString>("X"));
    EXPECT_EQ(prompts.texts(), QStringList(4, "你的权限不能操作此项功能!"));
    EXPECT_EQ(contents(), before);
}

TEST_F(CategoryWindowTest, RenameByLabelEdit) {
    auto w = open();
    // Turns label editing on; labelEditOn() reports it.
    sendTransfer();
    w->Edit_1_Click();
    EXPECT_TRUE(w->labelEditOn());
    // The node being edited decides, whatever the last click chose.
    select(*w, {"A", "B"});
    QTreeWidgetItem* x = node(w->TreeView1, {"A", "X"});

    // X is being edited while A—B is the selected node; the edited node decides which category is
    // renamed.
    w->TreeView1_BeforeLabelEdit(x);
    // An unchanged name returns the old text and asks nothing.
    EXPECT_EQ(w->TreeView1_AfterLabelEdit("X"), std::optional<QString>("X"));
    EXPECT_TRUE(prompts.shown().empty());
    // A blank name is refused with a message, and editing stays on so the user can try again.
    EXPECT_EQ(w->TreeView1_AfterLabelEdit("  "), std::optional<QString>("X"));
    EXPECT_EQ(prompts.last(), "分类类型不能为空！");
    EXPECT_TRUE(w->labelEditOn());
    // Answered No, the old name stays, editing turns off and the product row keeps 二级类型='X'.
    prompts.no();
    EXPECT_EQ(w->TreeView1_AfterLabelEdit("Q"), std::optional<QString>("X"));
    EXPECT_EQ(prompts.last(), "你确定将分类类型“X”更改为“Q”吗？");
    EXPECT_FALSE(w->labelEditOn());
    EXPECT_EQ(rowsWhere("产品明细", "二级类型='X'"), 1);

    // Editing has to be turned on again, since the No turned it off.
    w->Edit_1_Click();
    prompts.yes();
    EXPECT_EQ(w->TreeView1_AfterLabelEdit("Q"), std::optional<QString>("Q"));
    EXPECT_FALSE(w->labelEditOn());
    EXPECT_EQ(rowsWhere("产品明细", "一级类型='A' AND 二级类型='Q'"), 1);
    // The rename touches only A—X. A—B keeps its two rows, A—B and A—B—C—D—E.
    EXPECT_EQ(rowsWhere("产品分类", "一级类型='A' AND 二级类型='B'"), 2);
    EXPECT_EQ(logRows().size(), 4u);
    EXPECT_EQ(flag(), "1");

    // The fixed root keeps its name; the tree is built again.
    w->Edit_1_Click();
    // The fixed root is refused with nullopt rather than its old text. The root node is still
    // found afterwards because the tree is built again.
    w->TreeView1_BeforeLabelEdit(node(w->TreeView1, {"未分类的产品"}));
    EXPECT_EQ(w->TreeView1_AfterLabelEdit("别的"), std::nullopt);
    EXPECT_EQ(prompts.last(), "不能修改该项分类！");
    EXPECT_NE(node(w->TreeView1, {"未分类的产品"}), nullptr);
    EXPECT_FALSE(w->labelEditOn());
}

TEST_F(CategoryWindowTest, TheDialogAsAPickerAndItsAdds) {
    auto& h = core::handOver();
    // Pick mode is set before the dialog is built.
    h.CategoryPickMode = true;
    {
        CategoryTreeDialog d;
        d.show();
        d.TreeView1->setCurrentItem(node(d.TreeView1, {"A", "B", "C"}));
        d.TreeView1_Click();
        // The sibling-add caption names the selected node.
        EXPECT_EQ(d.Add_Tj->text(), "增加：“C”的同级分类");
        EXPECT_TRUE(d.Add_Sj->isEnabled());
        // Its adds refuse the fixed root and names already there, as the catalogue's do.
        prompts.type("未分类的产品").type("D").type("  ");
        d.AddSiblingCategory();
        d.AddChildCategory();
        d.AddChildCategory();
        const QString ask = "请输入分类类型!";
        EXPECT_EQ(prompts.texts(), (QStringList{ask, "不能添加这个分类！", ask, "已有此分类！不能再添加！",
                                                ask, "请正确输入分类类型!如：“C”"}));
        prompts.type(" 新 ");
        d.AddChildCategory();
        // Unlike the catalogue's child add, the dialog stores the typed " 新 " trimmed, as 新.
        EXPECT_EQ(categories("三级类型='C' AND 四级类型='新' AND 五级类型=' '"), 1);
        testing_support::screenshot(&d, QStringLiteral("Form30"));
        // Accepting returns a pick whose path joins the levels with "—" and whose condition equals
        // the one left in the hand-over.
        d.Command1_Click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        ASSERT_TRUE(d.picked());
        EXPECT_EQ(d.picked()->path, "A—B—C");
        EXPECT_EQ(d.picked()->condition, h.PickedCategoryCondition);
    }
    // Checked after the dialog's scope has closed. The hand-over keeps a parameterised condition
    // for A—B—C and the text C, and pick mode is off again.
    EXPECT_EQ(h.PickedCategoryCondition.sql, "一级类型=? AND 二级类型=? AND 三级类型=?");
    EXPECT_EQ(h.PickedCategoryCondition.params, (QVariantList{"A", "B", "C"}));
    EXPECT_EQ(h.PickedCategoryText, "C");
    EXPECT_FALSE(h.CategoryPickMode);

    // Left by "退出": no stale pick.
    h.CategoryPickMode = true;
    {
        CategoryTreeDialog d;
        // Leaving by 退出 gives no pick, and the hand-over's condition and text end up empty.
        d.Toolbar1->press("App_quit");
        EXPECT_FALSE(d.picked());
    }
    EXPECT_TRUE(h.PickedCategoryCondition.isEmpty());
    EXPECT_TRUE(h.PickedCategoryText.isEmpty());
    EXPECT_FALSE(h.CategoryPickMode);
}

TEST_F(CategoryWindowTest, MovingACategoryFromTheCatalogueThroughTheDialog) {
    auto w = open();
    select(*w, {"A", "B"});
    // A category with children is refused; only leaf categories can be moved.
    w->chang_Fl_Click();
    EXPECT_EQ(prompts.last(), "本级分类下有子分类，不能改变！只能改变末级分类！");
    select(*w, {"A", "B", "C", "D", "E"});
    // The leaf E has no products, so there is nothing to move.
    w->chang_Fl_Click();
    EXPECT_EQ(prompts.last(), "该分类下没有“产品”，还不能改变其产品位置");

    select(*w, {"A", "X"});
    // A No to the move question leaves the dialog open; the Yes that follows moves P3 and lets the
    // dialog close.
    modals.on("Form30", [&](QDialog& dlg) {
        auto& d = static_cast<CategoryTreeDialog&>(dlg);
        d.TreeView1->setCurrentItem(node(d.TreeView1, {"A", "B", "C"}));
        prompts.no();
        d.Command1_Click();
        EXPECT_EQ(prompts.last(), "将该产品的分类改为：A—B—C 类型吗？");
        EXPECT_TRUE(d.isVisible());
        prompts.yes();
        d.Command1_Click();
    });
    w->chang_Fl_Click();
    EXPECT_EQ(core::handOver().ReclassifyMode, "TR");
    // The move rewrites P3's levels in 产品明细 and in 进货数据.
    EXPECT_EQ(rowsWhere("产品明细", "产品名称='P3' AND 一级类型='A' AND 二级类型='B' AND 三级类型='C'"), 1);
    EXPECT_EQ(rowsWhere("进货数据", "产品名称='P3' AND 三级类型='C'"), 1);
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(programEnds, 0);
}

} // namespace
