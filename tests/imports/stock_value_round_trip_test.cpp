// The value of head office's stock across a shop's round trip, through both programs' own code: goods
// bought into 总仓 at head office, sent to a shop with the transfer slip's 发送, taken in from the shop's
// menu, sold on the shop's sales slips and sent back on its goods-return slip, and taken in again by head
// office's two imports from its menu. After each import every product's 总价 is its 数量 × 单价 at the
// decimal pattern, as any other stock change leaves it.
#include "company/crash_journal.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "dialogs/folder_chooser.h"
#include "documents/document_window.h"
#include "documents/slip_window.h"
#include "transfers/transfer_slip.h"
#include "imports/store_returns_preview.h"
#include "imports/store_sales_preview.h"
#include "hqshell/hq_shell.h"
#include "hqshell/hq_tables.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shell.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/vb/vb.h"
#include "stock/stock_distribution.h"
#include "stock/stock_rules.h"
#include "stocklists/warehouse_stock_list.h"
#include "store/sales_slip.h"
#include "store/store_shell.h"
#include "store/transfer_receipt_window.h"
#include "tests/store/exchange_fixture.h"
#include "tests/support/table_rows.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

using namespace core;
namespace columns = core::columns;
namespace tables = core::tables;

namespace {

const QString Company = QStringLiteral("甲公司");
const QString Shop = QStringLiteral("一号店");

struct Goods {
    QString product;
    QString quantity; // as typed
    QString price = {};
};

class StockValueRoundTripTest : public ExchangeTest {
  protected:
    // Works in head office's books of the same company, then goes back to the shop's edition.
    void atHeadOffice(const std::function<void(db::Database&)>& work) {
        openHeadOffice(Company);
        work(*session().Db);
        closeHeadOffice();
    }
    static testing_support::Cells keyOf(const QString& product) {
        return {{columns::CategoryLevel1, "五金"},
                {columns::ProductName, product},
                {columns::Specification, "M6"},
                {columns::Unit, "个"}};
    }
    // Head office's books and a purchase into 总仓: each product made in the catalogue, then its line of
    // one stock-in document given its quantity and price by the stock rules the document window runs.
    void headOfficeBuys(const std::vector<std::pair<QString, std::pair<double, double>>>& purchases) {
        atHeadOffice([&](db::Database& db) {
            testing_support::insertFilledRow(db, tables::Categories, {{columns::CategoryLevel1, "五金"}});
            for (const QString& w : {QStringLiteral("总仓"), Shop})
                testing_support::insertFilledRow(db, tables::Warehouses, {{columns::WarehouseName, w}});
            stock::StockRules rules(db, session().DecimalPattern);
            for (const auto& [product, figures] : purchases) {
                testing_support::insertFilledRow(db, tables::Products, keyOf(product));
                testing_support::Cells line = keyOf(product);
                line.push_back({columns::StockInNumber, "2026120001"});
                line.push_back({columns::Supplier, "甲厂"});
                line.push_back({columns::WarehouseName, "总仓"});
                line.push_back({columns::StockInKind, "采购入库"});
                const qint64 id = testing_support::insertFilledRow(db, tables::StockInLines, line);
                ASSERT_TRUE(rules.enterReceiptQuantity(tables::StockInLines, id, figures.first).accepted());
                ASSERT_TRUE(rules.enterReceiptPrice(tables::StockInLines, id, figures.second).accepted());
            }
        });
    }
    // A transfer from 总仓 to the shop, sent from head office's transfer slip window with 发送.
    void headOfficeSends(const QString& number, const std::vector<std::pair<QString, double>>& lines) {
        atHeadOffice([&](db::Database& db) {
            for (const auto& [product, q] : lines) {
                testing_support::Cells line = keyOf(product);
                line.push_back({columns::TransferNumber, number});
                line.push_back({columns::TransferDate, QDate(2026, 12, 14)});
                line.push_back({columns::FromWarehouse, "总仓"});
                line.push_back({columns::ToWarehouse, Shop});
                line.push_back({columns::Quantity, q});
                line.push_back({columns::HandledBy, "张三"});
                line.push_back({columns::Sent, "0"});
                testing_support::insertFilledRow(db, tables::TransferSlips, line);
            }
            documents::SlipWindow w(nullptr, transfers::TransferSlipLayout([](documents::SlipWindow& s) {
                                        transfers::SendTransferToStore(s, dialogs::ChooseFolder);
                                    }));
            w.show();
            prompts.type(number);
            w.Toolbar1->press("append4");
            chooseFolder();
            prompts.yes().yes();
            w.Toolbar2->press("OK");
            EXPECT_EQ(prompts.last(), "数据发送成功！");
            w.close();
        });
        prompts.clear();
        prompts.dropUnused(); // the main-warehouse question is asked only the first time
    }
    // The shop's main window over its own books; `work` uses it. The shop's stock list "Form47" picks the
    // product named in `picking`. (A window's script is set before the window opens, never inside
    // another window's script.)
    void atShop(const std::function<void(mainwindow::MainWindow&)>& work) {
        ASSERT_TRUE(loadShop(Company));
        mainwindow::setShell(store::storeShell());
        store::registerStoreWindows();
        modals.off("Form47").on("Form47", [this](QDialog& d) {
            auto& list = static_cast<stocklists::WarehouseStockList&>(d);
            const int name = list.DBGrid1->columnOf(columns::ProductName);
            for (int r = 0; r < list.DBGrid1->rowCount(); ++r)
                if (list.DBGrid1->text(r, name) == picking) list.DBGrid1->setCurrentRow(r, name);
            list.Toolbar1->press("Get_This");
        });
        mainwindow::setShell(store::storeShell());
        mainwindow::MainWindow main;
        work(main);
        modals.off("Form47");
        session().closeDatabases();
    }
    static void run(mainwindow::MainWindow& main, const char* item) {
        QAction* a = main.item(item);
        ASSERT_TRUE(a && a->isEnabled()) << item;
        a->trigger();
    }
    // 接收总店商品数据 from the shop's menu, 接收数据 in the receive window.
    void shopReceives() {
        atShop([&](mainwindow::MainWindow& main) {
            chooseFolder();
            modals.off("Form2").on("Form2", [](QDialog& d) {
                static_cast<store::TransferReceiptWindow&>(d).Toolbar1->press(QStringLiteral("OK"));
            });
            prompts.yes().yes();
            run(main, "System_SetData_OneDoorData_GetData");
            EXPECT_EQ(prompts.last(), "数据已成功接收！");
        });
        prompts.clear();
        prompts.dropUnused(); // the binding question is asked only the first time
    }
    // A line of a slip window: 增加, the product from the shop's stock list, the quantity typed and, on a
    // sales slip, the price.
    void lineOf(documents::DocumentWindow& w, const Goods& g) {
        w.Toolbar1->press("append2");
        const int row = w.DBGrid1->rowCount() - 1;
        picking = g.product;
        pressCell(w, row, columns::ProductName);
        prompts.type(g.quantity);
        pressCell(w, row, columns::Quantity);
        if (!g.price.isEmpty()) {
            prompts.type(g.price);
            pressCell(w, row, columns::UnitPrice);
        }
    }
    static void pressCell(documents::DocumentWindow& w, int row, const QString& field) {
        const int c = w.DBGrid1->fieldColumn(field);
        w.DBGrid1->setCurrentRow(row, c);
        emit w.DBGrid1->buttonClick(c);
    }
    // One cash sales slip per list of goods, each from the shop's menu (销售单, or 退货单 for a return).
    void shopSells(const std::vector<std::vector<Goods>>& slips, bool returns = false) {
        atShop([&](mainwindow::MainWindow& main) {
            for (const auto& goods : slips) {
                modals.off("Form7").on("Form7", [&](QDialog& d) {
                    auto& w = static_cast<store::SalesSlip&>(d);
                    w.Check1->click();
                    w.Text1[3]->setText("张三");
                    for (const Goods& g : goods)
                        lineOf(w, g);
                    w.Toolbar1->press("append3");
                });
                run(main, returns ? "Momd_Salc_Return" : "Salc_Ware");
            }
        });
    }
    // The shop's goods-return slip from its menu, sent with 发送.
    void shopReturns(const std::vector<Goods>& goods) {
        atShop([&](mainwindow::MainWindow& main) {
            modals.off("Form45").on("Form45", [&](QDialog& d) {
                auto& w = static_cast<documents::SlipWindow&>(d);
                w.box(columns::HandledBy)->setText("李四");
                for (const Goods& g : goods)
                    lineOf(w, g);
                prompts.yes();
                w.Toolbar2->press("OK");
                EXPECT_EQ(prompts.last(), "库存商品数据退回成功！");
                w.Toolbar1->press("append3");
            });
            chooseFolder();
            run(main, "System_SetData_OneDoorData_SendData_Return");
        });
        prompts.clear();
    }
    // 发回销售数据 from the shop's menu.
    void shopSendsSales() {
        atShop([&](mainwindow::MainWindow& main) {
            chooseFolder();
            prompts.yes();
            run(main, "System_SetData_OneDoorData_SendData_Sale");
            EXPECT_EQ(prompts.last(), "数据发送成功！");
        });
        prompts.clear();
    }
    // 接收门店销售数据 or 接收门店退回商品数据 from head office's menu, 接收数据 in the preview.
    void headOfficeImportsSales() {
        atHeadOffice([&](db::Database&) {
            hqshell::registerWindows();
            mainwindow::setShell(hqshell::hqShell());
            mainwindow::MainWindow w;
            chooseFolder();
            modals.off("Form9").on("Form9", [](QDialog& d) {
                static_cast<imports::StoreSalesPreview&>(d).Toolbar1->press("OK");
            });
            prompts.yes().yes();
            run(w, "Door_Data_GoIn_Sale");
            EXPECT_EQ(prompts.last(), "该门店的销售数据已成功接收！");
        });
        prompts.clear();
    }
    void headOfficeImportsReturns() {
        atHeadOffice([&](db::Database&) {
            hqshell::registerWindows();
            mainwindow::setShell(hqshell::hqShell());
            mainwindow::MainWindow w;
            chooseFolder();
            modals.off("Form14").on("Form14", [](QDialog& d) {
                static_cast<imports::StoreReturnsPreview&>(d).Toolbar1->press("OK");
            });
            prompts.yes();
            run(w, "Door_Data_GoIn_Ware");
            EXPECT_EQ(prompts.last(), "已成功接收了分店退回的商品数据！");
        });
        prompts.clear();
    }

