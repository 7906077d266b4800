#include "core/product_key.h"

namespace core {

const QStringList& ProductKey::columns() {
    static const QStringList c{QStringLiteral("一级类型"), QStringLiteral("二级类型"),
                               QStringLiteral("三级类型"), QStringLiteral("四级类型"),
                               QStringLiteral("五级类型"), QStringLiteral("产品名称"),
                               QStringLiteral("规格型号"), QStringLiteral("单位")};
    return c;
}

namespace {

// The engine keeps no statistics: among the indexes it would take the widest match, the five levels (or
// 一级类型 alone on a document table), which all products of a category share. A unary "+" keeps a
// column's collation but takes its index out of the choice, so the product is found through the index of
// its name. `right` gives the other side of each column's test.
template <class Right> QString keyTests(const QString& alias, Right right) {
    QStringList parts;
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    for (int i = 0; i < ProductKey::columns().size(); ++i) {
        const QString& column = ProductKey::columns().at(i);
        parts << (i < 5 ? QStringLiteral("+") : QString()) + prefix + column + u'=' + right(column);
    }
    return parts.join(QStringLiteral(" AND "));
}

} // namespace

QString ProductKey::condition(const QString& alias) {
    return keyTests(alias, [](const QString&) { return QStringLiteral("?"); });
}

QString ProductKey::matching(const QString& alias, const QString& otherAlias) {
    return keyTests(alias, [&otherAlias](const QString& column) { return otherAlias + u'.' + column; });
}

} // namespace core
