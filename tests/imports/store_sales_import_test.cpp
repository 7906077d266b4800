// A shop's sales taken in by head office through both programs' own code: the shop's sales send writes the
// file, head office's main-window entry 接收门店销售数据 takes it in through the preview "Form9".
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/exchange_packages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "dialogs/folder_chooser.h"
#include "exchange/package_writer.h"
#include "hqshell/hq_shell.h"
#include "hqshell/hq_tables.h"
#include "imports/store_sales_preview.h"
#include "mainwindow/main_window.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "stock/stock_distribution.h"
#include "stockout/stock_out_document.h"
#include "store/sales_sending.h"
#include "tests/store/exchange_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_rights.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"
#include "tests/support/table_text.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

using namespace core;
using namespace company;
using namespace dialogs;
namespace columns = core::columns;
namespace tables = core::tables;

namespace {

using testing_support::bytesOf;

// Tests head office taking in a shop's sales through both editions' own code. headOfficeBooks
// seeds head office with the shop's warehouse, a confirmation row and stock held at the shop.
// shopSends then switches to the shop's books, enters sales lines and runs the shop's send into
// `folder`. headOfficeImports switches back, answers the folder chooser "Form27" with `folder`,
// lets `inPreview` act in the preview and triggers the menu entry. The checks read the booked
// stock-out lines, the product table and the confirmation row. Answers for the import's questions
// are queued before each import.
const QString Company = QStringLiteral("甲公司");
const QString Shop = QStringLiteral("一号店");
const QString FailedAndQuit = QStringLiteral("接收门店销售数据失败,本系统将自动退出，请重登陆后再试一次！");

// One sales line; lines that share `number` make up one slip at the shop.
struct Slip {
    QString number;
    QString product;
    double quantity; // negative on a return
};

class StoreSalesImportTest : public ExchangeTest {
  protected:
    void SetUp() override {
        // received() and safetyCopy() append file names directly to `folder`, so they depend on
        // the separator added here.
        ExchangeTest::SetUp();
        // As the folder chooser gives it, with its closing separator.
        folder += QLatin1Char('/');
    }

