/*
 * Turns a category add into what a tree window shows: AddCategory decides and writes, a refusal is
 * told with an icon chosen by its kind, a database error is reported by its code, and a new tree
 * item is created only after a successful write.
 */
#include "catalogue/category_nodes.h"

#include "core/error_messages.h"
#include "core/session.h"
#include "platform/db/db_error.h"
#include "platform/prompts/prompts.h"

#include <QTreeWidget>

namespace catalogue {

void TellCategoryRefusal(const CategoryAddRefusal& refusal) {
    // ReservedName shows the error icon, Exists the exclamation icon, and anything else
    // (LastLevel) the question icon.
    const prompts::Icon icon = refusal.kind == CategoryAddRefusal::Kind::ReservedName ? prompts::Icon::Error
                               : refusal.kind == CategoryAddRefusal::Kind::Exists ? prompts::Icon::Exclamation
                                                                                  : prompts::Icon::Question;
    prompts::prompts().message(refusal.message, icon, core::session().AppTitle);
}

QTreeWidgetItem* AddCategoryNode(db::Database& db, QTreeWidget* tree, QTreeWidgetItem* node,
                                 const QStringList& selectedPath, NewCategoryPlace place, const QString& name,
                                 const QIcon& childIcon) {
    try {
        if (const auto refusal = AddCategory(db, selectedPath, place, name)) {
            TellCategoryRefusal(*refusal);
            return nullptr;
        }
    } catch (const db::DbError& e) {
        // A failed write is reported by its error code and leaves the tree untouched.
        core::ShowUnknownError(e.code());
        return nullptr;
    }
    if (place == NewCategoryPlace::Below) {
        // A child is appended as the last child of `node`, so it may land after siblings that sort
        // before it.
        auto* child = new QTreeWidgetItem(node);
        child->setText(0, name);
        child->setIcon(0, childIcon);
        return child;
    }
    auto* sibling = new QTreeWidgetItem;
    sibling->setText(0, name);
    // The sibling copies the selected node's icon, so it matches its neighbours at that depth.
    sibling->setIcon(0, node->icon(0));
    // The sibling goes directly after `node`, either under the same parent or, for a top-level
    // node, among the top-level items.
    if (QTreeWidgetItem* p = node->parent())
        p->insertChild(p->indexOfChild(node) + 1, sibling);
    else
        tree->insertTopLevelItem(tree->indexOfTopLevelItem(node) + 1, sibling);
    return sibling;
}

} // namespace catalogue
