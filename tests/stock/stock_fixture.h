#pragma once
// A commercial company's books with the product 螺丝 (X): its row in 产品明细 and lines of it in the
// document tables, for the tests of the stock rules and effects.
#include "core/product_key.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "stock/stock_rules.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_rows.h"

namespace stock_tests {

inline const core::ProductKey X{QStringLiteral("五金"), QStringLiteral(" "), QStringLiteral(" "),
                                QStringLiteral(" "),    QStringLiteral(" "), QStringLiteral("螺丝"),
                                QStringLiteral("M6"),   QStringLiteral("个")};

class StockBooksTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("库存公司"), core::CommercialKind);
    }
    db::Database& db() { return *core::session().Db; }
    // A row of 产品明细: the key with 数量 q, 单价 a and 总价 v.
    void product(const core::ProductKey& k, double q, double a, double v) {
        db().exec(
            QStringLiteral("INSERT INTO 产品明细 (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,"
                           "规格型号,单位,数量,单价,总价) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
            k.values() + QVariantList{q, a, v});
    }
    // A line of the key in a document table with its figures and the further cells given; the columns
    // not named stay empty.
    qint64 documentLine(const QString& table, const core::ProductKey& k, const stock::LineFigures& f,
                        const testing_support::Cells& more = {}) {
        testing_support::Cells cells;
        const QVariantList key = k.values();
        for (int i = 0; i < key.size(); ++i)
            cells.emplace_back(core::ProductKey::columns()[i], key[i]);
        cells.emplace_back(core::columns::Quantity, f.quantity);
        cells.emplace_back(core::columns::UnitPrice, f.price);
        cells.emplace_back(core::columns::TotalPrice, f.total);
        cells.insert(cells.end(), more.begin(), more.end());
        return testing_support::insertRow(db(), table, cells);
    }
};

} // namespace stock_tests