    void asHeadOffice(const QString& kind = CommercialKind) {
        // Whatever edition is open is closed first, so this also works straight after shopSends;
        // `kind` chooses between commercial and industrial books.
        session().closeDatabases();
        openHeadOffice(Company, kind);
    }
    // Head office's books: its warehouses, the shop it sends to, and products in stock at the shop.
    void headOfficeBooks(const QString& kind = CommercialKind) {
        asHeadOffice(kind);
        db().exec("INSERT INTO 仓库档案 (仓库名称) VALUES ('总仓'), (?)", {Shop});
        // Gives the shop a confirmation row, XS00000000 dated 2026-01-02. Tests that expect
        // nothing to change compare against exactly this value.
        db().exec("INSERT INTO 总店已接收记录 (仓库名称, 接收编号, 接收日期) VALUES (?, 'XS00000000', ?)",
                  {Shop, QDate(2026, 1, 2)});
        stockAtShop("螺丝", 10);
        stockAtShop("螺母", 5.5);
        session().closeDatabases();
    }
    // Puts `quantity` into the shop's warehouse and into the product row at price 2 (for example
    // 5.5 gives a total of 11.0). All stock is therefore at the shop, which expectStockAgrees
    // relies on.
    void stockAtShop(const QString& product, double quantity) {
        testing_support::insertFilledRow(db(), tables::StockInLines,
                                         {{columns::CategoryLevel1, "五金"},
                                          {columns::StockInNumber, "2026010001"},
                                          {columns::ProductName, product},
                                          {columns::Specification, "M6"},
                                          {columns::Unit, "个"},
                                          {columns::Quantity, quantity},
                                          {columns::WarehouseName, Shop}});
        testing_support::insertFilledRow(db(), tables::Products,
                                         {{columns::CategoryLevel1, "五金"},
                                          {columns::ProductName, product},
                                          {columns::Specification, "M6"},
                                          {columns::Unit, "个"},
                                          {columns::Quantity, quantity},
                                          {columns::UnitPrice, 2},
                                          {columns::TotalPrice, 2 * quantity}});
    }
    // The shop enters its slips and sends them with its own command.
    void shopSends(const std::vector<Slip>& slips, const QString& company = Company) {
        closeHeadOffice();
        ASSERT_TRUE(loadShop(company));
        // Every warehouse in the shop's books gets the shop's name, so the file names a warehouse
        // head office knows.
        db().exec("UPDATE 仓库档案 SET 仓库名称=?", {Shop});
        // Each line is priced at 2.5, totals quantity × 2.5 and is dated 2026-12-01. A negative
        // quantity is booked as a sales return. The remark is 备 plus the slip number's last
        // character, so XS00000003 gives 备3.
        for (const Slip& s : slips)
            testing_support::insertFilledRow(
                db(), tables::SalesLines,
                {{columns::CategoryLevel1, "五金"},
                 {columns::SalesNumber, s.number},
                 {columns::Buyer, "乙商店"},
                 {columns::ProductName, s.product},
                 {columns::Specification, "M6"},
                 {columns::Unit, "个"},
                 {columns::Quantity, s.quantity},
                 {columns::UnitPrice, 2.5},
                 {columns::TotalPrice, s.quantity * 2.5},
                 {columns::SalesDate, QDate(2026, 12, 1)},
                 {columns::WarehouseName, Shop},
                 {columns::HandledBy, "张三"},
                 {columns::StockOutKind, s.quantity < 0 ? "销售退回" : "销售出库"},
                 {columns::Remark, "备" + s.number.right(1)}});
        // One yes for the send's question; the folder callback ignores its parent and caption and
        // returns `folder`.
        prompts.yes();
        store::SendSalesToHeadOffice(nullptr, [this](QWidget*, const QString&) { return folder; });
        ASSERT_EQ(prompts.last(), "数据发送成功！");
        // Clearing here leaves only the import's prompts in texts() for the checks that follow.
        prompts.clear();
        session().closeDatabases();
    }
    // Head office's main window: 接收门店销售数据 from the menu; `inPreview` acts in "Form9".
    void headOfficeImports(const std::function<void(imports::StoreSalesPreview&)>& inPreview,
                           const QString& kind = CommercialKind) {
        asHeadOffice(kind);
        hqshell::registerWindows();
        mainwindow::setShell(hqshell::hqShell());
        mainwindow::MainWindow w;
        modals.off("Form27");
        // Checks the chooser's caption, then answers it with the exchange folder.
        modals.on("Form27", [this](QDialog& d) {
            auto& f = static_cast<FolderChooser&>(d);
            EXPECT_EQ(f.Label1->text(), "请选择要读入数据的文件夹:");
            f.setFolder(folder);
            f.Toolbar1->press("OK");
        });
        // With no `inPreview` the preview gets no handler; tests pass null where the preview is
        // not expected to open.
        modals.off("Form9");
        if (inPreview)
            modals.on("Form9", [&](QDialog& d) { inPreview(static_cast<imports::StoreSalesPreview&>(d)); });
        QAction* item = w.item("Door_Data_GoIn_Sale");
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }
    static void accept(imports::StoreSalesPreview& p) { p.Toolbar1->press("OK"); }

    db::Database& db() { return *session().Db; }
    QString received() const { return folder + QStringLiteral("发回销售数据.mdb"); }
    QString safetyCopy() const { return folder + QStringLiteral("发回销售数据备份.mdb"); }
    // One row per stock-out line in booking order, with the document number, shop slip number,
    // product, quantity, kind, warehouse, remark and note joined by '|'.
    QStringList documents(const QString& table = tables::StockOutLines) {
        return db().column(
            QStringLiteral("SELECT 出货单号||'|'||门店编号||'|'||产品名称||'|'||数量||'|'||出库类别||'|'||"
                           "仓库名称||'|'||备注||'|'||附加说明 FROM %1 ORDER BY rowid")
                .arg(table));
    }
    // Each product as name=quantity@unit price/total.
    QStringList stock() {
        return db().column("SELECT 产品名称||'='||数量||'@'||单价||'/'||总价 FROM 产品明细 ORDER BY rowid");
    }
    QString confirmation() {
        // All of the shop's confirmation rows, joined by commas, so a duplicate row would show up.
        return db()
            .column("SELECT 接收编号||' '||接收日期 FROM 总店已接收记录 WHERE 仓库名称=?", {Shop})
            .join(u',');
    }
    // The shop's warehouse by the stock formula, and the distribution check of every product.
    void expectStockAgrees(bool industrial = false) {
        // The shop's formula quantity is compared with the product total, which holds only because
        // every unit of stock sits at the shop. atShop stays 0 if the shop is not listed.
        for (const QString& name : {QStringLiteral("螺丝"), QStringLiteral("螺母")}) {
            const ProductKey key{"五金", " ", " ", " ", " ", name, "M6", "个"};
            double atShop = 0;
            for (const auto& w : stock::WarehouseStockFormula(db(), key, industrial))
                if (w.warehouse == Shop) atShop = w.quantity;
            const double total = db().scalar("SELECT 数量 FROM 产品明细 WHERE 产品名称=?", {name}).toDouble();
            EXPECT_NEAR(atShop, total, 1e-9) << name.toStdString();
            EXPECT_EQ(stock::CheckStockDistribution(db(), {key}), stock::DistributionCheck::Agrees);
        }
    }

