/*
 * A dialog over the category tree with two jobs, chosen by the hand-over's pick flag when it is
 * built. One job picks a category and hands back its condition, text and path; the other moves the
 * products of `source_` into the chosen category. Tree clicks recompute CategoryDialogPath, and 确定
 * reruns the click handler first, so a selection made only by the program still counts. The add
 * menu writes sibling or child categories through AddCategoryNode, subject to rights. Every close
 * goes through done, which clears the shared pick flag.
 */
#include "catalogue/category_tree_dialog.h"

#include "catalogue/category_nodes.h"
#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/product_key.h"
#include "core/session.h"
#include "dialogs/form_helpers.h"
#include "dialogs/group_tree.h"
#include "exchange/transfer_state.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace catalogue {
namespace {

const QString InputPrompt = QStringLiteral("请输入分类类型!");

using core::tell;

} // namespace

CategoryTreeDialog::CategoryTreeDialog(QWidget* parent, std::optional<MoveSource> source,
                                       CategoryDialogOptions options)
    : QDialog(parent), options_(options), source_(std::move(source)) {
    Toolbar1 = ui::startToolbarWindow(this, QStringLiteral("Form30"), QStringLiteral("存货分类目录"));
    Toolbar1->addGap(QStringLiteral("line"));
    QAction* add = Toolbar1->addButton(QStringLiteral("App_nods"), QStringLiteral("增加"),
                                       QStringLiteral("增加产品分类"));
    add->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    AddMenu = new QMenu(this);
    AddMenu->setObjectName(QStringLiteral("Menu30"));
    Add_Tj = AddMenu->addAction(QStringLiteral("增加同级分类"));
    Add_Tj->setObjectName(QStringLiteral("Add_Tj"));
    Tool_Line1 = AddMenu->addSeparator();
    Tool_Line1->setObjectName(QStringLiteral("Tool_Line1"));
    Add_Sj = AddMenu->addAction(QStringLiteral("增加下级分类"));
    Add_Sj->setObjectName(QStringLiteral("Add_Sj"));
    // Both menu actions are routed by key through Toolbar1_ButtonMenuClick, the same path a keyed
    // toolbar menu would take.
    Toolbar1->setDropDownMenu(add, AddMenu);
    connect(Add_Tj, &QAction::triggered, this,
            [this] { Toolbar1_ButtonMenuClick(QStringLiteral("Add_Tj")); });
    connect(Add_Sj, &QAction::triggered, this,
            [this] { Toolbar1_ButtonMenuClick(QStringLiteral("Add_Sj")); });
    Toolbar1->addGap(QStringLiteral("line2"));
    Toolbar1->addButton(QStringLiteral("Help"), QStringLiteral("帮助"), QStringLiteral("帮助"))
        ->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    Toolbar1->addButton(QStringLiteral("App_quit"), QStringLiteral("退出"), QStringLiteral("退出"))
        ->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &CategoryTreeDialog::Toolbar1_ButtonClick);

    Label1 = new QLabel(QStringLiteral("请选择如下分类："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1_Click(); });
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &CategoryTreeDialog::Command1_Click);

    // Geometry is given in twips and converted to pixels.
    Toolbar1->setGeometry(0, 0, ui::twips(4680), ui::twips(660));
    Label1->setGeometry(ui::twipsRect(120, 720, 3000, 270));
    TreeView1->setGeometry(ui::twipsRect(120, 1020, 4440, 4800));
    Command1->setGeometry(ui::twipsRect(3360, 5940, 1200, 400));
    setFixedSize(ui::twips(4680), ui::twips(6480));
    ui::setupFixedDialog(this, ui::CloseBox::Shown);

    // Starts as the no-node path: slots 1 to 5 empty and slots 6 to 10 " ", until the first click
    // or 确定.
    CategoryDialogPath = CataloguePathFor({});
    auto& h = core::handOver();
    // Copied here because done clears the shared flag, while Command1_Click still needs to know
    // the mode.
    pickMode_ = h.CategoryPickMode;
    // A picker that is left without "确定" hands back nothing, never the previous pick.
    if (pickMode_) {
        h.PickedCategoryCondition = {};
        h.PickedCategoryText.clear();
    }
    load();
}

