/*
 * Builds the catalogue's selection state. A node's texts become the ten-slot path, the filled
 * slots of that path become bound equality tests on the level fields, and the same slots make the
 * list caption. The condition then feeds three product-list readers over 产品明细. Only values are
 * bound; table and column names pass through the database's checked lookups before they are joined
 * into SQL.
 */
#include "catalogue/category_path.h"

#include "core/product_key.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

#include <algorithm>

namespace catalogue {
namespace {

// The caption label's length limit, counted before the trailing dash is dropped.
constexpr int NameCut = 26;

QString orderOf(const db::Database& db, const QString& sortColumn, bool ascending) {
    // An empty sort column means no ordering; any other column is checked against 产品明细 and given
    // ASC or DESC.
    if (sortColumn.isEmpty()) return {};
    return db.checkedColumn(ProductTable, sortColumn) +
           (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

} // namespace

QStringList CataloguePathFor(const QStringList& nodeTexts) {
    QStringList path(10);
    // Only the lowest five texts are kept, right-aligned. For example, texts A, B, C give slots 3
    // to 5 = A, B, C and leave slots 1 and 2 empty; a sixth text would drop the topmost one.
    const int n = static_cast<int>(std::min<qsizetype>(nodeTexts.size(), 5));
    for (int i = 0; i < n; ++i)
        path[5 - n + i] = nodeTexts.at(nodeTexts.size() - n + i);
    for (int i = 5; i < 10; ++i)
        path[i] = QStringLiteral(" ");
    return path;
}

QString CategoryCondition::tests() const {
    QStringList parts;
    for (const QString& c : columns)
        parts << c + QStringLiteral("=?");
    return parts.join(QStringLiteral(" AND "));
}

db::BoundSql CategoryCondition::where() const {
    if (isEmpty()) return {};
    return {QStringLiteral(" WHERE ") + tests() + u' ', values};
}

std::vector<exchange::ColumnValue> CategoryCondition::keyList() const {
    return exchange::columnValues(columns, values);
}

CategoryCondition CategoryWhereFor(const QStringList& cataloguePath) {
    CategoryCondition c;
    const QStringList& levels = core::ProductKey::columns();
    for (int slot = 0; slot < 5 && slot < cataloguePath.size(); ++slot) {
        const QString& text = cataloguePath.at(slot);
        // Empty slots are skipped, and the next test takes the level after the last one used. So
        // slots "", "", A, B, C test 一级类型=A, 二级类型=B, 三级类型=C.
        if (text.isEmpty()) continue;
        c.columns << levels.at(c.columns.size());
        c.values << text;
    }
    return c;
}

std::optional<QString> ProductListCaption(const QStringList& cataloguePath) {
    QString label;
    for (int slot = 0; slot < 5 && slot < cataloguePath.size(); ++slot)
        if (!cataloguePath.at(slot).isEmpty()) label += cataloguePath.at(slot) + QStringLiteral("—");
    if (label.isEmpty()) return std::nullopt;
    // An over-long label keeps 26 characters plus "...". Dropping the last character then leaves
    // "..". An uncut "A—B—" becomes "存货：A—B 明细如下".
    if (label.size() > NameCut) label = label.left(NameCut) + QStringLiteral("...");
    return QStringLiteral("存货：") + label.left(label.size() - 1) + QStringLiteral(" 明细如下");
}

db::Recordset OpenProductList(db::Database& db, const CategoryCondition& where, const QString& sortColumn,
                              bool ascending) {
    // The tests go in without WHERE and the values are bound separately.
    return db.table(ProductTable, where.tests(), where.values, orderOf(db, sortColumn, ascending));
}

db::BoundSql ProductListStatement(const db::Database& db, const CategoryCondition& where,
                                  const QString& sortColumn, bool ascending) {
    // where() brings " WHERE … " with a trailing blank, or nothing when no node is selected, which
    // returns the whole table.
    QString sql = QStringLiteral("select* from ") + db.checkedTable(ProductTable);
    const db::BoundSql w = where.where();
    sql += w.sql;
    const QString order = orderOf(db, sortColumn, ascending);
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order;
    return {sql, w.params};
}

QStringList ProductListValues(db::Database& db, const CategoryCondition& where, const QString& column) {
    const db::BoundSql w = where.where();
    // Ordering by rowid keeps the values in table order.
    return db.column(QStringLiteral("SELECT ") + db.checkedColumn(ProductTable, column) + QStringLiteral(" FROM ") +
                         db.checkedTable(ProductTable) + w.sql + QStringLiteral(" ORDER BY rowid"),
                     w.params);
}

} // namespace catalogue
