#include "company/company_bootstrap.h"
#include "company/crash_journal.h"
#include "company/exchange_packages.h"
#include "core/company_schema.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "exchange/package_writer.h"
#include "platform/db/recordset.h"
#include "platform/os/file_lock.h"
#include "platform/os/settings_file.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/scripted_prompts.h"
#include "store/transfer_receipt_window.h"
#include "tests/store/store_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/prompts_with_hook.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"
#include "tests/support/table_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <filesystem>
#include <functional>

using namespace core;
using namespace company;
using testing_support::Cells;
using testing_support::rowsText;
namespace tables = core::tables;
namespace store_tables = core::store_tables;

namespace {

using testing_support::bytesOf;

const QString Shop = QStringLiteral("甲店");
const QString Received = QStringLiteral("数据已成功接收！");
const QString Fatal = QStringLiteral("接收数据失败!本系统将自动退出,请重新登陆后再试一次!");

class TransferReceiptTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(loadShop(Shop));
        // Head office's books of the same company, in a file of their own.
        hqPath = programFolder() + QStringLiteral("/hq.mdb");
        hq = db::Database::open(hqPath, os::databasePassword(), db::Database::Mode::CreateNew);
        db::createMissingTables(*hq, companySchema(false, Shop));
        folder = programFolder() + QStringLiteral("/usb");
        QDir().mkpath(folder);
        hqRow(tables::Categories, {{"一级类型", "五金"}});
        hqRow(tables::Categories, {{"一级类型", "五金"}, {"二级类型", "紧固件"}});
        hqRow(tables::ReceiptConfirmations,
              {{"仓库名称", "南店"}, {"接收编号", "XS00000003"}, {"接收日期", QDate(2026, 3, 4)}});
        hqRow(tables::ReceiptConfirmations,
              {{"仓库名称", "北店"}, {"接收编号", "XS00000009"}, {"接收日期", QDate(2026, 3, 4)}});
        hqRow(tables::ReturnReceiptConfirmations,
              {{"仓库名称", "南店"}, {"接收编号", "000000004"}, {"接收日期", QDate(2026, 3, 6)}});
    }
    void TearDown() override {
        hq.reset();
        StoreTest::TearDown();
    }
    db::Database& store() { return *session().Db; }
    void hqRow(const QString& table, const Cells& cells) {
        testing_support::insertFilledRow(*hq, table, cells);
    }
    void line(const char* number, const char* to, const char* product, double quantity,
              const char* from = "总仓", const char* level2 = "紧固件") {
        hqRow(tables::TransferSlips, {{"一级类型", "五金"},
                                      {"二级类型", level2},
                                      {"调拔单号", number},
                                      {"调拔日期", QDate(2026, 3, 4)},
                                      {"发货仓库", from},
                                      {"收货仓库", to},
                                      {"产品名称", product},
                                      {"规格型号", "M3"},
                                      {"单位", "个"},
                                      {"数量", quantity},
                                      {"发送否", "1"}});
    }
    void logEntry(const char* number, const char* table, const QString& statement) {
        hqRow(tables::MasterDataChangeLog,
              {{"编号", number}, {"修改表名", table}, {"修改语句", statement}, {"执行否", "否"}});
    }
    // Writes the package of one slip for one shop, as head office's send selects it.
    QString send(const QString& slip, const QString& shop = QStringLiteral("南店"),
                 const QString& slipColumn = QStringLiteral("调拔单号")) {
        exchange::PackageRequest r;
        r.layout = &transferPackage();
        r.folder = folder;
        r.sourcePath = hqPath;
        r.rows = {{"发送数据_商品调拔", slipColumn, exchange::RowFilter::Op::Equal,
                   slipColumn == QStringLiteral("调拔单号") ? slip : shop},
                  {"发送数据_总店已接收记录", "仓库名称", exchange::RowFilter::Op::Equal, shop},
                  {"发送数据_总店已接收记录_分店退库", "仓库名称", exchange::RowFilter::Op::Equal, shop}};
        r.sender = {Shop};
        return exchange::WritePackage(r);
    }
    QString packagePath() const { return QDir(folder).filePath(QStringLiteral("调拔到门店的数据.mdb")); }
    // The menu entry over the chosen folder, with 接收数据 pressed in the receive window.
    void receive() {
        modals.off(QStringLiteral("Form2"));
        modals.on(QStringLiteral("Form2"), [](QDialog& d) {
            static_cast<store::TransferReceiptWindow&>(d).Toolbar1->press(QStringLiteral("OK"));
        });
        store::OpenTransferReceipt(nullptr, [this](QWidget*, const QString&) { return folder; });
    }
    QString flag() { return ReadModifyFlag(store_tables::JournalFlag); }
    QStringList products() {
        return store().column(
            QStringLiteral("SELECT 一级类型||'/'||二级类型||'/'||产品名称||'/'||规格型号||'/'||单位||'='||"
                           "数量||'@'||单价||'/'||总价 FROM 产品明细 ORDER BY rowid"));
    }
    QString first(const QString& table) {
        return store()
            .scalar(QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(table))
            .toString();
    }

    QString hqPath;
    std::unique_ptr<db::Database> hq;
    QString folder;
};

