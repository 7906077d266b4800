#pragma once
// The eight text fields that identify a product in the catalogue and on every document line.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace core {

struct ProductKey {
    QString level1{}, level2{}, level3{}, level4{}, level5{}; // 一级类型 … 五级类型
    QString name{};                                           // 产品名称
    QString spec{};                                           // 规格型号
    QString unit{};                                           // 单位

    // The column names, in key order.
    static const QStringList& columns();
    // "+一级类型=? AND … AND 单位=?", optionally with a table alias before each column: the lookup goes
    // through the index of 产品名称, never through the category levels' indexes.
    static QString condition(const QString& alias = QString());
    // "+a.一级类型=b.一级类型 AND … AND a.单位=b.单位": the product of row `alias` is that of row
    // `otherAlias`, looked up as condition() looks it up (the left side's collation holds).
    static QString matching(const QString& alias, const QString& otherAlias);
    QVariantList values() const { return {level1, level2, level3, level4, level5, name, spec, unit}; }
    bool operator==(const ProductKey&) const = default;
};

} // namespace core