void CategoryTreeDialog::load() {
    auto& db = core::session().Db;
    TreeView1->clear();
    const QIcon top = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon lower = style()->standardIcon(QStyle::SP_FileDialogListView);
    // Without a database, the tree holds only the fixed root.
    if (db)
        dialogs::FillGroupTree(*db, CategoryTable, core::ProductKey::columns().mid(0, 5), TreeView1, top,
                               lower);
    // The unclassified root is added after the filled groups, so it is always the last top-level
    // item.
    auto* root = new QTreeWidgetItem(TreeView1);
    root->setText(0, UnclassifiedRoot);
    root->setIcon(0, top);
    // Selecting by program is no click: the path and the menu's captions wait for the first one.
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
}

QStringList CategoryTreeDialog::selectedPath() const {
    QStringList texts;
    // Texts are trimmed here for the add checks; the click handler builds CategoryDialogPath from
    // untrimmed texts.
    for (const QTreeWidgetItem* n = TreeView1->currentItem(); n; n = n->parent())
        texts.prepend(vb::Trim(n->text(0)));
    return texts;
}

void CategoryTreeDialog::TreeView1_Click() {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    int nodes = 0;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        ++nodes;
    // Fewer than two items means only the fixed root exists, so the menu offers a plain add and no
    // child add.
    if (nodes < 2) {
        Add_Tj->setText(QStringLiteral("增加分类"));
        Add_Sj->setEnabled(false);
    } else if (node) {
        const QString t = vb::Trim(node->text(0));
        Add_Tj->setText(QStringLiteral("增加：“") + t + QStringLiteral("”的同级分类"));
        Add_Sj->setText(QStringLiteral("增加：“") + t + QStringLiteral("”的下级分类"));
        // Child adds are disabled for any node whose trimmed text is the unclassified root's name.
        Add_Sj->setEnabled(t != UnclassifiedRoot);
    }
    QStringList texts;
    for (const QTreeWidgetItem* n = node; n; n = n->parent())
        texts.prepend(n->text(0));
    // Recomputed on every click. With no current item, slots 1 to 5 become empty.
    CategoryDialogPath = CataloguePathFor(texts);
}

void CategoryTreeDialog::Toolbar1_ButtonClick(const QString& key) {
    const QString k = vb::Trim(key);
    if (k == QLatin1String("App_quit")) {
        // Clears the pick flag before rejecting; done clears it again for any other way of
        // closing.
        core::handOver().CategoryPickMode = false;
        reject();
    } else if (k == QLatin1String("Help")) {
        dialogs::ShowHelp();
    }
}

void CategoryTreeDialog::Toolbar1_ButtonMenuClick(const QString& key) {
    if (key == QLatin1String("Add_Tj"))
        AddSiblingCategory();
    else if (key == QLatin1String("Add_Sj"))
        AddChildCategory();
}

bool CategoryTreeDialog::mayAdd() const {
    // Without the level-one option, full rights decide; with it, only operator level "1" may add.
    if (!options_.addsNeedLevelOne) return core::requireFullRights();
    if (vb::Trim(core::session().OperatorLevel) == QLatin1String("1")) return true;
    tell(core::NoRightText);
    return false;
}

void CategoryTreeDialog::AddChildCategory() {
    if (!mayAdd()) return;
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    const QStringList path = selectedPath();
    // A node at the fifth level is refused before the name prompt appears.
    if (const auto refusal = RefuseBelow(path)) {
        TellCategoryRefusal(*refusal);
        return;
    }
    addCategoryNode(node, path, NewCategoryPlace::Below);
}

void CategoryTreeDialog::AddSiblingCategory() {
    // Sibling adds check disk space before rights; child adds check rights only.
    if (!company::CheckDiskSpace()) return;
    if (!mayAdd()) return;
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    addCategoryNode(node, selectedPath(), NewCategoryPlace::Beside);
}

