#include "dialogs/group_tree.h"

#include "core/skipped_steps.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

#include <QTreeWidget>

namespace dialogs {
namespace {

// The engine compares these texts ignoring the case of ASCII letters only; the grouping does the same.
QString groupKey(const QVariant& v) {
    QString k = v.toString();
    for (QChar& c : k)
        if (c.unicode() < 128) c = c.toLower();
    return k;
}

// Rows [begin, end) agree on the levels before `level` and are ordered by the levels from it on.
void fillBelow(const std::vector<db::Row>& rows, size_t begin, size_t end, int level, int levels,
               std::vector<GroupNode>& into) {
    for (size_t i = begin; i < end;) {
        const QString key = groupKey(rows[i].value(level));
        size_t j = i + 1;
        while (j < end && groupKey(rows[j].value(level)) == key)
            ++j;
        const QString text = rows[i].value(level).toString();
        if (!vb::Trim(text).isEmpty()) {
            into.push_back({text, {}});
            if (level + 1 < levels) fillBelow(rows, i, j, level + 1, levels, into.back().children);
        }
        i = j;
    }
}

void addNodes(const std::vector<GroupNode>& nodes, QTreeWidgetItem* parent, QTreeWidget* tree, int level,
              const QIcon& first, const QIcon& lower, QTreeWidgetItem*& selected) {
    for (const GroupNode& n : nodes) {
        QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, n.text);
        item->setIcon(0, level == 1 ? first : lower);
        if (level >= 2 && level <= 4) selected = item;
        addNodes(n.children, item, tree, level + 1, first, lower, selected);
    }
}

} // namespace

std::vector<GroupNode> GroupTree(db::Database& db, const QString& table, const QStringList& fields) {
    std::vector<GroupNode> roots;
    // A missing table gives no tree.
    core::SkipIfFails("group tree: read", [&] {
        // One ordered read of the whole table; a missing field ends the levels before it.
        const QString from = db.checkedTable(table);
        QStringList columns;
        for (const QString& f : fields.mid(0, 5)) {
            try {
                columns << db.checkedColumn(table, f);
            } catch (const db::DbError& e) {
                core::SkipFailedStep("group tree: level field", e);
                break;
            }
        }
        if (columns.isEmpty()) return;
        const QString list = columns.join(QStringLiteral(", "));
        const auto rows = db.rows(QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + from +
                                  QStringLiteral(" GROUP BY ") + list + QStringLiteral(" ORDER BY ") + list);
        fillBelow(rows, 0, rows.size(), 0, static_cast<int>(columns.size()), roots);
    });
    return roots;
}

void FillGroupTree(db::Database& db, const QString& table, const QStringList& fields, QTreeWidget* tree,
                   const QIcon& firstLevelImage, const QIcon& lowerImage) {
    QTreeWidgetItem* selected = nullptr;
    addNodes(GroupTree(db, table, fields), nullptr, tree, 1, firstLevelImage, lowerImage, selected);
    tree->collapseAll();
    if (selected) tree->setCurrentItem(selected);
}

} // namespace dialogs
