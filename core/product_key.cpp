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
    QStringList parts;
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    for (const QString& c : columns())
        parts << prefix + c + QStringLiteral("=?");
    return parts.join(QStringLiteral(" AND "));
}

} // namespace core
