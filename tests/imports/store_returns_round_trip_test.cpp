// Goods sent to a shop and returned to head office, through both programs' own code: head office's
// transfer slip sends them, the shop takes them in and sends some back on its goods-return slip, head
// office takes the return in from its main window's menu; the next transfer tells the shop, which then
// refuses to send that slip again.
#include "company/company_bootstrap.h"
#include "company/crash_journal.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "dialogs/folder_chooser.h"
#include "documents/slip_window.h"
#include "transfers/transfer_slip.h"
#include "imports/store_returns_preview.h"
#include "hqshell/hq_shell.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shell.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "stock/stock_distribution.h"
#include "stocklists/warehouse_stock_list.h"
#include "store/return_slip.h"
#include "store/store_shell.h"
#include "store/transfer_receipt_window.h"
#include "tests/store/exchange_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"
#include "tests/support/table_text.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace core;
using namespace company;
namespace columns = core::columns;
namespace tables = core::tables;
namespace store_tables = core::store_tables;

namespace {

using testing_support::bytesOf;

// Checks that goods sent to a shop and returned by it come back into head office's main warehouse
// once, and that the shop then refuses to send that return again. The test switches between the
// two editions through the fixture: atHeadOffice opens head office's books around each piece of
// work, and the shop helpers load the shop's books and close them afterwards. Each step reads the
// exchange folder `folder` that the step before it wrote to. Answers for prompts (`prompts.yes`,
// `prompts.type`) and handlers for dialogs (`modals.on`) are queued before the action that raises
// them, so the order of the calls matters.
const QString Company = QStringLiteral("甲公司");
// The name of the file the shop's goods-return slip writes into the exchange folder; returnsPath
// joins it to `folder`.
const QString ReturnsFile = QStringLiteral("调拔回总店的商品数据.mdb");

class ReturnRoundTripTest : public ExchangeTest {
  protected:
    // Works in head office's books of the same company, then goes back to the shop's edition.
    void atHeadOffice(const std::function<void(db::Database&)>& work) {
        openHeadOffice(Company);
        // A fixed work date keeps what `work` books the same on every run.
        session().WorkDate = QDate(2026, 3, 6);
        work(*session().Db);
        closeHeadOffice();
    }
    // Books one category, the two warehouses and two products. Each product row has quantity q at
    // unit price 2 (total 2*q), and a stock-in line of the same q goes into 总仓. The stock formula
    // therefore starts with 10 screws and 5 nuts in 总仓, and the product totals match the warehouse
    // lines.
    static void headOfficeBooks(db::Database& db) {
        testing_support::insertFilledRow(db, tables::Categories, {{columns::CategoryLevel1, "五金"}});
        for (const char* w : {"总仓", "一号店"})
            testing_support::insertFilledRow(db, tables::Warehouses, {{columns::WarehouseName, w}});
        for (const auto& [name, q] : {std::pair{"螺丝", 10.0}, std::pair{"螺母", 5.0}}) {
            const testing_support::Cells key{{columns::CategoryLevel1, "五金"},
                                             {columns::ProductName, name},
                                             {columns::Specification, "M6"},
                                             {columns::Unit, "个"}};
            // Both rows start from the same key columns, so the product row and its stock-in line
            // match the key that stockAt later builds.
            testing_support::Cells product = key, receipt = key;
            product.push_back({columns::Quantity, q});
            product.push_back({columns::UnitPrice, 2});
            product.push_back({columns::TotalPrice, 2 * q});
            testing_support::insertFilledRow(db, tables::Products, product);
            receipt.push_back({columns::StockInNumber, "2026030001"});
            receipt.push_back({columns::WarehouseName, "总仓"});
            receipt.push_back({columns::Quantity, q});
            testing_support::insertFilledRow(db, tables::StockInLines, receipt);
        }
    }
    // Each call adds one line dated 2026-03-04 from 总仓 to 一号店; calls that share `number` build up
    // one slip.
    static void transferLine(db::Database& db, const QString& number, const QString& product, double q) {
        testing_support::insertSlipLine(db, {.number = number,
                                             .date = QDate(2026, 3, 4),
                                             .from = "总仓",
                                             .to = "一号店",
                                             .product = product,
                                             .quantity = q});
    }
    // Head office's transfer slip window sends the slip with 发送.
    void headOfficeSends(const QString& number) {
        atHeadOffice([&](db::Database&) {
            // The layout is given a send callback that passes the folder chooser on to
            // SendTransferToStore; pressing OK in the window runs this callback.
            documents::SlipWindow w(nullptr, transfers::TransferSlipLayout([](documents::SlipWindow& s) {
                                        transfers::SendTransferToStore(s, dialogs::ChooseFolder);
                                    }));
            w.show();
            // The slip number is queued before append4 so that append4's number prompt reads it;
            // the two yes answers are queued before OK for the questions the send asks.
            prompts.type(number);
            w.Toolbar1->press("append4");
            chooseFolder();
            prompts.yes().yes();
            w.Toolbar2->press("OK");
            EXPECT_EQ(prompts.last(), "数据发送成功！");
            w.close();
        });
    }
    // The shop's main window: 接收总店商品数据 from the menu, 接收数据 in the receive window.
    void shopReceives() {
        ASSERT_TRUE(loadShop(Company));
        mainwindow::setShell(store::storeShell());
        mainwindow::MainWindow w;
        chooseFolder();
        // Form2's earlier handler is cleared before this one is set, so the receive window is
        // answered only here.
        modals.off("Form2");
        modals.on("Form2", [](QDialog& d) {
            static_cast<store::TransferReceiptWindow&>(d).Toolbar1->press(QStringLiteral("OK"));
        });
        prompts.yes().yes();
        w.item("System_SetData_OneDoorData_GetData")->trigger();
        EXPECT_EQ(prompts.last(), "数据已成功接收！");
        // Closing the shop's books leaves the next step free to open either edition.
        session().closeDatabases();
    }
    // The shop's goods-return slip from its main window: `work` acts in the slip window.
    void inShopsReturnSlip(const std::function<void(documents::SlipWindow&)>& work) {
        ASSERT_TRUE(loadShop(Company));
        mainwindow::setShell(store::storeShell());
        store::registerStoreWindows();
        mainwindow::MainWindow main;
        modals.off("Form45");
        modals.on("Form45", [&](QDialog& d) { work(static_cast<documents::SlipWindow&>(d)); });
        QAction* item = main.item("System_SetData_OneDoorData_SendData_Return");
        // The test stops here if the return-slip menu entry is missing or disabled, before trigger
        // could be called on it.
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
        session().closeDatabases();
    }
    // A line of the return slip: 增加, the product from the shop's stock list, the quantity typed.
    void returnLine(documents::SlipWindow& w, const QString& product, const QString& quantity) {
        w.Toolbar1->press("append2");
        // append2 adds the new line at the end of the grid, so its row is the last one.
        const int row = w.DBGrid1->rowCount() - 1;
        // The stock-list handler makes the row whose product name equals `product` current and
        // takes it. If no row matches, the current row is left as it was.
        modals.off("Form47").on("Form47", [product](QDialog& d) {
            auto& list = static_cast<stocklists::WarehouseStockList&>(d);
            const int name = list.DBGrid1->columnOf(columns::ProductName);
            for (int r = 0; r < list.DBGrid1->rowCount(); ++r)
                if (list.DBGrid1->text(r, name) == product) list.DBGrid1->setCurrentRow(r, name);
            list.Toolbar1->press("Get_This");
        });
        pressCell(w, row, columns::ProductName);
        // The quantity is queued before the quantity cell is pressed, so the prompt that press
        // raises reads it.
        prompts.type(quantity);
        pressCell(w, row, columns::Quantity);
    }
    static void pressCell(documents::SlipWindow& w, int row, const QString& field) {
        // Selects the cell and emits the grid's button signal for that column, just as a click on
        // the cell's button would.
        const int c = w.DBGrid1->fieldColumn(field);
        w.DBGrid1->setCurrentRow(row, c);
        emit w.DBGrid1->buttonClick(c);
    }
    // Head office's main window: 接收门店退回商品数据 from the menu, 接收数据 in the preview.
    void headOfficeImports() {
        atHeadOffice([&](db::Database&) {
            mainwindow::setShell(hqshell::hqShell());
            mainwindow::MainWindow w;
            chooseFolder();
            modals.off("Form14");
            modals.on("Form14", [](QDialog& d) {
                auto& p = static_cast<imports::StoreReturnsPreview&>(d);
                testing_support::screenshot(&p, "Form14_round_trip");
                p.Toolbar1->press("OK");
            });
            QAction* item = w.item("Door_Data_GoIn_Ware");
            ASSERT_TRUE(item && item->isEnabled());
            item->trigger();
        });
    }
    // Reads one warehouse's quantity for a product from the stock formula. If the warehouse is not
    // listed it returns -1e9, so an EXPECT_NEAR against a real quantity fails clearly instead of
    // matching 0.
    static double stockAt(db::Database& db, const QString& name, const QString& warehouse) {
        const core::ProductKey k{"五金", " ", " ", " ", " ", name, "M6", "个"};
        for (const auto& s : stock::WarehouseStockFormula(db, k, false))
            if (s.warehouse == warehouse) return s.quantity;
        return -1e9;
    }
    QString returnsPath() const { return QDir(folder).filePath(ReturnsFile); }
};

TEST_F(ReturnRoundTripTest, GoodsReturnedByAShopComeBackToTheMainWarehouseOnce) {
    QStringList productsBefore;
    atHeadOffice([&](db::Database& db) {
        headOfficeBooks(db);
        // Slip 000000001 sends 2.35 + 0.1 = 2.45 screws and 0.7 nuts, which leaves 7.55 screws and
        // 4.3 nuts in 总仓.
        transferLine(db, "000000001", "螺丝", 2.35);
        transferLine(db, "000000001", "螺母", 0.7);
        transferLine(db, "000000001", "螺丝", 0.1);
        productsBefore = testing_support::rowsText(db, tables::Products);
    });
    headOfficeSends("000000001");
    shopReceives();

    // The shop sends back 2.35 screws and 0.7 nuts and keeps 0.1 screws.
    inShopsReturnSlip([&](documents::SlipWindow& w) {
        // The return slip opens on the slip number of the transfer the shop received.
        EXPECT_EQ(w.slipNumber(), "000000001");
        w.box(columns::HandledBy)->setText("李四");
        returnLine(w, "螺丝", "2.35");
        returnLine(w, "螺母", "0.7");
        chooseFolder();
        prompts.clear();
        prompts.yes();
        w.Toolbar2->press("OK");
        EXPECT_EQ(prompts.last(), "库存商品数据退回成功！");
        w.Toolbar1->press("append3");
    });
    ASSERT_TRUE(QFile::exists(returnsPath()));
    // The file and its bytes are kept now because the import deletes the file; the repeat import
    // below puts this copy back.
    const QByteArray sent = bytesOf(returnsPath());
    const QString kept = programFolder() + QStringLiteral("/kept.mdb");
    ASSERT_TRUE(QFile::copy(returnsPath(), kept));
    ASSERT_TRUE(loadShop(Company));
    // After the return the shop keeps 2.45 − 2.35 = 0.1 screws and 0.7 − 0.7 = 0 nuts.
    EXPECT_EQ(session().Db->column("SELECT 产品名称||'='||数量 FROM 产品明细 ORDER BY rowid"),
              (QStringList{"螺丝=0.1", "螺母=0.0"}));
    session().closeDatabases();

    prompts.clear();
    prompts.yes();
    headOfficeImports();
    EXPECT_EQ(prompts.texts(), (QStringList{"这是“甲公司”的“一号店”门店退回总店的商品数据，你确定接收吗？",
                                            "已成功接收了分店退回的商品数据！"}));
    // A successful import removes the returns file from the folder.
    EXPECT_FALSE(QFile::exists(returnsPath()));
    atHeadOffice([&](db::Database& db) {
        // Head office books the return as its own new transfer slip 000000002, one line per
        // returned line, going from 一号店 to 总仓. The note on each line carries the shop's slip
        // number.
        EXPECT_EQ(
            db.column(
                "SELECT 调拔单号||'|'||附加说明||'|'||发货仓库||'>'||收货仓库||'|'||产品名称||'='||数量 "
                "FROM 商品调拔 WHERE 调拔单号<>'000000001' ORDER BY rowid"),
            (QStringList{"000000002|此单为分店退库商品！分店单据编号：000000001|一号店>总仓|螺丝=2.35",
                         "000000002|此单为分店退库商品！分店单据编号：000000001|一号店>总仓|螺母=0.7"}));
        // Moving goods between warehouses leaves the product totals unchanged.
        EXPECT_EQ(testing_support::rowsText(db, tables::Products), productsBefore);
        // Screws in 总仓: 10 − 2.45 + 2.35 = 9.9; at the shop 2.45 − 2.35 = 0.1. Nuts: 5 − 0.7 + 0.7
        // = 5 in 总仓, and 0 at the shop.
        EXPECT_NEAR(stockAt(db, "螺丝", "总仓"), 10 - 2.45 + 2.35, 1e-9);
        EXPECT_NEAR(stockAt(db, "螺丝", "一号店"), 0.1, 1e-9);
        EXPECT_NEAR(stockAt(db, "螺母", "总仓"), 5, 1e-9);
        EXPECT_NEAR(stockAt(db, "螺母", "一号店"), 0, 1e-9);
        // One received-record row per shop, holding the shop's slip number. The repeat check below
        // reads this row, and so does the next transfer, which carries it to the shop.
        EXPECT_EQ(db.column("SELECT 仓库名称||'|'||接收编号 FROM 总店已接收记录_分店退库"),
                  QStringList{"一号店|000000001"});
        EXPECT_EQ(ReadModifyFlag(tables::JournalFlag), "1");
    });

    // The same file again: refused, the books and the file as they were.
    ASSERT_TRUE(QFile::copy(kept, returnsPath()));
    QMap<QString, QStringList> before;
    atHeadOffice([&](db::Database& db) { before = testing_support::tablesText(db); });
    // The first import already opened one preview, so the check compares against this count rather
    // than against zero.
    const qsizetype previews = modals.opened().count("Form14");
    prompts.clear();
    prompts.yes();
    modals.off("Form14");
    atHeadOffice([&](db::Database&) {
        mainwindow::setShell(hqshell::hqShell());
        mainwindow::MainWindow w;
        chooseFolder();
        w.item("Door_Data_GoIn_Ware")->trigger();
    });
    // The repeat is refused before any preview opens; the books and the file's bytes stay as they
    // were.
    EXPECT_EQ(prompts.last(), "此退库单已接收过！不能重复接收！");
    EXPECT_EQ(modals.opened().count("Form14"), previews);
    atHeadOffice([&](db::Database& db) { EXPECT_EQ(testing_support::tablesText(db), before); });
    EXPECT_EQ(bytesOf(returnsPath()), sent);
    QFile::remove(returnsPath());

    // The next transfer carries the confirmation; the shop then refuses to send that slip again.
    atHeadOffice([&](db::Database& db) { transferLine(db, "000000003", "螺母", 1); });
    headOfficeSends("000000003");
    shopReceives();
    ASSERT_TRUE(loadShop(Company));
    // After receiving the next transfer, the shop holds head office's confirmation for its slip
    // 000000001.
    EXPECT_EQ(session().Db->column("SELECT 仓库名称||'|'||接收编号 FROM 总店已接收记录_分店退库"),
              QStringList{"一号店|000000001"});
    session().closeDatabases();
    inShopsReturnSlip([&](documents::SlipWindow& w) {
        prompts.clear();
        prompts.dropUnused(); // the questions a later send and receipt no longer ask
        // The number of the return slip already taken in, queued for append4's prompt.
        prompts.type("000000001");
        w.Toolbar1->press("append4");
        w.Toolbar2->press("OK");
        EXPECT_EQ(prompts.last(), "此退库单已发出，并且总店已成功接收，不能再次发送！");
        w.Toolbar1->press("append3");
    });
    // The refused send wrote no returns file.
    EXPECT_FALSE(QFile::exists(returnsPath()));
}

} // namespace
