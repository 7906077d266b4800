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

// Rows of the books written as the tests need them, on the session's company.
class StockRowsTest : public testing_support::ProgramFolderTest {
  protected:
    db::Database& db() { return *core::session().Db; }
    // A row of 产品明细: the key with 数量 q, 单价 a and 总价 v.
    void product(const core::ProductKey& k, double q, double a, double v) {
        db().exec(QStringLiteral("INSERT INTO 产品明细 (%1,数量,单价,总价) VALUES (?,?,?,?,?,?,?,?,?,?,?)")
                      .arg(core::ProductKey::columns().join(u',')),
                  k.values() + QVariantList{q, a, v});
    }
    void warehouses(const QStringList& names) {
        for (const QString& n : names)
            db().exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称) VALUES (?)"), {n});
    }
    // A line of the key in a document table with its figures and the further cells given; the columns
    // not named stay empty.
    qint64 documentLine(const QString& table, const core::ProductKey& k, const stock::LineFigures& f,
                        const testing_support::Cells& more = {}) {
        testing_support::Cells cells = keyCells(k);
        cells.emplace_back(core::columns::Quantity, f.quantity);
        cells.emplace_back(core::columns::UnitPrice, f.price);
        cells.emplace_back(core::columns::TotalPrice, f.total);
        cells.insert(cells.end(), more.begin(), more.end());
        return testing_support::insertRow(db(), table, cells);
    }
    // A line that moves only a quantity of the key in a warehouse (单价 and 总价 empty).
    qint64 movement(const QString& table, const core::ProductKey& k, const QString& warehouse, double q) {
        testing_support::Cells cells = keyCells(k);
        cells.emplace_back(core::columns::WarehouseName, warehouse);
        cells.emplace_back(core::columns::Quantity, q);
        return testing_support::insertRow(db(), table, cells);
    }
    // A line of 商品调拔 from one warehouse to another, sent (发送否 "1") or not.
    void transfer(const core::ProductKey& k, const QString& from, const QString& to, double q,
                  const QString& sent = QStringLiteral("0")) {
        testing_support::Cells cells = keyCells(k);
        cells.emplace_back(core::columns::FromWarehouse, from);
        cells.emplace_back(core::columns::ToWarehouse, to);
        cells.emplace_back(core::columns::Quantity, q);
        cells.emplace_back(core::columns::Sent, sent);
        testing_support::insertRow(db(), core::tables::TransferSlips, cells);
    }

  private:
    static testing_support::Cells keyCells(const core::ProductKey& k) {
        testing_support::Cells cells;
        const QVariantList key = k.values();
        for (int i = 0; i < key.size(); ++i)
            cells.emplace_back(core::ProductKey::columns()[i], key[i]);
        return cells;
    }
};

// The books of the commercial company "库存公司", opened for each test.
class StockBooksTest : public StockRowsTest {
  protected:
    void SetUp() override {
        StockRowsTest::SetUp();
        openCompany(QStringLiteral("库存公司"), core::CommercialKind);
    }
};

} // namespace stock_tests
