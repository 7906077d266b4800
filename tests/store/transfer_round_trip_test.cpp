// A transfer from head office to a shop through both programs' own code: head office's transfer slip
// sends it with 发送, the shop takes it in from its main window's menu.
#include "company/company_bootstrap.h"
#include "company/crash_journal.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "dialogs/folder_chooser.h"
#include "mainwindow/main_window.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/vb/vb.h"
#include "stock/stock_distribution.h"
#include "store/return_slip_rules.h"
#include "store/store_shell.h"
#include "store/transfer_receipt_window.h"
#include "tests/store/exchange_fixture.h"
#include "tests/support/deep_folder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/table_rows.h"
#include "tests/support/table_text.h"
#include "transfers/transfer_slip.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace core;
using namespace company;
namespace columns = core::columns;
namespace tables = core::tables;
namespace store_tables = core::store_tables;

namespace {

using testing_support::bytesOf;

const QString Company = QStringLiteral("甲公司");

class TransferRoundTripTest : public ExchangeTest {
  protected:
    // Head office of the same company: its books, then the slip sent from its window.
    void headOfficeSends(const QString& number) {
        openHeadOffice();
        db::Database& db = *session().Db;
        if (db.column("SELECT 一级类型 FROM 产品分类").isEmpty())
            testing_support::insertFilledRow(db, tables::Categories, {{columns::CategoryLevel1, "五金"}});
        auto w = std::make_unique<documents::SlipWindow>(
            nullptr, transfers::TransferSlipLayout([](documents::SlipWindow& s) {
                transfers::SendTransferToStore(s, dialogs::ChooseFolder);
            }));
        w->show();
        prompts.type(number);
        w->Toolbar1->press("append4");
        chooseFolder();
        prompts.yes().yes();
        w->Toolbar2->press("OK");
        EXPECT_EQ(prompts.last(), "数据发送成功！");
        w->close();
        w.reset();
        closeHeadOffice();
    }
    void headOfficeLine(const QString& number, const QString& to, const QString& product, double quantity) {
        openHeadOffice();
        testing_support::insertSlipLine(*session().Db, {.number = number,
                                                        .date = QDate(2026, 3, 4),
                                                        .from = "总仓",
                                                        .to = to,
                                                        .product = product,
                                                        .quantity = quantity});
        closeHeadOffice();
    }
    // Head office's books: the warehouses, and goods taken into 总仓 (进货数据, with 产品明细's total).
    void headOfficeStock(const QString& product, double quantity) {
        openHeadOffice();
        db::Database& db = *session().Db;
        for (const char* w : {"总仓", "一号店", "二号店"})
            if (db.column("SELECT 1 FROM 仓库档案 WHERE 仓库名称=?", {QString::fromUtf8(w)}).isEmpty())
                testing_support::insertFilledRow(db, tables::Warehouses, {{columns::WarehouseName, w}});
        const testing_support::Cells key{{columns::CategoryLevel1, "五金"},
                                         {columns::ProductName, product},
                                         {columns::Specification, "M6"},
                                         {columns::Unit, "个"}};
        testing_support::Cells in = key;
        in.push_back({columns::WarehouseName, "总仓"});
        in.push_back({columns::Quantity, quantity});
        testing_support::insertFilledRow(db, tables::StockInLines, in);
        testing_support::Cells total = key;
        total.push_back({columns::Quantity, quantity});
        testing_support::insertFilledRow(db, tables::Products, total);
        closeHeadOffice();
    }
    // Head office's stock of a product per warehouse by the stock formula, "仓库=数量" at the decimal
    // pattern; and whether those figures add up to 产品明细's totals.
    QStringList headOfficeWarehouseStock(const QString& product, bool* agrees = nullptr) {
        openHeadOffice();
        const core::ProductKey key{"五金", " ", " ", " ", " ", product, "M6", "个"};
        const QString pattern = session().DecimalPattern;
        const vb::Decimals d(pattern);
        QStringList out;
        for (const stock::WarehouseStock& w : stock::WarehouseStockFormula(*session().Db, key, false))
            out << w.warehouse + "=" + vb::Format(d.rounded(w.quantity), pattern);
        if (agrees)
            *agrees =
                stock::CheckStockDistribution(*session().Db, {key}) == company::StockCheckResult::Agrees;
        closeHeadOffice();
        return out;
    }
    void openHeadOffice() { ExchangeTest::openHeadOffice(Company); }
    // The shop's main window: 接收总店商品数据 from the menu, 接收数据 pressed in the receive window.
    void shopReceives(const std::function<void(mainwindow::MainWindow&)>& command) {
        EXPECT_TRUE(loadShop(Company));
        mainwindow::setShell(store::storeShell());
        mainwindow::MainWindow w;
        chooseFolder();
        modals.off("Form2");
        modals.on("Form2", [](QDialog& d) {
            static_cast<store::TransferReceiptWindow&>(d).Toolbar1->press(QStringLiteral("OK"));
        });
        command(w);
    }
    db::Database& shop() { return *session().Db; }
    QStringList stock() {
        return shop().column("SELECT 产品名称||'='||数量||'@'||单价 FROM 产品明细 ORDER BY rowid");
    }
    QString packagePath() const { return folder + QStringLiteral("/调拔到门店的数据.mdb"); }
};

TEST_F(TransferRoundTripTest, ASentTransferIsTakenInByTheShopAndTheSameFileAgainChangesNothing) {
    headOfficeStock("螺丝", 10);
    headOfficeStock("螺母", 3.5);
    headOfficeStock("垫片", 5);
    headOfficeLine("000000001", "一号店", "螺丝", 2.35);
    headOfficeLine("000000001", "一号店", "螺丝", 0.1);
    headOfficeLine("000000001", "一号店", "螺母", 0.7);
    headOfficeLine("000000002", "二号店", "垫片", 5);
    headOfficeSends("000000001");
    ASSERT_TRUE(QFile::exists(packagePath()));
    const QByteArray sent = bytesOf(packagePath());
    const QString kept = programFolder() + QStringLiteral("/kept.mdb");
    ASSERT_TRUE(QFile::copy(packagePath(), kept));

    prompts.clear();
    prompts.yes().yes();
    shopReceives([](mainwindow::MainWindow& w) { w.item("System_SetData_OneDoorData_GetData")->trigger(); });
    EXPECT_EQ(prompts.texts(),
              (QStringList{"这是“甲公司”的总店发送给“一号店”的数据，你确定接收吗？",
                           "如果接收此次数据，今后此门店就只能接收总店发给“一号店”的数据，你确定接收吗？",
                           "数据已成功接收！"}));
    EXPECT_EQ(stock(), (QStringList{"螺丝=2.45@0.0", "螺母=0.7@0.0"}));
    // Head office: what left 总仓 is in the shop's warehouse, as the shop holds it, and the warehouses
    // still add up to the products' totals.
    bool agrees = false;
    EXPECT_EQ(headOfficeWarehouseStock("螺丝", &agrees),
              (QStringList{"一号店=2.45", "二号店=0.00", "总仓=7.55"}));
    EXPECT_TRUE(agrees);
    EXPECT_EQ(headOfficeWarehouseStock("螺母", &agrees),
              (QStringList{"一号店=0.70", "二号店=0.00", "总仓=2.80"}));
    EXPECT_TRUE(agrees);
    EXPECT_EQ(headOfficeWarehouseStock("垫片", &agrees),
              (QStringList{"一号店=0.00", "二号店=5.00", "总仓=0.00"}));
    EXPECT_TRUE(agrees);
    EXPECT_TRUE(loadShop(Company));
    EXPECT_EQ(testing_support::rowsText(shop(), tables::Warehouses), QStringList{"一号店"});
    EXPECT_EQ(testing_support::rowsText(shop(), store_tables::HeadOfficeMainWarehouse), QStringList{"总仓"});
    EXPECT_EQ(shop().column("SELECT 仓库名称||接收编号 FROM 总店已接收记录"),
              QStringList{"一号店XS00000000"});
    EXPECT_EQ(shop().column("SELECT 商品调拔单号 FROM 接收数据编号"), QStringList{"000000001"});
    EXPECT_EQ(ReadModifyFlag(store_tables::JournalFlag), "1");
    EXPECT_FALSE(QFile::exists(packagePath()));

    // The same file a second time, from the toolbar: refused, nothing changes, the file stays as sent.
    ASSERT_TRUE(QFile::copy(kept, packagePath()));
    const auto before = testing_support::tablesText(shop());
    prompts.clear();
    shopReceives([](mainwindow::MainWindow& w) { w.Toolbar1->press("GetData"); });
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.last().startsWith("此单数据已于：")) << prompts.last().toStdString();
    auto after = testing_support::tablesText(shop());
    EXPECT_EQ(after, before);
    EXPECT_EQ(bytesOf(packagePath()), sent);
    EXPECT_EQ(ReadModifyFlag(store_tables::JournalFlag), "1");
}

