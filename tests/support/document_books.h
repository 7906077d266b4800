#pragma once
// What the tests of the document windows set up alike: products in stock under 五金, the stock of one of
// them as stored, a stored stock-in line, and a press on a line's cell button.
#include "platform/db/database.h"
#include "platform/ui/data_grid.h"
#include "stock/stock_rules.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace testing_support {

struct StockedProduct {
    const char *name, *spec, *unit;
    double quantity, price;
};

// One row of 产品明细 each, under 五金: 数量 and 单价 as given, 总价 their product, 最低库存量 2.
inline void insertProducts(db::Database& db, std::initializer_list<StockedProduct> products) {
    for (const StockedProduct& p : products)
        db.exec("INSERT INTO 产品明细 (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,"
                "数量,单价,总价,最低库存量) VALUES ('五金',' ',' ',' ',' ',?,?,?,?,?,?,2)",
                {p.name, p.spec, p.unit, p.quantity, p.price, p.quantity * p.price});
}

// 数量, 单价 and 总价 of the product of that name.
inline stock::StockRow stockOfProduct(db::Database& db, const QString& name) {
    const auto r = db.rows("SELECT 数量, 单价, 总价 FROM 产品明细 WHERE 产品名称=?", {name}).front();
    return {r[0].toDouble(), r[1].toDouble(), r[2].toDouble()};
}

// A line of the stock-in document `number` in 进货数据: 甲厂's, by 李四 into 主仓库 on 2024-05-03, quantity 0.
// The product " " makes a line that never got a product (no category, spec or unit).
inline qint64 storeStockInLine(db::Database& db, const QString& number, const QString& name,
                               const QString& category = QStringLiteral("采购入库"),
                               const QString& level1 = QStringLiteral("五金")) {
    const bool blank = name == " ";
    db.exec("INSERT INTO 进货数据 (一级类型,二级类型,三级类型,四级类型,五级类型,进货单号,供货单位,产品名称,"
            "规格型号,单位,数量,单价,总价,进货日期,仓库名称,经办人员,入库类别,存放地点,发票号码,特殊说明,"
            "备注) VALUES (?,' ',' ',' ',' ',?,'甲厂',?,?,?,0,0,0,'2024-05-03','主仓库','李四',?,' ',' ',"
            "' ',' ')",
            {blank ? " " : level1, number, name,
             blank ? " " : db.scalar("SELECT 规格型号 FROM 产品明细 WHERE 产品名称=?", {name}),
             blank ? " " : db.scalar("SELECT 单位 FROM 产品明细 WHERE 产品名称=?", {name}), category});
    return db.lastInsertRowId();
}

// Presses the cell button of a line's column in a document window's grid.
template <class Window> void pressCellButton(Window& w, int row, int column) {
    w.DBGrid1->setCurrentRow(row, column);
    ASSERT_TRUE(w.DBGrid1->hasButton(column)) << column;
    emit w.DBGrid1->buttonClick(column);
}

} // namespace testing_support