// The first receipt asks both questions, binds the shop to the transfer's warehouse, takes over head
// office's tables, adds the goods (a new product at 单价 0, two lines of one product both counted, an
// existing product raised with its 总价 following at its 单价), records the number and removes the file.
TEST_F(TransferReceiptTest, TheFirstReceiptBindsTheShopTakesOverHeadOfficesTablesAndAddsTheGoods) {
    line("000000001", "南店", "螺丝", 2.35);
    line("000000001", "南店", "螺母", 0.1);
    line("000000001", "南店", "螺母", 0.2);
    line("000000001", "南店", "垫片", 0.7);
    line("000000002", "南店", "铆钉", 5);
    logEntry("00000001", "仓库档案", "UPDATE 仓库档案 SET 仓库名称='南店' WHERE 仓库名称='南库'");
    logEntry("00000002", "发出存货", "UPDATE 发出存货 SET 仓库名称='南店' WHERE 仓库名称='南库'");
    testing_support::insertFilledRow(store(), tables::Products,
                                     {{"一级类型", "五金"},
                                      {"二级类型", "紧固件"},
                                      {"产品名称", "垫片"},
                                      {"规格型号", "M3"},
                                      {"单位", "个"},
                                      {"数量", 1.1},
                                      {"单价", 2.5},
                                      {"总价", 2.75}});
    send("000000001");
    prompts.yes().yes();
    receive();

    EXPECT_EQ(prompts.texts(),
              (QStringList{"这是“甲店”的总店发送给“南店”的数据，你确定接收吗？",
                           "如果接收此次数据，今后此门店就只能接收总店发给“南店”的数据，你确定接收吗？",
                           Received}));
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(products(),
              (QStringList{"五金/紧固件/垫片/M3/个=1.8@2.5/4.5", "五金/紧固件/螺丝/M3/个=2.35@0.0/0.0",
                           "五金/紧固件/螺母/M3/个=0.3@0.0/0.0"}));
    EXPECT_EQ(rowsText(store(), tables::Warehouses), QStringList{"南店"});
    EXPECT_EQ(rowsText(store(), store_tables::HeadOfficeMainWarehouse), QStringList{"总仓"});
    EXPECT_EQ(rowsText(store(), tables::Categories), rowsText(*hq, tables::Categories));
    EXPECT_EQ(rowsText(store(), tables::MasterDataChangeLog), rowsText(*hq, tables::MasterDataChangeLog));
    EXPECT_EQ(rowsText(store(), tables::DecimalPattern), QStringList{"0.00"});
    EXPECT_EQ(rowsText(store(), tables::ReceiptConfirmations).size(), 1);
    EXPECT_TRUE(rowsText(store(), tables::ReceiptConfirmations).front().contains("XS00000003"));
    EXPECT_EQ(rowsText(store(), tables::ReturnReceiptConfirmations).size(), 1);
    // The log ran (the 发出存货 entry skipped but counted).
    EXPECT_EQ(first(store_tables::LastChangeRun), "00000002");
    EXPECT_EQ(first(store_tables::ReceivedTransferNumbers), "000000001");
    EXPECT_EQ(store().scalar("SELECT 接收日期 FROM 接收数据编号").toDate(), session().WorkDate);
    EXPECT_EQ(rowsText(store(), store_tables::ReceivedTransfers).size(), 4);
    EXPECT_EQ(rowsText(store(), store_tables::ReceivedTransfers),
              rowsText(store(), store_tables::TransferToReceive))
        << "the lines appended as the staging table holds them, in its order";
    EXPECT_EQ(rowsText(store(), store_tables::TransferToReceive).size(), 4)
        << "the staging table stays filled";
    for (const QString& t : store().tables())
        EXPECT_FALSE(t.startsWith(QStringLiteral("发送数据_")) && t != store_tables::TransferToReceive)
            << t.toStdString();
    EXPECT_EQ(store().scalar("PRAGMA secure_delete").toInt(), 1)
        << "freed pages are overwritten again after the copies are dropped";
    EXPECT_EQ(flag(), "1");
    EXPECT_FALSE(QFile::exists(packagePath()));
}