    // No connection of head office still reads the shop's file.
    void expectFileClosed() {
        for (const db::Row& r : db().rows("PRAGMA database_list"))
            EXPECT_EQ(r.value(1).toString() == "main" || r.value(1).toString() == "temp", true)
                << r.value(1).toString().toStdString();
    }
};

TEST_F(StoreSalesImportTest, EachSlipBecomesOneNumberedDocumentAndTheStockFollows) {
    headOfficeBooks();
    // Five lines make three slips: 3 lines on XS00000001, one on XS00000002 and a −0.3 return on
    // XS00000003.
    shopSends({{"XS00000001", "螺丝", 0.7},
               {"XS00000001", "螺母", 2.35},
               {"XS00000001", "螺丝", 0.1},
               {"XS00000002", "螺母", 0.7},
               {"XS00000003", "螺丝", -0.3}});
    const QByteArray sent = bytesOf(received());
    const QString kept = programFolder() + QStringLiteral("/kept.mdb");
    ASSERT_TRUE(QFile::copy(received(), kept));

    prompts.yes().yes();
    headOfficeImports([](imports::StoreSalesPreview& p) {
        EXPECT_EQ(p.Label1->text(), "门店“一号店”的销售数据如下：");
        EXPECT_EQ(p.DBGrid1->rowCount(), 5);
        testing_support::screenshot(&p, QStringLiteral("Form9"));
        accept(p);
    });
    EXPECT_EQ(prompts.texts(),
              (QStringList{"这是“甲公司”的“一号店”门店发回总店的数据，你确定接收吗？",
                           "发回销售数据的门市或仓库是：“一号店”吗？", "该门店的销售数据已成功接收！"}));
    const QString note = QStringLiteral("此单为接收：一号店的数据！门店销售单号：");
    // Each slip gets its own number, counting up from 2026120001 in the sales month, and each line
    // keeps its slip's remark. The note names the shop and its slip number.
    EXPECT_EQ(documents(),
              (QStringList{"2026120001|XS00000001|螺丝|0.7|销售出库|一号店|备1|" + note + "XS00000001",
                           "2026120001|XS00000001|螺母|2.35|销售出库|一号店|备1|" + note + "XS00000001",
                           "2026120001|XS00000001|螺丝|0.1|销售出库|一号店|备1|" + note + "XS00000001",
                           "2026120002|XS00000002|螺母|0.7|销售出库|一号店|备2|" + note + "XS00000002",
                           "2026120003|XS00000003|螺丝|-0.3|销售退回|一号店|备3|" + note + "XS00000003"}));
    // Every booked document has the sales date and buyer, and its other head fields are blank.
    EXPECT_EQ(
        db().column(
            "SELECT DISTINCT 发货日期||购货单位||特殊说明||始发站||到达站||收货人||托运商 FROM 发出存货"),
        QStringList{"2026-12-01乙商店     "});
    // 10 − 0.7 − 0.1 + 0.3 and 5.5 − 2.35 − 0.7; 单价 kept, 总价 following at it.
    EXPECT_EQ(stock(), (QStringList{"螺丝=9.5@2.0/19.0", "螺母=2.45@2.0/4.9"}));
    expectStockAgrees();
    // The confirmation moves to the highest slip taken in.
    EXPECT_EQ(confirmation(), "XS00000003 2026-12-14");
    EXPECT_EQ(ReadModifyFlag(tables::JournalFlag), "1");
    // After a good import neither the received file nor its safety copy is left, and the chosen
    // folder is cleared.
    EXPECT_FALSE(QFile::exists(received()));
    EXPECT_FALSE(QFile::exists(safetyCopy()));
    EXPECT_TRUE(handOver().ChosenFolder.isEmpty());

    // The same file again: refused, nothing booked, the file as it came, the flag "1".
    ASSERT_TRUE(QFile::copy(kept, received()));
    const auto before = testing_support::tablesText(db());
    prompts.clear();
    prompts.yes().yes();
    headOfficeImports(nullptr);
    EXPECT_EQ(prompts.last(), "此销售数据已接收过！不能重复接收！");
    // Only the first import opened a preview, so the repeat was refused before it.
    EXPECT_EQ(modals.opened().count("Form9"), 1); // the first import's only
    EXPECT_EQ(testing_support::tablesText(db()), before);
    EXPECT_EQ(bytesOf(received()), sent);
    EXPECT_EQ(ReadModifyFlag(tables::JournalFlag), "1");
}

TEST_F(StoreSalesImportTest, AFileRepeatingSlipsBooksOnlyTheNewOnesAndTheConfirmationMovesToItsHighest) {
    headOfficeBooks();
    shopSends({{"XS00000001", "螺丝", 1}});
    prompts.yes().yes();
    headOfficeImports(accept);
    ASSERT_EQ(prompts.last(), "该门店的销售数据已成功接收！");
    prompts.clear();
    // The shop has not heard of the confirmation yet: its next file repeats the first slip.
    session().closeDatabases();
    setEdition(edition);
    ASSERT_TRUE(loadShop(Company));
    // Resets the shop's record of what it last sent, so the next file repeats XS00000001 alongside
    // XS00000002 and XS00000003.
    db().exec("UPDATE 已发送的最大记录 SET 销售单号='XS00000000'");
    shopSends({{"XS00000002", "螺母", 0.1}, {"XS00000003", "螺丝", 2.35}});
    prompts.yes().yes();
    headOfficeImports([this](imports::StoreSalesPreview& p) {
        EXPECT_EQ(p.DBGrid1->rowCount(), 2); // the slip head office has is not listed
        // Printing takes every staged line, the export the listed ones.
        modals.on("Form32", [](QDialog& d) { d.reject(); });
        p.Toolbar3->press("print");
        EXPECT_EQ(handOver().PrintTable, tables::StoreSalesToReceive);
        // The staging table holds all 3 lines from the file, while the preview and the export show
        // only the 2 new ones.
        EXPECT_EQ(db().rows(handOver().PrintSql.sql, handOver().PrintSql.params).size(), 3u);
        modals.on("Form41", [](QDialog& d) { d.reject(); });
        p.Toolbar3->press("TabToExcel");
        EXPECT_EQ(db().rows(handOver().ExportSql.sql, handOver().ExportSql.params).size(), 2u);
        // The file is held while it is taken in: a shop's send into the folder does not replace it.
        exchange::PackageRequest r;
        r.layout = &storeSalesPackage();
        r.folder = folder;
        r.sourcePath = received();
        // While the preview holds the received file, a shop package written into the folder throws
        // PackageInTheWay instead of replacing the file.
        EXPECT_THROW(exchange::WritePackage(r), exchange::PackageInTheWay);
        accept(p);
    });
    EXPECT_EQ(db().column("SELECT 出货单号||门店编号 FROM 发出存货 ORDER BY rowid"),
              (QStringList{"2026120001XS00000001", "2026120002XS00000002", "2026120003XS00000003"}));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 发送数据_待接门店销售收数据").toInt(), 3);
    // Only the new slips are booked: screws 10 − 1 − 2.35 = 6.65, nuts 5.5 − 0.1 = 5.4.
    EXPECT_EQ(stock(), (QStringList{"螺丝=6.65@2.0/13.3", "螺母=5.4@2.0/10.8"}));
    expectStockAgrees();
    EXPECT_EQ(confirmation(), "XS00000003 2026-12-14");
}

TEST_F(StoreSalesImportTest, HeadOfficesRenamesAfterTheShopsSalesAreReplayedOnTheWorkingCopy) {
    headOfficeBooks();
    shopSends({{"XS00000001", "螺丝", 0.7}, {"XS00000002", "螺母", 0.1}});
    const QByteArray sent = bytesOf(received());
    // Head office renames a product and the shop's warehouse after the shop sold under the old names.
    asHeadOffice();
    renameAtHeadOffice(tables::Products, columns::ProductName, "螺丝", "螺钉");
    renameAtHeadOffice(tables::Warehouses, columns::WarehouseName, Shop, "东店");

    // Declined once: the preview showed the new names, the received file is as the shop wrote it.
    prompts.yes().yes();
    headOfficeImports([](imports::StoreSalesPreview& p) {
        EXPECT_EQ(p.Label1->text(), "门店“东店”的销售数据如下：");
        p.Toolbar2->press("NO");
    });
    // Declining the preview leaves the received file byte for byte as the shop sent it, even
    // though the preview showed the new names.
    EXPECT_EQ(bytesOf(received()), sent);
    prompts.clear();

    prompts.yes().yes();
    headOfficeImports(accept);
    EXPECT_EQ(prompts.texts(),
              (QStringList{"这是“甲公司”的“东店”门店发回总店的数据，你确定接收吗？",
                           "发回销售数据的门市或仓库是：“东店”吗？", "该门店的销售数据已成功接收！"}));
    EXPECT_EQ(db().column("SELECT 产品名称||'/'||仓库名称 FROM 发出存货 ORDER BY rowid"),
              (QStringList{"螺钉/东店", "螺母/东店"}));
    // Screws, now named 螺钉: 10 − 0.7 = 9.3; nuts 5.5 − 0.1 = 5.4.
    EXPECT_EQ(stock(), (QStringList{"螺钉=9.3@2.0/18.6", "螺母=5.4@2.0/10.8"}));
    EXPECT_EQ(db().column("SELECT 仓库名称||' '||接收编号 FROM 总店已接收记录"),
              QStringList{"东店 XS00000002"});
    EXPECT_EQ(stock::CheckStockDistributionWhere(db(), {}), stock::DistributionCheck::Agrees);
}

// The shop's next file written over the one head office is previewing (a synchronised folder) was never
// read: the slips read are booked, the next file stays byte for byte with a word that it changed, and the
// safety copy of what was read goes; the next import takes in what it adds.
TEST_F(StoreSalesImportTest, AFileWrittenOverWhileThePreviewShowsItStaysAndOnlyTheSlipsReadAreBooked) {
    headOfficeBooks();
    shopSends({{"XS00000001", "螺丝", 0.7}});
    const QByteArray first = bytesOf(received());
    // The shop sells again and sends before head office's confirmation reaches it: XS00000001 and 2.
    shopSends({{"XS00000002", "螺母", 2.35}});
    const QByteArray next = bytesOf(received());
    // Overwrites the received file in place, truncating it, with the given bytes.
    const auto writeOver = [this](const QByteArray& bytes) {
        QFile f(received());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    // The first file, holding only XS00000001, is put back, so the preview reads that file.
    writeOver(first);

    prompts.yes().yes();
    headOfficeImports([&](imports::StoreSalesPreview& p) {
        writeOver(next);
        accept(p);
    });
    EXPECT_EQ(prompts.texts(),
              (QStringList{"这是“甲公司”的“一号店”门店发回总店的数据，你确定接收吗？",
                           "发回销售数据的门市或仓库是：“一号店”吗？", "该门店的销售数据已成功接收！",
                           "数据文件“发回销售数据.mdb”在读取后已被改动或替换，此文件没有删除！"}));
    // Only the slip that was read is booked: screws 10 − 0.7 = 9.3, and the nuts stay at 5.5.
    EXPECT_EQ(db().column("SELECT 出货单号||门店编号 FROM 发出存货 ORDER BY rowid"),
              QStringList{"2026120001XS00000001"});
    EXPECT_EQ(stock(), (QStringList{"螺丝=9.3@2.0/18.6", "螺母=5.5@2.0/11.0"}));
    EXPECT_TRUE(confirmation().startsWith("XS00000001 "));
    EXPECT_EQ(bytesOf(received()), next);
    EXPECT_FALSE(QFile::exists(safetyCopy()));
    EXPECT_EQ(ReadModifyFlag(tables::JournalFlag), "1");

    prompts.clear();
    prompts.yes().yes();
    headOfficeImports(accept);
    // The next import skips XS00000001, which is already confirmed, and books XS00000002: nuts 5.5
    // − 2.35 = 3.15.
    EXPECT_EQ(prompts.last(), "该门店的销售数据已成功接收！");
    EXPECT_EQ(db().column("SELECT 出货单号||门店编号 FROM 发出存货 ORDER BY rowid"),
              (QStringList{"2026120001XS00000001", "2026120002XS00000002"}));
    EXPECT_EQ(stock(), (QStringList{"螺丝=9.3@2.0/18.6", "螺母=3.15@2.0/6.3"}));
    expectStockAgrees();
    EXPECT_FALSE(QFile::exists(received()));
}

TEST_F(StoreSalesImportTest, AnIndustrialCompanyBooksIntoItsSalesTable) {
    headOfficeBooks(IndustrialKind);
    shopSends({{"XS00000001", "螺丝", 0.1}, {"XS00000002", "螺丝", 0.7}});
    prompts.yes().yes();
    headOfficeImports(accept, IndustrialKind);
    EXPECT_EQ(prompts.last(), "该门店的销售数据已成功接收！");
    // An industrial company books into its sales table and leaves the commercial one empty; screws
    // 10 − 0.1 − 0.7 = 9.2.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 发出存货").toInt(), 0);
    EXPECT_EQ(db().column("SELECT 出货单号||门店编号 FROM 销售出货 ORDER BY rowid"),
              (QStringList{"2026120001XS00000001", "2026120002XS00000002"}));
    EXPECT_EQ(stock().first(), "螺丝=9.2@2.0/18.4");
    expectStockAgrees(true);
}

TEST_F(StoreSalesImportTest, AnUnknownProductFailsTheStockCheckAndTheNextStartPutsTheBooksBack) {
    headOfficeBooks();
    shopSends({{"XS00000001", "螺丝", 1}, {"XS00000002", "不认识的", 1}, {"XS00000003", "螺母", 1}});
    const QByteArray sent = bytesOf(received());
    asHeadOffice();
    const auto before = testing_support::tablesText(db());
    prompts.yes().yes();
    headOfficeImports(accept);
    // The failed stock check ends the program with the journal flag at "0". The received file and
    // its safety copy both keep the sent bytes, and no connection still reads the file.
    EXPECT_EQ(prompts.last(), FailedAndQuit);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(ReadModifyFlag(tables::JournalFlag), "0");
    EXPECT_EQ(bytesOf(received()), sent);
    EXPECT_EQ(bytesOf(safetyCopy()), sent);
    expectFileClosed();

    // The next start: the journal copy is put back and nothing of the import remains.
    asHeadOffice();
    // Reopening restores the books from the journal copy. The staging table is left out of the
    // comparison below.
    EXPECT_EQ(ReadModifyFlag(tables::JournalFlag), "1");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 发出存货").toInt(), 0);
    EXPECT_EQ(stock(), (QStringList{"螺丝=10.0@2.0/20.0", "螺母=5.5@2.0/11.0"}));
    EXPECT_EQ(confirmation(), "XS00000000 2026-01-02");
    auto after = testing_support::tablesText(db());
    after.remove(tables::StoreSalesToReceive);
    auto was = before;
    was.remove(tables::StoreSalesToReceive);
    EXPECT_EQ(after, was);
}

TEST_F(StoreSalesImportTest, AnotherCompanysFileIsRefusedBeforeAnyQuestion) {
    headOfficeBooks();
    shopSends({{"XS00000001", "螺丝", 1}}, QStringLiteral("乙公司"));
    const QByteArray sent = bytesOf(received());
    headOfficeImports(nullptr);
    // A file from another company is refused with a single message, before any question, any
    // safety copy or any journal copy.
    EXPECT_EQ(prompts.texts(), QStringList{"此时门店版的使用单位是“甲公司”\r发来商品数据的单位是“乙公司”\r"
                                           "   使用单位不一样！不能接收数据！"});
    EXPECT_FALSE(QFile::exists(safetyCopy()));
    EXPECT_FALSE(QDir(JournalFolder()).exists(companyDatabaseName()));
    EXPECT_EQ(bytesOf(received()), sent);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 发出存货").toInt(), 0);
}

TEST_F(StoreSalesImportTest, AFileWhoseSafetyCopyCannotBeMadeIsNotTakenIn) {
    headOfficeBooks();
    shopSends({{"XS00000001", "螺丝", 1}});
    const QByteArray sent = bytesOf(received());
    // A directory at the safety copy's path stops the copy from being written.
    ASSERT_TRUE(QDir().mkpath(safetyCopy())); // a folder in the copy's place
    headOfficeImports(nullptr);
    EXPECT_EQ(prompts.texts(), QStringList{"不能建立接收数据的安全副本“" + QDir::cleanPath(safetyCopy()) +
                                           "”，数据没有接收！"});
    // Nothing was read: no preview opened and the confirmation and flag are as seeded.
    EXPECT_EQ(modals.opened().count("Form9"), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 发出存货").toInt(), 0);
    EXPECT_EQ(confirmation(), "XS00000000 2026-01-02");
    EXPECT_EQ(ReadModifyFlag(tables::JournalFlag), "1");
    EXPECT_EQ(bytesOf(received()), sent);
    expectFileClosed();
}

TEST_F(StoreSalesImportTest, AFileLeftAfterTheBookingIsNamed) {
    headOfficeBooks();
    shopSends({{"XS00000001", "螺丝", 1}});
    const QString exchange = QFileInfo(received()).absolutePath();
    std::unique_ptr<testing_support::FileRightsHold> rights;
    prompts.yes().yes();
    headOfficeImports([&](imports::StoreSalesPreview& p) {
        // The exchange folder turned read-only meanwhile: nothing in it can be removed.
        rights = std::make_unique<testing_support::FileRightsHold>();
        // Owner read and execute only: the folder can no longer be written to, so no file in it
        // can be deleted. Write permission is restored before the checks so the files can be
        // cleaned up later.
        ASSERT_TRUE(QFile::setPermissions(exchange, QFile::ReadOwner | QFile::ExeOwner));
        accept(p);
    });
    ASSERT_TRUE(QFile::setPermissions(exchange, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    rights.reset();
    // mid(2) skips the two questions; both files that were left are named in the message.
    EXPECT_EQ(prompts.texts().mid(2),
              (QStringList{"该门店的销售数据已成功接收！", "数据已接收，但下列文件没能删除：\n" +
                                                             QDir::cleanPath(received()) + "\n" +
                                                             QDir::cleanPath(safetyCopy())}));
    EXPECT_EQ(documents().size(), 1);
    EXPECT_TRUE(QFile::exists(received()));
    EXPECT_TRUE(QFile::exists(safetyCopy()));
}

// A link put in the received file's place after it was read is not what was taken in: it stays, and
// the user is told.
TEST_F(StoreSalesImportTest, ALinkPutInTheReceivedFilesPlaceStays) {
    headOfficeBooks();
    shopSends({{"XS00000001", "螺丝", 1}});
    const QString moved = programFolder() + QStringLiteral("/moved.mdb");
    prompts.yes().yes();
    headOfficeImports([&](imports::StoreSalesPreview& p) {
        // The received file is moved away and a symbolic link to it takes its place.
        ASSERT_TRUE(QFile::rename(received(), moved));
        ASSERT_TRUE(QFile::link(moved, received()));
        accept(p);
    });
    EXPECT_EQ(prompts.texts().mid(2),
              (QStringList{"该门店的销售数据已成功接收！",
                           "数据文件“发回销售数据.mdb”在读取后已被改动或替换，此文件没有删除！"}));
    EXPECT_EQ(documents().size(), 1);
    EXPECT_TRUE(QFileInfo(received()).isSymLink());
    EXPECT_TRUE(QFile::exists(moved));
    EXPECT_FALSE(QFile::exists(safetyCopy()));
}

// A file the user puts in the safety copy's place while the preview shows is not the copy made: after the
// import it stays byte for byte, without a word; the copy made goes.
TEST_F(StoreSalesImportTest, AFilePutInTheSafetyCopysPlaceStaysAfterTheImport) {
    const QString mine = programFolder() + QStringLiteral("/我的备份.mdb");
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    // What the user does while the preview shows; the bytes then left in the safety copy's place (none:
    // nothing there).
    struct Case {
        const char* name;
        std::function<QByteArray()> meanwhile;
    };
    // Replaces the safety copy with a different file holding `bytes`, and returns those bytes as
    // what should remain.
    const auto moveIn = [&](const QByteArray& bytes) {
        write(mine, bytes);
        EXPECT_TRUE(QFile::remove(safetyCopy()));
        EXPECT_TRUE(QFile::rename(mine, safetyCopy()));
        return bytes;
    };
    const std::vector<Case> cases{
        {"the copy made, untouched", [] { return QByteArray(); }},
        {"another file moved into its place", [&] { return moveIn("我的文件"); }},
        {"a file of the same bytes moved into its place", [&] { return moveIn(bytesOf(safetyCopy())); }},
        {"other bytes written into it",
         [&] {
             write(safetyCopy(), "改过");
             return QByteArray("改过");
         }},
    };
    headOfficeBooks();
    int slip = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round sends the next slip number, padded to 8 digits (1 gives XS00000001), so every
        // round books one more line.
        shopSends({{QStringLiteral("XS%1").arg(++slip, 8, 10, QLatin1Char('0')), "螺丝", 0.7}});
        QByteArray left;
        prompts.yes().yes();
        headOfficeImports([&](imports::StoreSalesPreview& p) {
            left = c.meanwhile();
            accept(p);
        });
        EXPECT_EQ(prompts.texts().mid(2), QStringList{"该门店的销售数据已成功接收！"});
        EXPECT_EQ(documents().size(), slip);
        EXPECT_FALSE(QFile::exists(received()));
        if (left.isEmpty())
            EXPECT_FALSE(QFile::exists(safetyCopy()));
        else
            EXPECT_EQ(bytesOf(safetyCopy()), left);
        // Clears what the round left so the next round starts without a safety copy.
        QFile::remove(safetyCopy());
        prompts.clear();
    }
}

TEST_F(StoreSalesImportTest, ADeclinedPreviewBooksNothingAndKeepsANewStoresConfirmationRow) {
    headOfficeBooks();
    // A shop head office has sent goods to but that has no confirmation row yet.
    asHeadOffice();
    // With no confirmation row, the sent transfer slip below is all that ties the shop to head
    // office.
    db().exec("DELETE FROM 总店已接收记录");
    testing_support::insertFilledRow(db(), tables::TransferSlips,
                                     {{columns::TransferNumber, "000000001"},
                                      {columns::FromWarehouse, "总仓"},
                                      {columns::ToWarehouse, Shop},
                                      {columns::Sent, "1"}});
    shopSends({{"XS00000001", "螺丝", 1}});
    for (const char* way : {"NO", "quit"}) {
        prompts.clear();
        prompts.yes().yes();
        headOfficeImports([way](imports::StoreSalesPreview& p) {
            if (QLatin1String(way) == QLatin1String("NO"))
                p.Toolbar2->press("NO");
            else
                p.Toolbar3->press("quit");
        });
        // Only the two questions were asked; declining or quitting books nothing.
        EXPECT_EQ(prompts.texts().size(), 2) << way;
        EXPECT_EQ(db().scalar("SELECT count(*) FROM 发出存货").toInt(), 0);
        // A confirmation row XS00000000 dated at import time is created for the new shop, and it
        // stays after a decline.
        EXPECT_EQ(confirmation(), "XS00000000 2026-12-14");
        EXPECT_EQ(ReadModifyFlag(tables::JournalFlag), "1");
        // The received file and its safety copy both remain, and neither is still open.
        EXPECT_TRUE(QFile::exists(received()));
        EXPECT_TRUE(QFile::exists(safetyCopy()));
        expectFileClosed();
    }
}

TEST_F(StoreSalesImportTest, APreviewThatCannotLoadShowsWhyAndOffersOnlyCancel) {
    headOfficeBooks();
    shopSends({{"XS00000001", "螺丝", 1}});
    asHeadOffice();
    // The staging table refuses every row (its layout stays whole, so the books still open).
    db().exec("CREATE TRIGGER refuse_staging BEFORE INSERT ON 发送数据_待接门店销售收数据 "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    prompts.yes().yes();
    headOfficeImports([](imports::StoreSalesPreview& p) {
        EXPECT_FALSE(p.loaded());
        EXPECT_FALSE(p.Toolbar1->button("OK")->isEnabled());
        // Calling the OK handler directly, even though the button is disabled, still does not
        // accept the import.
        p.Toolbar1_ButtonClick();
        EXPECT_FALSE(p.ImportAccepted());
        p.Toolbar2->press("NO");
    });
    ASSERT_EQ(prompts.texts().size(), 3);
    EXPECT_TRUE(prompts.texts().at(2).startsWith("读取门店发回的销售数据失败，只能取消接收！"));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 发出存货").toInt(), 0);
    EXPECT_EQ(ReadModifyFlag(tables::JournalFlag), "1");
}

TEST_F(StoreSalesImportTest, AMonthWithoutNumbersForEverySlipRefusesBeforeAnythingChanges) {
    headOfficeBooks();
    asHeadOffice();
    // 2026129998 leaves only 2026129999 free in December, one number for two slips.
    testing_support::insertFilledRow(db(), tables::StockOutLines, {{columns::DeliveryNumber, "2026129998"}});
    // A later month's number does not count for the working month.
    testing_support::insertFilledRow(db(), tables::StockOutLines, {{columns::DeliveryNumber, "2027010005"}});
    shopSends({{"XS00000001", "螺丝", 1}, {"XS00000002", "螺丝", 1}});
    prompts.yes().yes();
    headOfficeImports(nullptr);
    EXPECT_EQ(prompts.last(), "本月的出库单号只够再填制1张，不能接收2张门店销售单！");
    // The refusal comes before anything changes: the 2 rows are the ones inserted above.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 发出存货").toInt(), 2);
    EXPECT_EQ(confirmation(), "XS00000000 2026-01-02");
    EXPECT_EQ(ReadModifyFlag(tables::JournalFlag), "1");

    // With 2026129998 gone and 2027010005 belonging to another month, numbering restarts at
    // 2026120001.
    db().exec("DELETE FROM 发出存货 WHERE 出货单号='2026129998'");
    prompts.clear();
    prompts.yes().yes();
    headOfficeImports(accept);
    EXPECT_EQ(db().column("SELECT 出货单号 FROM 发出存货 WHERE 门店编号<>' ' ORDER BY rowid"),
              (QStringList{"2026120001", "2026120002"}));
}

TEST_F(StoreSalesImportTest, ABookedDocumentOpensReadOnlyInTheStockOutWindow) {
    headOfficeBooks();
    shopSends({{"XS00000001", "螺丝", 0.7}});
    prompts.yes().yes();
    headOfficeImports(accept);
    ASSERT_EQ(prompts.last(), "该门店的销售数据已成功接收！");
    prompts.clear();
    session().StockOutTable = tables::StockOutLines;
    handOver().DocTypeName = QStringLiteral("销售出库单");
    stockout::StockOutDocument w(nullptr);
    w.show();
    prompts.type("2026120001");
    w.Toolbar1->press("append4");
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    // The guard refuses edits to a document booked from a shop and shows the message checked
    // below.
    EXPECT_FALSE(w.StoreSalesReadOnlyGuard());
    EXPECT_EQ(prompts.last(), "这是从门店接收的销售数据，不能修改！");
    w.close();
}

} // namespace
