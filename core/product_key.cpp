#include "core/product_key.h"

namespace core {

const QStringList& ProductKey::columns() {
    static const QStringList c{QStringLiteral("一级类型"), QStringLiteral("二级类型"),
                               QStringLiteral("三级类型"), QStringLiteral("四级类型"),
                               QStringLiteral("五级类型"), QStringLiteral("产品名称"),
                               QStringLiteral("规格型号"), QStringLiteral("单位")};
    return c;
}

QString ProductKey::condition(const QString& alias) {
    // The engine keeps no statistics: among the indexes it would take the widest match, the five levels
    // (or 一级类型 alone on a document table), which all products of a category share. A unary "+" keeps
    // a column's collation but takes its index out of the choice, so the product is found through the
    // index of its name.
    QStringList parts;
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    for (int i = 0; i < columns().size(); ++i)
        parts << (i < 5 ? QStringLiteral("+") : QString()) + prefix + columns().at(i) + QStringLiteral("=?");
    return parts.join(QStringLiteral(" AND "));
}

} // namespace core