// A second reading of the same file: refused with the date and time of the first, the store and the file
// as they were; the file's own bytes never change, since only a private copy is ever opened.
TEST_F(TransferReceiptTest, TheSameFileAgainIsRefusedWithTheTimeOfTheFirstReceiptAndStaysByteIdentical) {
    line("000000001", "南店", "螺丝", 2.35);
    logEntry("00000001", "产品明细",
             "UPDATE 产品明细 SET 产品名称='螺钉' WHERE 一级类型='五金' AND 二级类型='紧固件' AND 三级类型=' "
             "' AND "
             "四级类型=' ' AND 五级类型=' ' AND 产品名称='螺丝' AND 规格型号='M3' AND 单位='个'");
    send("000000001");
    const QByteArray sent = bytesOf(packagePath());
    const QString kept = programFolder() + QStringLiteral("/kept.mdb");
    ASSERT_TRUE(QFile::copy(packagePath(), kept));
    prompts.yes().yes();
    receive();
    ASSERT_EQ(prompts.last(), Received);
    const QStringList after = products();
    ASSERT_EQ(after, QStringList{"五金/紧固件/螺丝/M3/个=2.35@0.0/0.0"})
        << "the rename came before the goods";

    ASSERT_TRUE(QFile::copy(kept, packagePath()));
    prompts.clear();
    const auto before = testing_support::tablesText(store());
    receive();
    const QDateTime at = store().scalar("SELECT 接收时间 FROM 接收数据编号").toDateTime();
    const QDate on = session().WorkDate;
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("此单数据已于：%1年%2月%3日%4点%5分%6秒接收完毕！不能再从复接收！")
                              .arg(on.year())
                              .arg(on.month())
                              .arg(on.day())
                              .arg(at.time().hour())
                              .arg(at.time().minute())
                              .arg(at.time().second())});
    EXPECT_EQ(testing_support::tablesText(store()), before);
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(bytesOf(packagePath()), sent);
}

// Another company's file is refused before anything is copied, asked or written.
TEST_F(TransferReceiptTest, AnotherCompanysFileIsRefusedBeforeTheBackupWithTheThreeLineMessage) {
    line("000000001", "南店", "螺丝", 2.35);
    exchange::PackageRequest r;
    r.layout = &transferPackage();
    r.folder = folder;
    r.sourcePath = hqPath;
    r.sender = {QStringLiteral("乙公司 ")};
    exchange::WritePackage(r);
    const QByteArray sent = bytesOf(packagePath());
    const auto before = testing_support::tablesText(store());
    receive();
    EXPECT_EQ(prompts.texts(), QStringList{"此时门店版的使用单位是“甲店”\r发来商品数据的单位是“乙公司 ”\r"
                                           "   使用单位不一样！不能接收数据！"});
    EXPECT_EQ(modals.opened(), QStringList{}) << "the receive window is not shown";
    modals.off(QStringLiteral("Form2"));
    EXPECT_EQ(testing_support::tablesText(store()), before);
    EXPECT_FALSE(QDir(JournalFolder()).exists()) << "nothing copied";
    EXPECT_EQ(bytesOf(packagePath()), sent);
}

// Files refused whole before anything is written: the slip, the warehouses and the tables are checked
// first. (The main warehouse is checked once a receipt has recorded one.)
TEST_F(TransferReceiptTest, APackageOfMoreThanOneSlipAnotherSendingWarehouseOrAMissingTableIsRefusedWhole) {
    testing_support::insertFilledRow(store(), store_tables::HeadOfficeMainWarehouse, {{"仓库名称", "总仓"}});
    line("000000001", "南店", "螺丝", 2.35);
    line("000000002", "南店", "螺母", 0.7);
    line("000000003", "北店", "垫片", 0.1, "二仓");
    logEntry("00000001", "仓库档案", "UPDATE 仓库档案 SET 仓库名称='南店' WHERE 仓库名称='南库'");
    struct Case {
        const char* what;
        std::function<void()> write;
        QString message;
    };
    const QString file = QStringLiteral("调拔到门店的数据.mdb");
    const std::vector<Case> cases{
        {"two slips", [&] { send({}, "南店", "收货仓库"); },
         QStringLiteral("数据文件“%1”中有不止一张调拔单，不能接收！").arg(file)},
        {"another sending warehouse", [&] { send("000000003", "北店"); },
         QStringLiteral("不能接收此次数据！此调拔单的发货仓库是“二仓”，总店主仓库是“总仓”！")},
        {"no lines", [&] { send("000000009"); },
         QStringLiteral("数据文件“%1”中没有调拔商品，不能接收！").arg(file)},
        {"a missing table",
         [&] {
             send("000000001");
             auto pkg =
                 db::Database::open(packagePath(), os::databasePassword(), db::Database::Mode::OpenExisting);
             pkg->dropTable(QStringLiteral("发送数据_小数位数"));
         },
         QStringLiteral("数据文件“%1”中没有“发送数据_小数位数”表，不能接收！").arg(file)},
    };
    const auto before = testing_support::tablesText(store());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        const QByteArray sent = bytesOf(packagePath());
        prompts.clear();
        receive();
        modals.off(QStringLiteral("Form2"));
        EXPECT_EQ(prompts.texts(), QStringList{c.message});
        EXPECT_EQ(flag(), "1");
        EXPECT_EQ(bytesOf(packagePath()), sent);
        EXPECT_EQ(testing_support::tablesText(store()).value(tables::Products),
                  before.value(tables::Products));
        EXPECT_EQ(first(store_tables::LastChangeRun), "00000000") << "no entry of a refused file runs";
    }
}

