#pragma once
// What the catalogue's product commands ask and show: the question before a product is added under a
// category, the category of a product in words, and the low-stock list.
#include "core/query_parts.h"
#include "platform/db/bound_sql.h"

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace catalogue {

// The windows the commands open by name; a command is shown disabled while its window is not part of
// the program.
inline const QString QueryResultsWindowName = QStringLiteral("QueryResultsWindow");
inline const QString ConditionQueryWindowName = QStringLiteral("ConditionQueryDialog");
inline const QString DistributionWindowName = QStringLiteral("ProductDistribution");
inline const QString WarehouseStockWindowName = QStringLiteral("WarehouseStockList");

inline const QString CategoryHintText = QStringLiteral("请在下面的“分类框”里点击鼠标右键！");
inline const QString WrongSizeCategoryText = QStringLiteral("请正确选择增加产品所属类型！");
inline const QString UseAddButtonText = QStringLiteral("请点击工具栏上的“增加”按钮!");
inline const QString NoProductsToChangeText = QStringLiteral("存货明细下还没有内容！");
inline const QString NoDistributionText =
    QStringLiteral("表格里没有产品记录，还不能查看产品在各仓库间的分布！");
inline const QString NothingToPrintText = QStringLiteral("表格里没有内容！不能打印！");

// The selected node's path from the top level down, read from the ten slots of `CataloguePath` (the
// node right-aligned in slots 1 to 5): slot 5 down to the first blank slot.
QStringList SelectedNodePath(const QStringList& cataloguePath);
// A product row's category from level 1 up to its first blank level.
QStringList RowCategoryPath(const QStringList& levels);

// "增加的产品属于：A—B 类型吗？".
QString AddProductQuestion(const QStringList& path);

// 查看该产品分类类别: "“P”的分类类型如下：", a line break, four blanks and the levels joined by "___", or
// "“P”没有分级！" for a product without levels.
QString CategoryOfProductText(const QStringList& levels, const QString& productName);

// The products whose stock is at or below their minimum: 数量<=最低库存量 over 产品明细, as the results
// window's query, and as the suffix " AND 数量<=最低库存量" the condition dialog adds to its own.
core::QueryParts LowStockQuery(db::Database& db);
db::BoundSql LowStockSuffix(db::Database& db);

} // namespace catalogue
