// The catalogue's category commands: adds, delete, find, rename by label edit, and the moves of products.
#include "catalogue/category_changes.h"
#include "catalogue/category_nodes.h"
#include "catalogue/category_tree_dialog.h"
#include "catalogue/product_catalogue.h"
#include "catalogue/product_pick.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/session.h"
#include "exchange/transfer_state.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace catalogue {
namespace {

// The prompt shown when asking for the name of a new category.
const QString InputPrompt = QStringLiteral("请输入分类类型!");

using core::tell;

// The selected node's path as the last tree click left it: the filled slots of 1 to 5, texts as shown.
QStringList shownPath() {
    QStringList path;
    const QStringList& path5 = core::handOver().CataloguePath;
    // Only the first five slots are read, and empty ones are dropped: {"A","B","","",""} gives
    // {"A","B"}. A slot holding a space is kept.
    for (int i = 0; i < 5 && i < path5.size(); ++i)
        if (!path5.at(i).isEmpty()) path << path5.at(i);
    return path;
}

// Walks the parent links up to the root, prepending each text, so the list runs from the root
// down. A null node gives an empty list.
QStringList pathOf(const QTreeWidgetItem* node) {
    QStringList texts;
    for (const QTreeWidgetItem* n = node; n; n = n->parent())
        texts.prepend(n->text(0));
    return texts;
}

// True only for a top-level node with this text. A child that happens to have the same name does
// not count.
bool isUnclassifiedRoot(const QTreeWidgetItem* node) {
    return node && !node->parent() && node->text(0) == UnclassifiedRoot;
}

// The label edit of the tree: its start and end go to the catalogue's handlers.
class LabelEditDelegate : public QStyledItemDelegate {
  public:
    // The catalogue is both the delegate's Qt parent and the receiver of the edit hooks.
    LabelEditDelegate(ProductCatalogue* w) : QStyledItemDelegate(w), w_(w) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The node and its old text are recorded before the editor opens, because AfterLabelEdit
        // relies on both.
        w_->TreeView1_BeforeLabelEdit(w_->TreeView1->itemFromIndex(index));
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit) return;
        // AfterLabelEdit runs prompts and changes the tree before the write. A persistent index is
        // used so the write happens only if the index still points at a row.
        const QPersistentModelIndex at(index);
        // nullopt leaves the model untouched. Returning the old name writes the old text back.
        if (const auto label = w_->TreeView1_AfterLabelEdit(edit->text()); label && at.isValid())
            model->setData(at, *label);
    }

  private:
    ProductCatalogue* w_;
};

} // namespace

void ProductCatalogue::AddChildCategory() {
    // Needs full rights, a current node and a non-empty path. RefuseBelow blocks a child under a
    // fifth-level node.
    if (!core::requireFullRights()) return;
    QTreeWidgetItem* node = TreeView1->currentItem();
    const QStringList path = shownPath();
    if (!node || path.isEmpty()) return;
    if (const auto refusal = RefuseBelow(path)) {
        TellCategoryRefusal(*refusal);
        return;
    }
    addCategoryNode(node, path, NewCategoryPlace::Below);
}

void ProductCatalogue::AddSiblingCategory() {
    if (!core::requireFullRights()) return;
    QTreeWidgetItem* node = TreeView1->currentItem();
    const QStringList path = shownPath();
    // No depth check is needed here, because a sibling sits at the same level as the node.
    if (!node || path.isEmpty()) return;
    addCategoryNode(node, path, NewCategoryPlace::Beside);
}

// The name is kept as typed; a blank one adds nothing and says nothing.
void ProductCatalogue::addCategoryNode(QTreeWidgetItem* node, const QStringList& path,
                                       NewCategoryPlace place) {
    // A cancelled prompt counts as an empty name.
    const QString name = prompts::prompts().input(InputPrompt, core::session().AppTitle).value_or(QString());
    if (vb::Trim(name).isEmpty()) return;
    QTreeWidgetItem* added = AddCategoryNode(*core::session().Db, TreeView1, node, path, place, name,
                                             style()->standardIcon(QStyle::SP_FileDialogListView));
    // A null result means nothing was added. When label editing is on, the new node is made
    // editable too, since setLabelEdit only flagged the nodes that existed at that time.
    if (!added) return;
    if (labelEdit_) added->setFlags(added->flags() | Qt::ItemIsEditable);
    DBGrid1->viewport()->update();
    DBGrid1->setFocus();
}

void ProductCatalogue::DeleteCategory() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    const QStringList path = shownPath();
    // A missing selection or the unclassified root is ignored without a message, even before the
    // rights check.
    if (!node || path.isEmpty() || isUnclassifiedRoot(node)) return;
    if (!core::requireFullRights()) return;
    const QString text = node->text(0);
    if (node->childCount() > 0) {
        tell(QStringLiteral("“") + text + QStringLiteral("”有下级分类！不能删除！"), prompts::Icon::Question);
        return;
    }
    auto& db = *core::session().Db;
    try {
        // Any product whose leading levels match the path blocks the delete, and the check runs
        // before the confirmation prompt.
        if (CategoryHoldsProducts(db, path)) {
            tell(QStringLiteral("在：“") + text + QStringLiteral("”下有存货明细，不能删除！"),
                 prompts::Icon::Question);
            return;
        }
        if (!prompts::prompts().question(QStringLiteral("你确定删除吗？删除后将不能恢复！"),
                                         core::session().AppTitle))
            return;
        DeleteCategoryRows(db, path);
    } catch (const db::DbError& e) {
        // The node stays: the table still holds the category.
        core::ShowUnknownError(e.code());
        return;
    }
    DBGrid1->viewport()->update();
    // The tree node is removed only after the category rows are gone.
    delete node;
}

