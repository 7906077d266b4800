#pragma once
// The selection state of the catalogue: the path of the selected category node in the ten slots other
// windows read, the condition that selects the products of that node's subtree, and the list's caption.
#include "core/schema_names.h"
#include "exchange/change_statement.h"
#include "platform/db/bound_sql.h"
#include "platform/db/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

namespace catalogue {

inline const QString UnclassifiedRoot = QStringLiteral("未分类的产品");
inline const QString& ProductTable = core::tables::Products;
inline const QString& CategoryTable = core::tables::Categories;

// The ten slots (index 0 is slot 1) for a node given by its texts from the top level down: the path
// right-aligned in slots 1 to 5 (slot 5 the node itself, empty above the top level), " " in slots 6 to 10.
// No node (an empty path) leaves slots 1 to 5 empty.
QStringList CataloguePathFor(const QStringList& nodeTexts);

// The equality tests of the selected node on the level fields, one per filled slot of 1 to 5: the n-th
// filled slot tests the n-th level. Values are bound; the key list is only for the change log.
struct CategoryCondition {
    QStringList columns; // 一级类型, 二级类型, ... in order
    QVariantList values;

    bool isEmpty() const { return columns.isEmpty(); }
    // "一级类型=? AND 二级类型=?"; empty when no node is selected.
    QString tests() const;
    // " WHERE 一级类型=? AND 二级类型=? " with its values; empty when no node is selected.
    db::BoundSql where() const;
    // The same tests as the key list of a logged change statement.
    std::vector<exchange::ColumnValue> keyList() const;
    bool operator==(const CategoryCondition&) const = default;
};

CategoryCondition CategoryWhereFor(const QStringList& cataloguePath);

// "存货：A—B 明细如下" for the filled slots; a label over 26 characters is cut and shows two dots. None when
// no slot is filled (the caption stays as it was).
std::optional<QString> ProductListCaption(const QStringList& cataloguePath);

// The products of the node, in table order or sorted by one column: as rows over 产品明细 and as the
// statement a print or an export runs.
db::Recordset OpenProductList(db::Database& db, const CategoryCondition& where,
                              const QString& sortColumn = {}, bool ascending = true);
db::BoundSql ProductListStatement(const db::Database& db, const CategoryCondition& where,
                                  const QString& sortColumn = {}, bool ascending = true);
// One column of the node's products in table order (the search box's values), read by one statement.
QStringList ProductListValues(db::Database& db, const CategoryCondition& where, const QString& column);

} // namespace catalogue
