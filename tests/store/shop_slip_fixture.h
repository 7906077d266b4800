#pragma once
// The shop's two slips (the sales slip and the goods-return slip) over a loaded shop: its products, their
// stock, the journal flag, the line grid's buttons, and one action of the slip's stock effect on a line.
#include "company/crash_journal.h"
#include "core/document_line_target.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "core/window_openers.h"
#include "documents/document_window.h"
#include "platform/db/database.h"
#include "platform/ui/data_grid.h"
#include "stock/stock_effects.h"
#include "tests/store/store_fixture.h"
#include "tests/support/table_rows.h"

#include <functional>

// A product's 数量 and 总价 in 产品明细.
struct Stock {
    double quantity, value;
    bool operator==(const Stock&) const = default;
};

class ShopSlipTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(loadShop());
    }
    void TearDown() override {
        core::registerLinePicker("WarehouseStockList", [](QWidget*, core::DocumentLineTarget&) {});
        StoreTest::TearDown();
    }
    db::Database& db() { return *core::session().Db; }
    void product(const QString& name, double q, double a, double v) {
        namespace c = core::columns;
        testing_support::insertFilledRow(db(), core::tables::Products,
                                         {{c::CategoryLevel1, "五金"},
                                          {c::ProductName, name},
                                          {c::Specification, "M6"},
                                          {c::Unit, "个"},
                                          {c::Quantity, q},
                                          {c::UnitPrice, a},
                                          {c::TotalPrice, v}});
    }
    Stock stock(const QString& name) {
        const auto r = db().rows("SELECT 数量, 总价 FROM 产品明细 WHERE 产品名称=?", {name}).front();
        return {r[0].toDouble(), r[1].toDouble()};
    }
    QStringList column(const QString& sql) { return db().column(sql); }
    QString flag() { return company::ReadModifyFlag(core::store_tables::JournalFlag); }
    // The button of a line's cell pressed.
    void press(documents::DocumentWindow& w, int row, const QString& field) {
        const int c = w.DBGrid1->fieldColumn(field);
        w.DBGrid1->setCurrentRow(row, c);
        ASSERT_TRUE(w.DBGrid1->hasButton(c)) << field.toStdString();
        emit w.DBGrid1->buttonClick(c);
    }

    // The store's stock list picking `name` into the current line of `table`, as its pick does: the line
    // given back, then the product's key and `figures` at 0 written in one transaction. `check` looks at
    // what the window hands the list first; `written`, when given, runs once the line is written and is
    // handed the list's telling the window so, to call itself.
    void stockListGives(const QString& name, const QString& table, const QStringList& figures,
                        std::function<void(core::DocumentLineTarget&)> check = {},
                        std::function<void(const std::function<void()>&)> written = {}) {
        core::registerLinePicker("WarehouseStockList", [this, name, table, figures, check,
                                                        written](QWidget*, core::DocumentLineTarget& target) {
            if (check) check(target);
            const auto row = target.currentLineRowId();
            ASSERT_TRUE(row);
            QStringList zeros;
            for (qsizetype i = 0; i < figures.size(); ++i)
                zeros << QStringLiteral("0");
            db::Transaction t(db());
            target.takeBackLine(db(), *row);
            db().exec(
                QStringLiteral("UPDATE %1 SET (一级类型,产品名称,规格型号,单位,%2) = "
                               "(SELECT 一级类型,产品名称,规格型号,单位,%3 FROM 产品明细 WHERE 产品名称=?) "
                               "WHERE rowid=?")
                    .arg(table, figures.join(','), zeros.join(',')),
                {name, *row});
            t.commit();
            const auto tell = [&target, row] { target.lineWritten(*row); };
            if (written)
                written(tell);
            else
                tell();
        });
    }

    enum class Do { Enter, Delete, TakeBack };
    // One action of the slip's stock effect on line `id` of `table`: the quantity `q` entered (accepted
    // when `refusal` is empty, otherwise refused with it), the line deleted, or the line given back as a
    // re-pick does.
    void effectOnLine(stock::StockEffectKind kind, const QString& table, qint64 id, Do action, double q,
                      const QString& refusal) {
        const auto effect = stock::MakeStockEffect(kind, db(), "0.00");
        if (action == Do::Enter) {
            const stock::LineEntry e = effect->enterQuantity(table, id, q);
            EXPECT_EQ(e.accepted(), refusal.isEmpty());
            EXPECT_EQ(e.message, refusal);
        } else if (action == Do::Delete) {
            EXPECT_TRUE(effect->deleteLine(table, id).accepted());
        } else {
            db::Transaction t(db());
            effect->takeBack(table, id);
            t.commit();
        }
    }
};
