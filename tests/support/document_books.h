#pragma once
// What the tests of the document windows set up alike: products in stock under 五金, the stock of one of
// them as stored, and a press on a line's cell button.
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

// Presses the cell button of a line's column in a document window's grid.
template <class Window> void pressCellButton(Window& w, int row, int column) {
    w.DBGrid1->setCurrentRow(row, column);
    ASSERT_TRUE(w.DBGrid1->hasButton(column)) << column;
    emit w.DBGrid1->buttonClick(column);
}

} // namespace testing_support