// The name is trimmed; a blank one is answered with an example.
void CategoryTreeDialog::addCategoryNode(QTreeWidgetItem* node, const QStringList& path,
                                         NewCategoryPlace place) {
    // A cancelled prompt counts as an empty name.
    const QString name =
        vb::Trim(prompts::prompts().input(InputPrompt, core::session().AppTitle).value_or(QString()));
    if (name.isEmpty()) {
        // The hint offers the selected node's own name as an example.
        tell(QStringLiteral("请正确输入分类类型!如：“") + vb::Trim(node->text(0)) + QStringLiteral("”"),
             prompts::Icon::Question);
        return;
    }
    // AddCategoryNode tells refusals and write errors itself, so its returned node is not needed
    // here.
    AddCategoryNode(*core::session().Db, TreeView1, node, path, place, name,
                    style()->standardIcon(QStyle::SP_FileDialogListView));
}

void CategoryTreeDialog::Command1_Click() {
    if (!company::CheckDiskSpace()) return;
    auto& s = core::session();
    // Moves are logged for the shops only if transfers have already been sent.
    const bool logForShops = s.Db && exchange::HasSentTransfers(*s.Db);
    // Refreshes CategoryDialogPath from the current item, because the selection made at load
    // raised no click.
    TreeView1_Click();
    auto& h = core::handOver();
    // The previous pick is cleared in both modes, so a move leaves the hand-over empty.
    h.PickedCategoryCondition = {};
    h.PickedCategoryText.clear();
    if (pickMode_)
        pick();
    else {
        if (!core::requireFullRights()) return;
        if (!source_) return;
        QString pathText;
        // Walks from slot 5 upward and stops at the first blank slot. Slots "", "", A, B, C give
        // "A—B—C—", which is shown as "A—B—C".
        for (int slot = 4; slot >= 0; --slot) {
            if (vb::Trim(CategoryDialogPath.at(slot)).isEmpty()) break;
            pathText = CategoryDialogPath.at(slot) + QStringLiteral("—") + pathText;
        }
        const QString shown = vb::Trim(pathText);
        if (!prompts::prompts().question(QStringLiteral("将该产品的分类改为：") +
                                             shown.left(shown.size() - 1) + QStringLiteral(" 类型吗？"),
                                         s.AppTitle))
            return;
        // Takes slot 1 to 5 from the first filled slot onward, giving [A, B, C] in the example
        // above.
        QStringList target;
        for (int slot = 0; slot < 5; ++slot)
            if (!vb::Trim(CategoryDialogPath.at(slot)).isEmpty() || !target.isEmpty())
                target << CategoryDialogPath.at(slot);
        const ChangeOutcome r = ReclassifyProducts(*s.Db, *source_, target, logForShops, s.WorkDate);
        // Only a finished move closes the dialog. After BackupFailed it stays open for another
        // try.
        if (r == ChangeOutcome::Done) accept();
    }
}

void CategoryTreeDialog::pick() {
    auto& h = core::handOver();
    // For slots "", "", A, B, C the pick is the tests of three levels with values A, B, C, the
    // text "C" (slot 5, the node itself) and the path "A—B—C".
    const CategoryCondition c = CategoryWhereFor(CategoryDialogPath);
    h.PickedCategoryCondition = {c.tests(), c.values};
    h.PickedCategoryText = CategoryDialogPath.at(4);
    // Cleared before accept so the caller sees the pick as finished.
    h.CategoryPickMode = false;
    QStringList path;
    for (const QVariant& v : c.values)
        path << vb::Trim(v.toString());
    picked_ =
        core::PickedCategory{h.PickedCategoryCondition, h.PickedCategoryText, path.join(QStringLiteral("—"))};
    accept();
}

// accept, reject and the close box all end here, so the shared pick flag never outlives the
// dialog.
void CategoryTreeDialog::done(int r) {
    core::handOver().CategoryPickMode = false;
    QDialog::done(r);
}

} // namespace catalogue