TEST_F(TransferRoundTripTest, AFileTheReceiptCannotRemoveIsNamed) {
    headOfficeStock("螺丝", 10);
    headOfficeLine("000000001", "一号店", "螺丝", 0.7);
    headOfficeSends("000000001");
    // A link under the name of the package's backup copy beside it: never removed through.
    const QString backup = folder + QStringLiteral("/调拔到门店的数据备份.mdb");
    const QString kept = programFolder() + QStringLiteral("/kept.mdb");
    ASSERT_TRUE(QFile::copy(packagePath(), kept));
    ASSERT_TRUE(QFile::link(kept, backup));

    prompts.clear();
    prompts.yes().yes();
    shopReceives([](mainwindow::MainWindow& w) { w.item("System_SetData_OneDoorData_GetData")->trigger(); });
    EXPECT_EQ(prompts.texts().mid(2), (QStringList{"数据已成功接收！", "数据已接收，但下列文件没能删除：\n" +
                                                                           QDir::cleanPath(backup)}));
    EXPECT_EQ(stock(), QStringList{"螺丝=0.7@0.0"});
    EXPECT_FALSE(QFile::exists(packagePath()));
    EXPECT_TRUE(QFileInfo(backup).isSymLink());
    EXPECT_TRUE(QFile::exists(kept));
}

