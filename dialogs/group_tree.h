#pragma once
// Fills a tree with the grouping of a table by up to five text fields, one level per field: the
// category tree of 产品分类 and its five levels is the usual case.
#include <QIcon>
#include <QString>
#include <QStringList>
#include <vector>

class QTreeWidget;

namespace db {
class Database;
}

namespace dialogs {

struct GroupNode {
    QString text;
    std::vector<GroupNode> children;
};

// The grouping as nodes: the distinct values of the first field, under each the distinct values of the
// next field among its rows, and so on, depth first, in ascending order. Blank values add no node and
// nothing below them. A table or field that is missing ends the tree where it got to.
std::vector<GroupNode> GroupTree(db::Database& db, const QString& table, const QStringList& fields);

// Adds the grouping to an empty tree: first-level nodes with `firstLevelImage`, the others with
// `lowerImage`; every node collapsed; the current node is the last one added on levels 2 to 4.
void FillGroupTree(db::Database& db, const QString& table, const QStringList& fields, QTreeWidget* tree,
                   const QIcon& firstLevelImage = QIcon(), const QIcon& lowerImage = QIcon());

} // namespace dialogs