// Head office may send a negative quantity, taking goods back out of the shop: taken in only as far as the
// shop holds them, summed over the slip's lines at the pattern; otherwise refused before the receive window
// shows, the books and the file as they were.
TEST_F(TransferReceiptTest, GoodsTakenBackOutOfTheShopMustBeThere) {
    testing_support::insertFilledRow(store(), tables::Products,
                                     {{"一级类型", "五金"},
                                      {"二级类型", "紧固件"},
                                      {"产品名称", "螺丝"},
                                      {"规格型号", "M3"},
                                      {"单位", "个"},
                                      {"数量", 2.35},
                                      {"单价", 2},
                                      {"总价", 4.7}});
    struct Case {
        const char* slip;
        std::vector<std::pair<const char*, double>> lines;
        QString refusal; // none: taken in
        QStringList products;
    };
    const std::vector<Case> cases{
        {"000000001", {{"螺丝", -3}, {"螺丝", 1}}, {}, {"五金/紧固件/螺丝/M3/个=0.35@2.0/0.7"}},
        {"000000002",
         {{"螺丝", -0.4}},
         "不能接收此次数据！调拔单“000000002”从门店调出商品“螺丝 M3 个”0.40个，门店的库存量只有0.35个！",
         {"五金/紧固件/螺丝/M3/个=0.35@2.0/0.7"}},
        {"000000003",
         {{"螺丝", -0.35}, {"垫片", 0.7}},
         {},
         {"五金/紧固件/螺丝/M3/个=0.0@2.0/0.0", "五金/紧固件/垫片/M3/个=0.7@0.0/0.0"}},
        {"000000004",
         {{"垫片", 0.1}, {"螺母", -0.1}},
         "不能接收此次数据！调拔单“000000004”从门店调出商品“螺母 M3 个”0.10个，门店的库存量只有0.00个！",
         {"五金/紧固件/螺丝/M3/个=0.0@2.0/0.0", "五金/紧固件/垫片/M3/个=0.7@0.0/0.0"}},
        {"000000005",
         {{"垫片", -0.3}, {"螺丝", 0.1}, {"垫片", -0.5}, {"螺丝", -5}},
         "不能接收此次数据！调拔单“000000005”从门店调出商品“垫片 M3 个”0.80个，门店的库存量只有0.70个！",
         {"五金/紧固件/螺丝/M3/个=0.0@2.0/0.0", "五金/紧固件/垫片/M3/个=0.7@0.0/0.0"}},
    };
    bool bound = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip);
        for (const auto& [product, q] : c.lines)
            line(c.slip, "南店", product, q);
        send(c.slip);
        const QByteArray sent = bytesOf(packagePath());
        const QByteArray books = bytesOf(session().DatabasePath);
        prompts.clear();
        if (c.refusal.isEmpty()) {
            prompts.yes();
            if (!bound) prompts.yes();
            bound = true;
        }
        const qsizetype shown = modals.opened().count(QStringLiteral("Form2"));
        receive();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(prompts.last(), Received);
        } else {
            EXPECT_EQ(prompts.texts(), QStringList{c.refusal});
            EXPECT_EQ(modals.opened().count(QStringLiteral("Form2")), shown);
            EXPECT_TRUE(bytesOf(session().DatabasePath) == books) << "the books changed";
            EXPECT_TRUE(bytesOf(packagePath()) == sent) << "the file changed";
            modals.off(QStringLiteral("Form2"));
            QFile::remove(packagePath());
        }
        EXPECT_EQ(products(), c.products);
        EXPECT_EQ(flag(), "1");
    }
}