    // Head office's 产品明细 as "name=数量@单价/总价" at the decimal pattern; every product's 总价 is checked
    // to be its 数量 × 单价 at the pattern, and its warehouse figures to add up to its 数量.
    QStringList headOfficeStock() {
        QStringList out;
        atHeadOffice([&](db::Database& db) {
            const QString pattern = session().DecimalPattern;
            const vb::Decimals d(pattern);
            for (const db::Row& r :
                 db.rows("SELECT 产品名称, 数量, 单价, 总价 FROM 产品明细 ORDER BY rowid")) {
                const QString name = r[0].toString();
                const double q = r[1].toDouble(), a = r[2].toDouble(), v = r[3].toDouble();
                out << name + "=" + vb::Format(q, pattern) + "@" + vb::Format(a, pattern) + "/" +
                           vb::Format(v, pattern);
                EXPECT_EQ(v, d.rounded(q * a)) << name.toStdString();
                const ProductKey key{"五金", " ", " ", " ", " ", name, "M6", "个"};
                EXPECT_EQ(stock::CheckStockDistribution(db, {key}), stock::DistributionCheck::Agrees);
            }
        });
        return out;
    }
    // Head office's distribution of a product over its warehouses (商品分布), "仓库=库存量/总价".
    QStringList headOfficeWarehouses(const QString& product) {
        QStringList out;
        atHeadOffice([&](db::Database& db) {
            const QString pattern = session().DecimalPattern;
            ASSERT_TRUE(
                stock::RebuildStockDistribution(db, {"五金", " ", " ", " ", " ", product, "M6", "个"}));
            for (const db::Row& r : db.rows("SELECT 仓库名称, 库存量, 总价 FROM 商品分布 ORDER BY 仓库名称"))
                out << r[0].toString() + "=" + vb::Format(r[1].toDouble(), pattern) + "/" +
                           vb::Format(r[2].toDouble(), pattern);
        });
        return out;
    }

