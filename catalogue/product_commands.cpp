/*
 * Turns catalogue selections into texts and queries. Two helpers cut a category path out of a list
 * of slots at the first blank one, and the text builders join those paths for the user. The two
 * low-stock functions share one comparison of quantity against minimum stock: one returns it as a
 * whole query, the other as a suffix that follows another condition.
 */
#include "catalogue/product_commands.h"

#include "catalogue/category_path.h"
#include "core/schema_names.h"
#include "platform/vb/vb.h"
#include "reports/query_building.h"

namespace catalogue {
namespace {

const QString Separator = QStringLiteral("—");

db::BoundSql lowStockTest(db::Database& db) {
    return reports::columnComparison(db, ProductTable, core::columns::Quantity, QStringLiteral("小于且等于"),
                                     core::columns::MinimumStock);
}

} // namespace

QStringList SelectedNodePath(const QStringList& cataloguePath) {
    QStringList path;
    // Walks from slot min(5, size) down to 1, prepending each slot and stopping at the first
    // blank. For example, slots ["", "", "A", "B", "C"] give [A, B, C], and the loop stops at slot
    // 2.
    for (int slot = qMin(5, static_cast<int>(cataloguePath.size())); slot >= 1; --slot) {
        const QString& text = cataloguePath.at(slot - 1);
        if (vb::Trim(text).isEmpty()) break;
        path.prepend(text);
    }
    return path;
}

QStringList RowCategoryPath(const QStringList& levels) {
    QStringList path;
    for (int i = 0; i < 5 && i < levels.size(); ++i) {
        if (vb::Trim(levels.at(i)).isEmpty()) break;
        path << levels.at(i);
    }
    return path;
}

QString AddProductQuestion(const QStringList& path) {
    return QStringLiteral("增加的产品属于：") + path.join(Separator) + QStringLiteral(" 类型吗？");
}

QString CategoryOfProductText(const QStringList& levels, const QString& productName) {
    QString s;
    for (int i = 0; i < 5; ++i) {
        const QString level = vb::Trim(levels.value(i));
        const QString next = vb::Trim(i < 4 ? levels.value(i + 1) : productName);
        // A level gets "___" only when it and the next value are both non-blank, and the fifth
        // level's next value is the product name. For example, levels [A, B, "", "", ""] give
        // "A___B".
        s += i < 4 && !level.isEmpty() && !next.isEmpty() ? vb::Trim(level + QStringLiteral("___")) : level;
    }
    const QString name = QStringLiteral("“") + vb::Trim(productName) + QStringLiteral("”");
    // When every level is blank, the product has no classes.
    if (vb::Trim(s).isEmpty()) return name + QStringLiteral("没有分级！");
    return name + QStringLiteral("的分类类型如下：\n    ") + s;
}

core::QueryParts LowStockQuery(db::Database& db) {
    core::QueryParts q;
    q.table = ProductTable;
    q.condition = lowStockTest(db);
    q.statement = reports::queryStatement(db, q.table, q.condition);
    return q;
}

db::BoundSql LowStockSuffix(db::Database& db) {
    db::BoundSql test = lowStockTest(db);
    // The leading " AND " lets the test follow a condition that is already written.
    test.sql.prepend(QStringLiteral(" AND "));
    return test;
}

} // namespace catalogue