// A transfer for another warehouse after the shop is bound: refused after the first question, while the
// log's entries stay run and the number moves on.
TEST_F(TransferReceiptTest, AnotherWarehouseAfterBindingIsRefusedWhileTheReplayStays) {
    line("000000001", "南店", "螺丝", 2.35);
    line("000000002", "北店", "螺母", 0.7);
    send("000000001");
    prompts.yes().yes();
    receive();
    ASSERT_EQ(prompts.last(), Received);
    logEntry("00000001", "产品明细",
             "UPDATE 产品明细 SET 产品名称='螺钉' WHERE 一级类型='五金' AND 二级类型='紧固件' AND 三级类型=' "
             "' AND "
             "四级类型=' ' AND 五级类型=' ' AND 产品名称='螺丝' AND 规格型号='M3' AND 单位='个'");
    send("000000002", "北店");
    prompts.clear();
    prompts.yes();
    receive();
    EXPECT_EQ(prompts.texts(), (QStringList{"这是“甲店”的总店发送给“北店”的数据，你确定接收吗？",
                                            "不能接收此次数据！本门店只能接收总店发给“南店”的数据！"}));
    EXPECT_EQ(products(), QStringList{"五金/紧固件/螺钉/M3/个=2.35@0.0/0.0"});
    EXPECT_EQ(first(store_tables::LastChangeRun), "00000001");
    EXPECT_EQ(rowsText(store(), store_tables::ReceivedTransferNumbers).size(), 1);
    EXPECT_EQ(flag(), "1");
    EXPECT_TRUE(QFile::exists(packagePath()));
}

// A log entry outside the writers' shapes refuses the receipt, named by its 编号; no entry runs, not even
// those before it, and nothing else is written.
TEST_F(TransferReceiptTest, AHostileLogEntryRefusesTheReceiptNamingItsNumberWithNothingApplied) {
    line("000000001", "南店", "螺丝", 2.35);
    logEntry("00000001", "仓库档案", "UPDATE 仓库档案 SET 仓库名称='南店' WHERE 仓库名称=' '");
    logEntry("00000002", "产品明细", "UPDATE 产品明细 SET 单价=0 WHERE 产品名称='螺丝'; DROP TABLE 产品明细");
    send("000000001");
    const QByteArray sent = bytesOf(packagePath());
    auto before = testing_support::tablesText(store());
    receive();
    EXPECT_EQ(prompts.texts(),
              QStringList{"基础资料修改记录中编号为“00000002”的修改语句不能执行，此次数据不能接收！"});
    auto after = testing_support::tablesText(store());
    EXPECT_EQ(after.take(store_tables::TransferToReceive).size(), 2) << "the preview's lines";
    before.remove(store_tables::TransferToReceive);
    EXPECT_EQ(after, before);
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(bytesOf(packagePath()), sent);
}

// Declining either question sets the flag back; the replay of the log stays, as the shop ran it.
TEST_F(TransferReceiptTest, DecliningAQuestionKeepsTheReplayAndWritesNothingElse) {
    line("000000001", "南店", "螺丝", 2.35);
    logEntry("00000001", "仓库档案", "UPDATE 仓库档案 SET 仓库名称='南店' WHERE 仓库名称='南库'");
    send("000000001");
    for (int noAt : {0, 1}) {
        SCOPED_TRACE(noAt);
        prompts.clear();
        if (noAt == 0)
            prompts.no();
        else
            prompts.yes().no();
        receive();
        EXPECT_EQ(prompts.texts().size(), noAt + 1);
        EXPECT_EQ(first(store_tables::LastChangeRun), "00000001");
        EXPECT_TRUE(products().isEmpty());
        EXPECT_EQ(rowsText(store(), tables::Warehouses), QStringList{" "});
        EXPECT_EQ(flag(), "1");
        EXPECT_TRUE(QFile::exists(packagePath()));
    }
}