void ProductCatalogue::FindCategoryNode() {
    const QString wanted = prompts::prompts()
                               .input(QStringLiteral("请输入要查找的类型"), core::session().AppTitle)
                               .value_or(QString());
    if (wanted.isEmpty()) return;
    // Matches the exact text, visiting the whole tree in pre-order. The first match wins, and its
    // ancestors are expanded so it can be seen.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if ((*it)->text(0) == wanted) {
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                p->setExpanded(true);
            TreeView1->setCurrentItem(*it);
            ShowCategoryProducts();
            return;
        }
    tell(QStringLiteral("没有找到!"), prompts::Icon::Question);
}

void ProductCatalogue::setLabelEdit(bool on) {
    labelEdit_ = on;
    // The dynamic_cast check installs the delegate only once. It stays installed when editing is
    // turned off; NoEditTriggers and the cleared flags stop any edits.
    if (on && !dynamic_cast<LabelEditDelegate*>(TreeView1->itemDelegate()))
        TreeView1->setItemDelegate(new LabelEditDelegate(this));
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        const Qt::ItemFlags f = (*it)->flags();
        (*it)->setFlags(on ? f | Qt::ItemIsEditable : f & ~Qt::ItemIsEditable);
    }
    TreeView1->setEditTriggers(on ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
}

void ProductCatalogue::Edit_1_Click() {
    setLabelEdit(true);
}

void ProductCatalogue::TreeView1_BeforeLabelEdit(QTreeWidgetItem* node) {
    editedNode_ = node;
    OldCategoryName = node ? node->text(0) : QString();
}

std::optional<QString> ProductCatalogue::TreeView1_AfterLabelEdit(const QString& typed) {
    // The result is the text the node should keep: nullopt writes nothing, the old name restores
    // it, and the typed name accepts the change.
    const QString old = OldCategoryName;
    // The second test covers the case where no node was recorded but the old name was the root's.
    if (isUnclassifiedRoot(editedNode_) || (!editedNode_ && old == UnclassifiedRoot)) {
        tell(QStringLiteral("不能修改该项分类！"), prompts::Icon::Error);
        retuer_Click();
        setLabelEdit(false);
        editedNode_ = nullptr;
        return std::nullopt;
    }
    // The path and the name both come from the node being edited, as it was before the edit.
    const QStringList path = editedNode_ ? pathOf(editedNode_) : QStringList();
    if (typed == old) return old;
    // stop always restores the old name. Only a blank name keeps label editing on, so the user can
    // type again.
    auto stop = [&](bool labelEditOff) -> std::optional<QString> {
        if (labelEditOff) setLabelEdit(false);
        return old;
    };
    // The path must hold one to five levels.
    if (path.isEmpty() || path.size() > 5) {
        tell(QStringLiteral("分类修改失败！"), prompts::Icon::Error);
        return stop(true);
    }
    if (!core::requireFullRights()) return stop(true);
    if (vb::Trim(typed).isEmpty()) {
        tell(QStringLiteral("分类类型不能为空！"), prompts::Icon::Error);
        return stop(false);
    }
    auto& s = core::session();
    if (!prompts::prompts().question(QStringLiteral("你确定将分类类型“") + old + QStringLiteral("”更改为“") +
                                         typed + QStringLiteral("”吗？"),
                                     s.AppTitle))
        return stop(true);
    auto& db = *s.Db;
    try {
        // An empty source registry ends the rename quietly, with the old name back and editing
        // still on.
        if (ProductSourceTables(db).isEmpty()) return stop(false);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return stop(true);
    }
    // Rename statements are logged for the shops only once transfers have been sent.
    const bool logForShops = exchange::HasSentTransfers(db);
    // Done keeps the typed name and turns editing off. BackupFailed turns editing off and restores
    // the old name. Ended falls through to the old name.
    switch (RenameCategory(db, path, typed, logForShops, s.WorkDate)) {
    case ChangeOutcome::Done:
        setLabelEdit(false);
        return typed;
    case ChangeOutcome::BackupFailed:
        return stop(true);
    case ChangeOutcome::Ended:
        break;
    }
    return old;
}

void ProductCatalogue::chang_lx_Click() {
    const int row = DBGrid1->currentRow();
    if (row < 0) return;
    QVariantList values;
    // The current row's first eight columns form the product key, which the dialog moves in "DB"
    // mode. The list is shown again once the dialog closes.
    for (int c = 0; c < 8; ++c)
        values << DBGrid1->recordset().valueAt(row, c);
    core::handOver().ReclassifyMode = QStringLiteral("DB");
    CategoryTreeDialog dialog(this, MoveSource{QStringLiteral("DB"), ProductKeyOfRow(values), {}});
    ui::showModal(&dialog);
    ShowCategoryProducts();
}

void ProductCatalogue::chang_Fl_Click() {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    // Moves every product of the current category. Only a leaf node with products and a non-empty
    // CategoryWhere qualifies.
    if (!node || CategoryWhere.isEmpty()) return;
    if (node->childCount() > 0) {
        tell(QStringLiteral("本级分类下有子分类，不能改变！只能改变末级分类！"), prompts::Icon::Question);
        return;
    }
    if (DBGrid1->rowCount() == 0) {
        tell(QStringLiteral("该分类下没有“产品”，还不能改变其产品位置"), prompts::Icon::Question);
        return;
    }
    core::handOver().ReclassifyMode = QStringLiteral("TR");
    // "TR" mode passes the category condition instead of a product key.
    CategoryTreeDialog dialog(this, MoveSource{QStringLiteral("TR"), std::nullopt, CategoryWhere});
    ui::showModal(&dialog);
}

} // namespace catalogue
