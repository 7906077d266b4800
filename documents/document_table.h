#pragma once
// A document table (rows that share one document number, the header repeated on every row) described by
// the names of its columns, so that one set of rules and one window base serve every document table
// whatever the order of its columns.
#include <QString>
#include <QStringList>

namespace documents {

struct DocumentTable {
    QString table;
    QString number;    // the document number
    QString party;     // supplier, customer or receiving person
    QString date;      // the document date
    QString warehouse; // 仓库名称
    QString person;    // person in charge or project
    QString kind;      // 入库类别, 出库类别
    QString quantity = QStringLiteral("数量");
    QString price = QStringLiteral("单价");
    QString total = QStringLiteral("总价");
    QStringList header;   // written to every line of the document
    QStringList freeText; // a line's own texts
    QStringList hidden;   // grid columns kept hidden
    QStringList buttons;  // grid columns with a cell button
    QString storeNumber;  // the shop's slip number of a received document; empty when the table has none

    // The eight product-key columns (一级类型 … 五级类型, 产品名称, 规格型号, 单位), the same in every table.
    static const QStringList& productKey();
    static const QString& productName();
    static const QString& specification();
    static const QString& unit();
    static const QString& level1();
};

} // namespace documents
