#pragma once
// What the tests of the stock-out document set up: the stock a company starts with and stored lines. Only
// tests that link the stockout library include this.
#include "platform/db/database.h"
#include "stockout/stock_out_lines.h"
#include "tests/support/document_books.h"

#include <QDate>
#include <QVariantMap>

namespace testing_support {

// The warehouse 主仓库 and three products, those in stock as received into it by 2024040001.
inline void stockForIssues(db::Database& db) {
    if (db.scalar("SELECT count(*) FROM 仓库档案 WHERE 仓库名称='主仓库'").toInt() == 0)
        db.exec("INSERT INTO 仓库档案 (仓库名称, 负责人, 备注) VALUES ('主仓库',' ',' ')");
    const std::initializer_list<StockedProduct> products = {
        {"螺丝", "M6", "个", 10, 5}, {"螺母", "M6", "个", 0, 0}, {"垫圈", "6mm", "包", 3, 2.5}};
    insertProducts(db, products);
    for (const auto& p : products) {
        if (p.quantity != 0)
            db.exec("INSERT INTO 进货数据 (一级类型,二级类型,三级类型,四级类型,五级类型,进货单号,供货单位,"
                    "产品名称,规格型号,单位,数量,单价,总价,进货日期,仓库名称,经办人员,入库类别,存放地点,"
                    "发票号码,特殊说明,备注) VALUES ('五金',' ',' ',' ',' ','2024040001','甲厂',?,?,?,?,?,?,"
                    "'2024-04-03','主仓库','李四','采购入库',' ',' ',' ',' ')",
                    {p.name, p.spec, p.unit, p.quantity, p.price, p.quantity * p.price});
    }
}

// A line of the stock-out document `number` in the sales layout of `table` (or the requisition layout of
// an industrial 发出存货): 乙商店's, by 张三 from 主仓库 on 2024-05-03; a quantity other than 0 is taken
// from the product's stock. The product " " makes a line that never got a product.
inline qint64 storeStockOutLine(db::Database& db, const QString& number, const QString& name,
                                const QString& kind = QStringLiteral("销售出库"), double q = 0,
                                const QString& table = stockout::IssueTable,
                                const QString& store = QStringLiteral(" ")) {
    using namespace stockout;
    const Layout l = ReadLayout(db, table);
    const bool blank = name == " ";
    QVariantMap v{
        {l.field(0), blank ? " " : "五金"},
        {l.field(NumberPos), number},
        {l.field(PartyPos), "乙商店"},
        {"产品名称", name},
        {"规格型号",
         blank ? QVariant(" ") : db.scalar("SELECT 规格型号 FROM 产品明细 WHERE 产品名称=?", {name})},
        {"单位", blank ? QVariant(" ") : db.scalar("SELECT 单位 FROM 产品明细 WHERE 产品名称=?", {name})},
        {"数量", q},
        {"仓库名称", "主仓库"},
        {l.field(PersonPos), "张三"},
        {"出库类别", kind}};
    if (l.hasStoreNumber()) v.insert(StoreNumberField, store);
    AddLine(db, l, v, QDate(2024, 5, 3));
    if (q != 0) db.exec("UPDATE 产品明细 SET 数量 = 数量 - ? WHERE 产品名称 = ?", {q, name});
    return db.lastInsertRowId();
}

} // namespace testing_support
