#pragma once
// The category adds as the tree windows show them: the refusal told, or the new node in the tree.
#include "catalogue/category_changes.h"

class QIcon;
class QTreeWidget;
class QTreeWidgetItem;

namespace catalogue {

// Tells a refusal with the icon of its kind.
void TellCategoryRefusal(const CategoryAddRefusal& refusal);

// Adds the category `name` below or beside `node` (whose path is `selectedPath`) and shows it: a child
// last under `node` with `childIcon`, a sibling right after `node` with its icon. A refusal or a failed
// write is told and the tree stays as it was; returns the new node, or nullptr.
QTreeWidgetItem* AddCategoryNode(db::Database& db, QTreeWidget* tree, QTreeWidgetItem* node,
                                 const QStringList& selectedPath, NewCategoryPlace place, const QString& name,
                                 const QIcon& childIcon);

} // namespace catalogue