    QString picking; // the product the shop's stock list picks
};

TEST_F(StockValueRoundTripTest, ASoldShopsSalesLowerHeadOfficesStockValueWithItsQuantity) {
    headOfficeBuys({{"螺丝", {50, 4}}});
    EXPECT_EQ(headOfficeStock(), QStringList{"螺丝=50.00@4.00/200.00"});
    headOfficeSends("000000001", {{"螺丝", 10}});
    shopReceives();
    shopSells({{{"螺丝", "3", "6"}}, {{"螺丝", "1", "6"}}});
    shopReturns({{"螺丝", "2"}});
    shopSendsSales();

    headOfficeImportsReturns();
    EXPECT_EQ(headOfficeStock(), QStringList{"螺丝=50.00@4.00/200.00"});
    headOfficeImportsSales();
    EXPECT_EQ(headOfficeStock(), QStringList{"螺丝=46.00@4.00/184.00"});
    // What the warehouses hold at the product's cost adds up to its value: 4 × 4 + 42 × 4.
    EXPECT_EQ(headOfficeWarehouses("螺丝"), (QStringList{"一号店=4.00/16.00", "总仓=42.00/168.00"}));
}

// Decimal quantities at a price whose products fall on the half cent: 2.35 × 4.35 = 10.2225, 0.7 × 4.35 =
// 3.045; sales slips, a return slip of the shop's customer and a return to head office, in three imports.
TEST_F(StockValueRoundTripTest, DecimalQuantitiesKeepEachProductsValueAtItsCostAfterEveryImport) {
    headOfficeBuys({{"螺丝", {2.35, 4.35}}, {"螺母", {0.7, 4.35}}});
    EXPECT_EQ(headOfficeStock(), (QStringList{"螺丝=2.35@4.35/10.22", "螺母=0.70@4.35/3.05"}));
    headOfficeSends("000000001", {{"螺丝", 2.35}, {"螺母", 0.7}});
    shopReceives();

    shopSells({{{"螺丝", "0.7", "5"}, {"螺母", "0.1", "5"}}});
    shopSendsSales();
    headOfficeImportsSales();
    // 1.65 × 4.35 = 7.1775; 0.6 × 4.35 = 2.61.
    EXPECT_EQ(headOfficeStock(), (QStringList{"螺丝=1.65@4.35/7.18", "螺母=0.60@4.35/2.61"}));

    shopReturns({{"螺丝", "0.1"}});
    headOfficeImportsReturns();
    EXPECT_EQ(headOfficeStock(), (QStringList{"螺丝=1.65@4.35/7.18", "螺母=0.60@4.35/2.61"}));

    // The shop has not heard of head office's confirmation: its file repeats the first slip, which is
    // not taken in twice.
    shopSells({{{"螺丝", "0.1", "5"}}});
    shopSells({{{"螺母", "0.1", "5"}}}, true);
    shopSendsSales();
    headOfficeImportsSales();
    // 1.55 × 4.35 = 6.7425; 0.7 × 4.35 = 3.045.
    EXPECT_EQ(headOfficeStock(), (QStringList{"螺丝=1.55@4.35/6.74", "螺母=0.70@4.35/3.05"}));
    EXPECT_EQ(headOfficeWarehouses("螺丝"), (QStringList{"一号店=1.45/6.31", "总仓=0.10/0.44"}));
    EXPECT_EQ(headOfficeWarehouses("螺母"), (QStringList{"一号店=0.70/3.05", "总仓=0.00/0.00"}));
}

} // namespace
