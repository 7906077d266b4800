/*
 * Reads a table's distinct values level by level, at most five fields deep, into a tree of
 * GroupNode, then copies that tree into a QTreeWidget. fillBelow runs one query per node through
 * distinctBelow, narrowing each query by the values above that node. addNodes walks the result,
 * sets each item's icon by its depth and picks an item to make current.
 */
#include "core/group_tree.h"

#include "platform/db/database.h"
#include "platform/vb/vb.h"

#include <QTreeWidget>

namespace core {
namespace {

// The distinct values of field `level` among the rows whose earlier fields equal `path`.
QVariantList distinctBelow(db::Database& db, const QString& table, const QStringList& fields,
                           const QVariantList& path) {
    // The values already fixed give the depth: path {"A"} lists fields[1] among the rows whose
    // fields[0] is "A".
    const int level = static_cast<int>(path.size());
    const QString f = db.checkedColumn(table, fields.at(level));
    QString sql = QStringLiteral("SELECT ") + f + QStringLiteral(" FROM ") + db.checkedTable(table);
    // At level 2 this yields "SELECT f2 FROM t WHERE f0 = ? AND f1 = ? GROUP BY f2 ORDER BY f2",
    // with one placeholder per path value, bound in path order.
    for (int i = 0; i < level; ++i)
        sql += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
               db.checkedColumn(table, fields.at(i)) + QStringLiteral(" = ?");
    sql += QStringLiteral(" GROUP BY ") + f + QStringLiteral(" ORDER BY ") + f;
    QVariantList out;
    for (const auto& row : db.rows(sql, path))
        out << row.value(0);
    return out;
}

void fillBelow(db::Database& db, const QString& table, const QStringList& fields, const QVariantList& path,
               std::vector<GroupNode>& into) {
    for (const QVariant& v : distinctBelow(db, table, fields, path)) {
        const QString text = v.toString();
        // A blank value is dropped together with everything below it; a value that is kept stays
        // untrimmed.
        if (vb::Trim(text).isEmpty()) continue;
        into.push_back({text, {}});
        if (path.size() + 1 < fields.size()) {
            QVariantList below = path;
            // The stored value, not its text, extends the path, so the next query binds exactly
            // what was read.
            below << v;
            // into.back() stays valid, because the recursion fills only the new node's own
            // children.
            fillBelow(db, table, fields, below, into.back().children);
        }
    }
}

void addNodes(const std::vector<GroupNode>& nodes, QTreeWidgetItem* parent, QTreeWidget* tree, int level,
              const QIcon& first, const QIcon& lower, QTreeWidgetItem*& selected) {
    for (const GroupNode& n : nodes) {
        QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, n.text);
        item->setIcon(0, level == 1 ? first : lower);
        // This is overwritten at each item of levels 2 to 4, so it ends on the last such item in
        // depth-first order; it stays null when there is none.
        if (level >= 2 && level <= 4) selected = item;
        addNodes(n.children, item, tree, level + 1, first, lower, selected);
    }
}

} // namespace

std::vector<GroupNode> GroupTree(db::Database& db, const QString& table, const QStringList& fields) {
    std::vector<GroupNode> roots;
    if (fields.isEmpty()) return roots;
    try {
        // Fields beyond the fifth are ignored.
        fillBelow(db, table, fields.mid(0, 5), {}, roots);
    } catch (const db::DbError&) {
        // a missing table or field leaves the tree as far as it got
    }
    return roots;
}

void FillGroupTree(db::Database& db, const QString& table, const QStringList& fields, QTreeWidget* tree,
                   const QIcon& firstLevelImage, const QIcon& lowerImage) {
    QTreeWidgetItem* selected = nullptr;
    // Items are added after any the tree already holds; nothing here clears it.
    addNodes(GroupTree(db, table, fields), nullptr, tree, 1, firstLevelImage, lowerImage, selected);
    tree->collapseAll();
    if (selected) tree->setCurrentItem(selected);
}

} // namespace core