// The system's temporary folder, where the reader makes its private copies of a received file, so deep
// that their paths are over the engine's limit: the file is refused as that folder's path too long, never
// as damaged, nothing is taken in and the file stays as sent. With the temporary folder short again the
// same file is taken in.
TEST_F(TransferRoundTripTest, AFileWhoseCopiesTheTemporaryFolderCannotHoldIsToldAsThatFoldersPath) {
    headOfficeStock("螺丝", 10);
    headOfficeLine("000000001", "一号店", "螺丝", 0.7);
    headOfficeSends("000000001");
    const QByteArray sent = bytesOf(packagePath());
    const QString deep = testing_support::deepFolder(programFolder() + QStringLiteral("/临时"), 480);
    ASSERT_FALSE(deep.isEmpty());
    {
        const struct TemporaryFolder {
            QByteArray was = qgetenv("TMPDIR");
            explicit TemporaryFolder(const QString& folder) { qputenv("TMPDIR", folder.toUtf8()); }
            ~TemporaryFolder() { qputenv("TMPDIR", was); }
        } temporary(deep);
        prompts.clear();
        shopReceives(
            [](mainwindow::MainWindow& w) { w.item("System_SetData_OneDoorData_GetData")->trigger(); });
    }
    ASSERT_EQ(prompts.texts().size(), 1) << prompts.texts().join(u'\n').toStdString();
    const QRegularExpression told(
        QStringLiteral(
            "^临时文件夹“%1”的路径太长，数据文件“调拔到门店的数据.mdb”的副本在其中放不下（它的路径要"
            "(\\d+)个字节，最多只能有504个字节），不能接收！请把临时文件夹（环境变量TMPDIR）设到路径"
            "较短的文件夹中再接收。$")
            .arg(QRegularExpression::escape(deep)));
    const QRegularExpressionMatch match = told.match(prompts.last());
    ASSERT_TRUE(match.hasMatch()) << prompts.last().toStdString();
    // The working copy, "<folder>/<private folder>/调拔到门店的数据.mdb".
    EXPECT_GT(match.captured(1).toInt(), 480 + 28);
    EXPECT_TRUE(stock().isEmpty());
    EXPECT_EQ(bytesOf(packagePath()), sent);
    EXPECT_TRUE(QDir(deep).isEmpty()) << "a private copy was left";

    prompts.clear();
    prompts.yes().yes();
    shopReceives([](mainwindow::MainWindow& w) { w.item("System_SetData_OneDoorData_GetData")->trigger(); });
    EXPECT_EQ(prompts.last(), "数据已成功接收！");
    EXPECT_EQ(stock(), QStringList{"螺丝=0.7@0.0"});
}

// Head office's confirmation of a shop's return slip reaches the shop with the next transfer, and from then
// on the shop no longer sends that slip.
TEST_F(TransferRoundTripTest, AReturnSlipHeadOfficeConfirmedComesBackWithTheNextTransferAndIsNotSentAgain) {
    headOfficeLine("000000001", "一号店", "螺丝", 5);
    headOfficeSends("000000001");
    prompts.yes().yes();
    shopReceives([](mainwindow::MainWindow& w) { w.item("System_SetData_OneDoorData_GetData")->trigger(); });
    testing_support::insertSlipLine(shop(), {.number = "000000001",
                                             .date = QDate(2026, 3, 5),
                                             .from = "一号店",
                                             .to = "总仓",
                                             .product = "螺丝",
                                             .quantity = 2.35,
                                             .handledBy = "李四",
                                             .numberColumn = columns::ReturnNumber});
    const store::StoreReturnSend send{session().DatabasePath, folder, "000000001", Company};
    EXPECT_EQ(store::SendStoreReturn(shop(), send).outcome, store::StoreReturnSendResult::Outcome::Sent);
    QFile::remove(folder + QStringLiteral("/调拔回总店的商品数据.mdb"));
    session().closeDatabases();

    // Head office books the return (its import records the shop's slip) and sends its next transfer.
    openHeadOffice();
    testing_support::insertFilledRow(*session().Db, tables::ReturnReceiptConfirmations,
                                     {{columns::WarehouseName, "一号店"},
                                      {columns::ReceiptNumber, "000000001"},
                                      {columns::ReceiptDate, QDate(2026, 3, 6)}});
    closeHeadOffice();
    headOfficeLine("000000002", "一号店", "螺丝", 1);
    // No main-warehouse question now: the send's second Yes answers the receipt's question.
    headOfficeSends("000000002");
    prompts.clear();
    shopReceives([](mainwindow::MainWindow& w) { w.Toolbar1->press("GetData"); });
    EXPECT_EQ(prompts.last(), "数据已成功接收！");
    EXPECT_EQ(shop().column("SELECT 仓库名称||接收编号 FROM 总店已接收记录_分店退库"),
              QStringList{"一号店000000001"});
    EXPECT_EQ(store::SendStoreReturn(shop(), send).outcome, store::StoreReturnSendResult::Outcome::Confirmed);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/调拔回总店的商品数据.mdb")));
}

} // namespace