// 取消接收 and 退出 leave the file and the books as they were (the preview's staging table aside).
TEST_F(TransferReceiptTest, CancelAndQuitLeaveTheFileAndTheBooksUntouched) {
    line("000000001", "南店", "螺丝", 2.35);
    send("000000001");
    const QByteArray sent = bytesOf(packagePath());
    for (const auto& [bar, key] : {std::pair{"Toolbar2", "NO"}, std::pair{"Toolbar3", "quit"}}) {
        auto before = testing_support::tablesText(store());
        modals.off(QStringLiteral("Form2"));
        modals.on(QStringLiteral("Form2"), [&, bar = QString(bar), key = QString(key)](QDialog& d) {
            auto& w = static_cast<store::TransferReceiptWindow&>(d);
            EXPECT_EQ(w.DBGrid1->rowCount(), 1);
            (bar == "Toolbar2" ? w.Toolbar2 : w.Toolbar3)->press(key);
            EXPECT_FALSE(w.isVisible());
        });
        store::OpenTransferReceipt(nullptr, [this](QWidget*, const QString&) { return folder; });
        auto after = testing_support::tablesText(store());
        after.remove(store_tables::TransferToReceive);
        before.remove(store_tables::TransferToReceive);
        EXPECT_EQ(after, before);
        EXPECT_EQ(bytesOf(packagePath()), sent);
        EXPECT_EQ(flag(), "1");
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// The receive window holds the file from its load to its close, so head office cannot replace it
// meanwhile; a file another program holds is told in use and nothing is read or written.
TEST_F(TransferReceiptTest, TheReceiveWindowHoldsTheFileAndAFileHeldElsewhereIsToldInUse) {
    line("000000001", "南店", "螺丝", 2.35);
    line("000000002", "南店", "螺母", 0.7);
    send("000000001");
    const QByteArray sent = bytesOf(packagePath());
    modals.off(QStringLiteral("Form2"));
    modals.on(QStringLiteral("Form2"), [&](QDialog& d) {
        EXPECT_THROW(send("000000002"), exchange::PackageInTheWay);
        EXPECT_EQ(bytesOf(packagePath()), sent);
        static_cast<store::TransferReceiptWindow&>(d).Toolbar2->press(QStringLiteral("NO"));
    });
    store::OpenTransferReceipt(nullptr, [this](QWidget*, const QString&) { return folder; });
    EXPECT_EQ(modals.opened(), QStringList{"Form2"});
    EXPECT_TRUE(prompts.texts().isEmpty());

    modals.off(QStringLiteral("Form2"));
    std::unique_ptr<os::FileLock> other; // another copy of the program reading the file
    ASSERT_EQ(os::FileLock::take(packagePath(), other), os::FileLock::Result::Taken);
    const auto before = testing_support::tablesText(store());
    store::OpenTransferReceipt(nullptr, [this](QWidget*, const QString&) { return folder; });
    EXPECT_EQ(prompts.texts(), QStringList{"数据文件“调拔到门店的数据.mdb”正在使用，不能接收！"});
    EXPECT_EQ(modals.opened(), QStringList{"Form2"}) << "the receive window is not shown again";
    EXPECT_EQ(testing_support::tablesText(store()), before);
    EXPECT_EQ(bytesOf(packagePath()), sent);

    other.reset();
    prompts.clear();
    prompts.yes().yes();
    receive();
    EXPECT_EQ(prompts.last(), Received);
    EXPECT_FALSE(QFile::exists(packagePath()));
}

// The file taken in stays held until the receipt has removed it: a send at that moment is refused, so the
// package it would have written over the received file is not removed with it.
TEST_F(TransferReceiptTest, TheReceivedFileIsHeldUntilTheReceiptHasRemovedIt) {
    line("000000001", "南店", "螺丝", 2.35);
    line("000000002", "南店", "螺母", 0.7);
    send("000000001");
    bool sentMeanwhile = true;
    {
        testing_support::PromptsWithHook p(::ui::ScriptedPrompts::Shown::Message, Received, [&] {
            try {
                send("000000002");
            } catch (const exchange::PackageInTheWay&) {
                sentMeanwhile = false;
            }
        });
        p.yes().yes();
        receive();
        EXPECT_EQ(p.last(), Received);
    }
    prompts::setPrompts(&prompts);
    EXPECT_FALSE(sentMeanwhile);
    EXPECT_FALSE(QFile::exists(packagePath()));
    EXPECT_EQ(store().column("SELECT 商品调拔单号 FROM 接收数据编号"), QStringList{"000000001"});
}

// A file put in the received file's place while the receive window shows it (a copy of the user's, a
// synchronised folder) was never read: the transfer that was read is booked, the new file stays byte for
// byte with a word that it changed, and so does an older sender's copy beside it; it is taken in later
// like any other.
TEST_F(TransferReceiptTest, AFileReplacedWhileTheWindowShowsItStaysAndOnlyTheTransferReadIsBooked) {
    line("000000001", "南店", "螺丝", 2.35);
    line("000000002", "南店", "螺母", 0.7);
    line("000000003", "南店", "垫片", 0.1);
    line("000000030", "南店", "铆钉", 2.35);
    send("000000001");
    prompts.yes().yes();
    receive();
    ASSERT_EQ(prompts.last(), Received);

    // Transfer 030, written where the user keeps it before copying it into the folder.
    const QString usb = folder;
    folder = programFolder() + QStringLiteral("/elsewhere");
    QDir().mkpath(folder);
    const QString later = send("000000030");
    folder = usb;
    const QByteArray laterBytes = bytesOf(later);
    const QString backup = QDir(folder).filePath(QStringLiteral("调拔到门店的数据备份.mdb"));
    namespace fs = std::filesystem;
    const struct {
        const char* how;
        const char* slip;
        std::function<void()> replace;
    } ways[] = {
        {"moved in", "000000002",
         [&] {
             const QString copied = QDir(folder).filePath(QStringLiteral("copy.part"));
             ASSERT_TRUE(QFile::copy(later, copied));
             fs::rename(fs::path(copied.toStdU16String()), fs::path(packagePath().toStdU16String()));
         }},
        {"written over in place", "000000003",
         [&] {
             QFile f(packagePath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_EQ(f.write(laterBytes), laterBytes.size());
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        QFile::remove(packagePath());
        send(QString::fromLatin1(w.slip));
        {
            QFile older(backup);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("an older sender's copy");
        }
        modals.off(QStringLiteral("Form2"));
        modals.on(QStringLiteral("Form2"), [&](QDialog& d) {
            w.replace();
            static_cast<store::TransferReceiptWindow&>(d).Toolbar1->press(QStringLiteral("OK"));
        });
        prompts.clear();
        prompts.yes();
        store::OpenTransferReceipt(nullptr, [this](QWidget*, const QString&) { return folder; });
        EXPECT_EQ(prompts.texts(),
                  (QStringList{"这是“甲店”的总店发送给“南店”的数据，你确定接收吗？", Received,
                               "数据文件“调拔到门店的数据.mdb”在读取后已被改动或替换，此文件没有删除！"}));
        EXPECT_EQ(bytesOf(packagePath()), laterBytes);
        EXPECT_EQ(bytesOf(backup), "an older sender's copy");
        EXPECT_EQ(store().column("SELECT 商品调拔单号 FROM 接收数据编号 ORDER BY rowid").last(), w.slip);
        EXPECT_EQ(store().column("SELECT DISTINCT 调拔单号 FROM 已接收数据 ORDER BY rowid").last(), w.slip);
        EXPECT_EQ(flag(), "1");
    }
    EXPECT_EQ(products(),
              (QStringList{"五金/紧固件/螺丝/M3/个=2.35@0.0/0.0", "五金/紧固件/螺母/M3/个=0.7@0.0/0.0",
                           "五金/紧固件/垫片/M3/个=0.1@0.0/0.0"}));

    // The file left is transfer 030, taken in as it stands.
    prompts.clear();
    prompts.yes();
    receive();
    EXPECT_EQ(prompts.last(), Received);
    EXPECT_FALSE(QFile::exists(packagePath()));
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_EQ(store().column("SELECT 商品调拔单号 FROM 接收数据编号 ORDER BY rowid").last(), "000000030");
}

// A link in the package's place is no file head office wrote: it is refused as no regular file, whether it
// leads to a package or nowhere, and nothing is read from it.
TEST_F(TransferReceiptTest, APackageThatIsALinkIsRefusedAsNoRegularFile) {
    line("000000001", "南店", "螺丝", 2.35);
    send("000000001");
    const QString elsewhere = programFolder() + QStringLiteral("/elsewhere.mdb");
    ASSERT_TRUE(QFile::rename(packagePath(), elsewhere));
    const auto before = testing_support::tablesText(store());
    for (const QString& target : {elsewhere, programFolder() + QStringLiteral("/nowhere.mdb")}) {
        SCOPED_TRACE(target.toStdString());
        QFile::remove(packagePath());
        ASSERT_TRUE(QFile::link(target, packagePath()));
        prompts.clear();
        store::OpenTransferReceipt(nullptr, [this](QWidget*, const QString&) { return folder; });
        EXPECT_EQ(prompts.texts(), QStringList{"数据文件“调拔到门店的数据.mdb”不是普通文件，不能接收！"});
        EXPECT_TRUE(modals.opened().isEmpty());
        EXPECT_TRUE(QFileInfo(packagePath()).isSymLink());
    }
    EXPECT_EQ(testing_support::tablesText(store()), before);
}

// A folder without the file is told so; a cancelled folder choice does nothing.
TEST_F(TransferReceiptTest, AFolderWithoutTheFileIsToldAndACancelledChoiceDoesNothing) {
    store::OpenTransferReceipt(nullptr, [](QWidget*, const QString&) { return QString(); });
    EXPECT_TRUE(prompts.texts().isEmpty());
    store::OpenTransferReceipt(nullptr, [this](QWidget*, const QString&) { return folder; });
    EXPECT_EQ(prompts.texts(),
              QStringList{"在“" + folder + "”下没有找到数据，请确认总店是否正确将商品数据发送在此目录下！"});
    EXPECT_TRUE(modals.opened().isEmpty());
}

// A row left without its category ends the program with the flag at "0"; the next start puts the copy
// taken before the receipt back.
TEST_F(TransferReceiptTest, ABlankCategoryRowEndsTheProgramAndTheNextStartRestoresTheStoreFile) {
    line("000000001", "南店", "螺丝", 2.35);
    hqRow(tables::TransferSlips, {{"一级类型", " "},
                                  {"调拔单号", "000000001"},
                                  {"调拔日期", QDate(2026, 3, 4)},
                                  {"发货仓库", "总仓"},
                                  {"收货仓库", "南店"},
                                  {"产品名称", "无类"},
                                  {"数量", 1}});
    logEntry("00000001", "仓库档案", "UPDATE 仓库档案 SET 仓库名称='南店' WHERE 仓库名称='南库'");
    send("000000001");
    prompts.yes().yes();
    receive();
    EXPECT_EQ(prompts.last(), Fatal);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(flag(), "0");
    EXPECT_TRUE(QFile::exists(packagePath()));

    ASSERT_TRUE(loadShop(Shop));
    EXPECT_EQ(flag(), "1");
    EXPECT_TRUE(products().isEmpty());
    EXPECT_EQ(first(store_tables::LastChangeRun), "00000000") << "the copy was taken before the replay";
    EXPECT_TRUE(rowsText(store(), store_tables::ReceivedTransferNumbers).isEmpty());
}

// A database error during the receipt puts the copy back at once; when that copy cannot be put back, the
// flag stays "0" and the user is told so, and the next start tries again.
TEST_F(TransferReceiptTest, AnErrorRestoresTheCopyAtOnceAndAFailedRestoreLeavesTheFlagAtZeroAndSaysSo) {
    line("000000001", "南店", "螺丝", 2.35);
    logEntry("00000001", "仓库档案", "UPDATE 仓库档案 SET 仓库名称='南店' WHERE 仓库名称='南库'");
    send("000000001");
    store().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 接收数据编号 BEGIN "
                                "SELECT RAISE(ABORT, 'refused'); END"));
    prompts.yes().yes();
    receive();
    EXPECT_EQ(prompts.last(), "接收总店商品数据失败,本系统将自动退出，请重登陆后再试一次！");
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(flag(), "1") << "put back at once";
    EXPECT_EQ(first(store_tables::LastChangeRun), "00000000");
    EXPECT_TRUE(products().isEmpty());

    // Now the copy is gone when the error comes: a second program's removal stands in.
    prompts.clear();
    const QString copy = JournalFolder() + QStringLiteral("/甲店门店数据.mdb");
    testing_support::PromptsWithHook removing(::ui::ScriptedPrompts::Shown::Question, {},
                                              [&] { QFile::remove(copy); });
    removing.yes().yes();
    receive();
    EXPECT_EQ(
        removing.texts().mid(2),
        (QStringList{RestoreFailedText, "接收总店商品数据失败，本系统将自动退出，请重登陆后再试一次！"}));
    EXPECT_EQ(programEnds, 2);
    EXPECT_EQ(flag(), "0");
    prompts::setPrompts(&prompts);
}

// The receive window as the shop sees it, with the goods of the transfer.
TEST_F(TransferReceiptTest, TheReceiveWindowShowsTheTransferredGoods) {
    line("000000001", "南店", "螺丝", 2.35);
    line("000000001", "南店", "螺母", 0.7);
    send("000000001");
    modals.on(QStringLiteral("Form2"), [](QDialog& d) {
        auto& w = static_cast<store::TransferReceiptWindow&>(d);
        EXPECT_EQ(w.windowTitle(), "接收数据");
        EXPECT_EQ(w.DBGrid1->rowCount(), 2);
        EXPECT_EQ(w.DBGrid1->columnCaption(0), "产品名称");
        EXPECT_EQ(w.DBGrid1->columnCaption(3), "数量");
        EXPECT_EQ(w.Toolbar3->keys(), (QStringList{"print", "TabToExcel", "add", "quit"}));
        testing_support::screenshot(&w, QStringLiteral("store_Form2"));
    });
    store::OpenTransferReceipt(nullptr, [this](QWidget*, const QString&) { return folder; });
    EXPECT_EQ(modals.opened(), QStringList{"Form2"});
}

} // namespace
