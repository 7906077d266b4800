// The steps head office's imports of a shop's file share, on a real company file and a package written by
// the package writer.
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/exchange_packages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "exchange/package_copy.h"
#include "exchange/package_writer.h"
#include "exchange/shop_import.h"
#include "platform/db/db_error.h"
#include "platform/os/program.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_rows.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <filesystem>

using namespace exchange;
namespace columns = core::columns;
namespace tables = core::tables;

namespace {

using testing_support::bytesOf;

const QString Company = QStringLiteral("甲公司");

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct Sale {
    QString slip;
    QString product;
    double quantity;
    QString warehouse = QStringLiteral("一号店");
};

class ShopImportTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(Company, core::CommercialKind);
        folder = programFolder() + QStringLiteral("/交换/");
        QDir().mkpath(folder);
        file = ShopFileIn(folder, core::storeSalesPackage(), SalesSafetyCopyName);
        db().exec("INSERT INTO 仓库档案 (仓库名称) VALUES ('总仓'), ('一号店')");
    }
    db::Database& db() { return *core::session().Db; }

    // A shop's sales file as the package writer makes it, from a source file of the shop's layout.
    void writeSalesFile(const std::vector<Sale>& sales, const QString& logNumber = QStringLiteral("00000000"),
                        const QString& company = Company) {
        const QString source = programFolder() + QStringLiteral("/source.mdb");
        QFile::remove(source);
        {
            auto src = db::Database::open(source, os::databasePassword(), db::Database::Mode::CreateNew);
            src->createTable(tables::SalesLines, core::storeSalesPackage().tables.front().columns);
            for (const Sale& s : sales)
                testing_support::insertFilledRow(*src, tables::SalesLines,
                                                 {{columns::CategoryLevel1, "五金"},
                                                  {columns::SalesNumber, s.slip},
                                                  {columns::ProductName, s.product},
                                                  {columns::Specification, "M6"},
                                                  {columns::Unit, "个"},
                                                  {columns::Quantity, s.quantity},
                                                  {columns::SalesDate, QDate(2026, 3, 2)},
                                                  {columns::WarehouseName, s.warehouse}});
        }
        PackageRequest r;
        r.layout = &core::storeSalesPackage();
        r.folder = folder;
        r.sourcePath = source;
        r.sender = {company, logNumber};
        WritePackage(r);
    }
    std::unique_ptr<ReceivedPackage> open() {
        auto r = ReceivedPackage::open(file.path, core::storeSalesPackage(), Company);
        if (auto* refusal = std::get_if<PackageRefusal>(&r)) {
            ADD_FAILURE() << refusal->message.toStdString();
            return nullptr;
        }
        return std::move(std::get<0>(r));
    }
    void product(const QString& name, double quantity) {
        testing_support::insertFilledRow(db(), tables::Products,
                                         {{columns::CategoryLevel1, "五金"},
                                          {columns::ProductName, name},
                                          {columns::Specification, "M6"},
                                          {columns::Unit, "个"},
                                          {columns::Quantity, quantity}});
    }
    void received(const QString& name, double quantity, const QString& warehouse = QStringLiteral("总仓")) {
        testing_support::insertFilledRow(db(), tables::StockInLines,
                                         {{columns::CategoryLevel1, "五金"},
                                          {columns::ProductName, name},
                                          {columns::Specification, "M6"},
                                          {columns::Unit, "个"},
                                          {columns::Quantity, quantity},
                                          {columns::WarehouseName, warehouse}});
    }
    void logEntry(const QString& number, const QString& table, const QString& statement) {
        testing_support::insertFilledRow(db(), tables::MasterDataChangeLog,
                                         {{columns::LogNumber, number},
                                          {columns::ChangedTable, table},
                                          {columns::ChangeStatement, statement}});
    }
    void stage() {
        auto p = open();
        ASSERT_TRUE(p);
        EXPECT_EQ(StagePackageTable(db(), *p, QStringLiteral("发出存货")), tables::StoreSalesToReceive);
    }
    std::optional<core::ProductKey> outOfBalance(const QString& pattern = QStringLiteral("0.00")) {
        return ProductOutOfBalance(db(), tables::StoreSalesToReceive, pattern, false);
    }
    const ImportTexts texts{"失败", "失败退出", "恢复失败退出"};

    QString folder;
    ShopFile file;
};

TEST_F(ShopImportTest, TheSafetyCopyIsReliedOnOnlyWhileItHoldsTheReceivedBytes) {
    writeSalesFile({{"XS00000001", "螺丝", 1}});
    const QByteArray sent = bytesOf(file.path);
    SafetyCopy copy;
    ASSERT_TRUE(copy.take(file));
    EXPECT_EQ(bytesOf(file.safetyPath), sent);

    // The received file gone: put back from the copy.
    QFile::remove(file.path);
    EXPECT_TRUE(copy.restore());
    EXPECT_EQ(bytesOf(file.path), sent);

    // The copy changed since it was taken: not relied on.
    writeBytes(file.path, "other");
    writeBytes(file.safetyPath, "older");
    EXPECT_FALSE(copy.restore());
    EXPECT_EQ(bytesOf(file.path), "other");

    // A received file newer than the copy is never overwritten by it.
    writeBytes(file.safetyPath, sent);
    const auto old = QDateTime::currentDateTime().addSecs(-60);
    QFile safety(file.safetyPath);
    ASSERT_TRUE(safety.open(QIODevice::ReadWrite));
    ASSERT_TRUE(safety.setFileTime(old, QFileDevice::FileModificationTime));
    safety.close();
    writeBytes(file.path, "newer");
    EXPECT_FALSE(copy.restore());
    EXPECT_EQ(bytesOf(file.path), "newer");
}

TEST_F(ShopImportTest, AnOlderSafetyCopyIsNotReliedOnWhenTheNewOneCannotBeTaken) {
    writeSalesFile({{"XS00000001", "螺丝", 1}});
    // A folder in the copy's place: no copy taken, nothing to put back.
    QDir().mkpath(file.safetyPath);
    SafetyCopy copy;
    EXPECT_FALSE(copy.take(file));
    QFile::remove(file.path);
    EXPECT_FALSE(copy.restore());
    EXPECT_FALSE(QFile::exists(file.path));
}

TEST_F(ShopImportTest, HeadOfficesOwnLogRunsOnTheWorkingCopyAndNeverOnTheReceivedFile) {
    writeSalesFile({{"XS00000001", "螺丝", 1}, {"XS00000002", "螺母", 2}}, "00000001");
    logEntry("00000001", "发出存货", "UPDATE 发出存货 SET 产品名称='旧名' WHERE 产品名称='螺丝'");
    logEntry("00000002", "产品明细", "UPDATE 产品明细 SET 产品名称='螺钉' WHERE 产品名称='螺丝'");
    logEntry(
        "00000003", "发出存货",
        "UPDATE 发出存货 SET 产品名称='螺钉' WHERE 一级类型='五金' AND 二级类型=' ' AND 三级类型=' ' AND "
        "四级类型=' ' AND 五级类型=' ' AND 产品名称='螺丝' AND 规格型号='M6' AND 单位='个'");
    const QByteArray sent = bytesOf(file.path);
    auto p = open();
    ASSERT_TRUE(p);
    const ReplayResult r = ReplayOwnLogOnCopy(db(), *p, SalesFileScope());
    EXPECT_FALSE(r.refused) << r.message.toStdString();
    EXPECT_EQ(r.applied, 1); // above the file's number, for this table only
    EXPECT_EQ(p->database().column("SELECT 产品名称 FROM 发出存货 ORDER BY rowid"),
              (QStringList{"螺钉", "螺母"}));
    EXPECT_EQ(p->database().column("SELECT 产品名称 FROM 销售出货 ORDER BY rowid"),
              (QStringList{"螺丝", "螺母"}));
    EXPECT_EQ(bytesOf(file.path), sent);
}

TEST_F(ShopImportTest, AStatementOfAnotherShapeRefusesTheFileAndChangesNothing) {
    writeSalesFile({{"XS00000001", "螺丝", 1}});
    logEntry(
        "00000001", "发出存货",
        "UPDATE 发出存货 SET 产品名称='螺钉' WHERE 一级类型='五金' AND 二级类型=' ' AND 三级类型=' ' AND "
        "四级类型=' ' AND 五级类型=' ' AND 产品名称='螺丝' AND 规格型号='M6' AND 单位='个'");
    logEntry("00000002", "发出存货", "DELETE FROM 发出存货");
    auto p = open();
    ASSERT_TRUE(p);
    const QByteArray copyBefore = bytesOf(p->copyPath());
    const ReplayResult r = ReplayOwnLogOnCopy(db(), *p, SalesFileScope());
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.refusedNumber, "00000002");
    EXPECT_EQ(bytesOf(p->copyPath()), copyBefore);
}

TEST_F(ShopImportTest, TheShapeChecksSeeTheWarehousesOfTheFileAndTheShopsHeadOfficeSendsTo) {
    writeSalesFile({{"XS00000001", "螺丝", 1}, {"XS00000002", "螺母", 2, "二号店"}});
    auto p = open();
    ASSERT_TRUE(p);
    const ColumnValues v = ValuesOf(*p, QStringLiteral("发出存货"), columns::WarehouseName);
    EXPECT_EQ(v.rows, 2);
    EXPECT_EQ(v.first, "一号店");
    EXPECT_EQ(v.distinct.size(), 2);

    EXPECT_FALSE(HeadOfficeSendsTo(db(), "一号店"));
    db().exec("INSERT INTO 总店已接收记录 (仓库名称, 接收编号) VALUES ('一号店', 'XS00000000')");
    EXPECT_TRUE(HeadOfficeSendsTo(db(), "一号店"));
    testing_support::insertFilledRow(db(), tables::TransferSlips,
                                     {{columns::ToWarehouse, "二号店"}, {columns::Sent, "0"}});
    EXPECT_FALSE(HeadOfficeSendsTo(db(), "二号店")); // not a warehouse, and nothing sent
    db().exec("INSERT INTO 仓库档案 (仓库名称) VALUES ('二号店')");
    EXPECT_FALSE(HeadOfficeSendsTo(db(), "二号店"));
    db().exec("UPDATE 商品调拔 SET 发送否='1'");
    EXPECT_TRUE(HeadOfficeSendsTo(db(), "二号店"));
}

TEST_F(ShopImportTest, TheFileIsStagedByPositionAndAttachingLeavesNothingBehind) {
    writeSalesFile({{"XS00000001", "螺丝", 0.1}, {"XS00000002", "螺母", 2.35}});
    db().exec("INSERT INTO 发送数据_待接门店销售收数据 (销售单号) VALUES ('旧')");
    stage();
    EXPECT_EQ(db().column(
                  "SELECT 销售单号||'/'||产品名称||'/'||数量||'/'||仓库名称 FROM 发送数据_待接门店销售收数据 "
                  "ORDER BY rowid"),
              (QStringList{"XS00000001/螺丝/0.1/一号店", "XS00000002/螺母/2.35/一号店"}));
    for (const db::Row& r : db().rows("PRAGMA database_list")) // detached again
        EXPECT_TRUE(r.value(1) == "main" || r.value(1) == "temp") << r.value(1).toString().toStdString();
}

TEST_F(ShopImportTest, EveryProductOfTheFileIsCheckedAtTheDecimalPattern) {
    product("螺丝", 0.8);
    received("螺丝", 0.1);
    received("螺丝", 0.7);
    product("螺母", 2.35);
    received("螺母", 2.35, "一号店");
    product("垫片", 0);
    writeSalesFile({{"XS00000001", "螺丝", 1}, {"XS00000002", "螺母", 2}, {"XS00000003", "垫片", 1}});
    stage();
    EXPECT_FALSE(outOfBalance());

    // The first product out of balance, not only the last row's.
    db().exec("UPDATE 产品明细 SET 数量=0.79 WHERE 产品名称='螺丝'");
    auto bad = outOfBalance();
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->name, "螺丝");
    // Within half a unit of the pattern's last place it agrees; a whole unit of that place does not.
    EXPECT_FALSE(outOfBalance(QStringLiteral("0.0")));
    db().exec("UPDATE 产品明细 SET 数量=0.8000000001 WHERE 产品名称='螺丝'");
    EXPECT_FALSE(outOfBalance());
    // A movement in a warehouse head office does not keep does not count.
    received("螺母", 5, "别处");
    EXPECT_FALSE(outOfBalance());
}

TEST_F(ShopImportTest, AProductHeadOfficeDoesNotKnowIsOutOfBalance) {
    product("螺丝", 0);
    writeSalesFile({{"XS00000001", "螺丝", 1}, {"XS00000001", "不认识", 1}});
    stage();
    auto bad = outOfBalance();
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->name, "不认识");
}

TEST_F(ShopImportTest, ABookingThatFailsItsStockCheckEndsWithTheFileAsReceivedAndTheFlagDown) {
    product("螺丝", 0);
    writeSalesFile({{"XS00000001", "不认识", 1}});
    const QByteArray sent = bytesOf(file.path);
    SafetyCopy copy;
    ASSERT_TRUE(copy.take(file));
    stage();
    ASSERT_TRUE(core::CopyFileToFolder(core::JournalFolder(), core::session().DatabasePath,
                                       core::companyDatabaseName()));
    ASSERT_TRUE(core::SetModifyFlag("0"));
    QFile::remove(file.path); // as an older reader would have left it
    const auto outcome = BookShopFile(
        db(), [](db::Database& d) { d.exec("UPDATE 产品明细 SET 数量=数量-1"); }, tables::StoreSalesToReceive,
        copy, texts);
    EXPECT_EQ(outcome, BookingOutcome::Ended);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(prompts.last(), "失败退出");
    EXPECT_EQ(core::ReadModifyFlag(tables::JournalFlag), "0");
    EXPECT_EQ(bytesOf(file.path), sent);
}

TEST_F(ShopImportTest, AReceivedFileThatCannotBePutBackIsToldWithWhereItsSafetyCopyIs) {
    product("螺丝", 0);
    writeSalesFile({{"XS00000001", "不认识", 1}});
    const QByteArray sent = bytesOf(file.path);
    SafetyCopy copy;
    ASSERT_TRUE(copy.take(file));
    stage();
    ASSERT_TRUE(core::CopyFileToFolder(core::JournalFolder(), core::session().DatabasePath,
                                       core::companyDatabaseName()));
    ASSERT_TRUE(core::SetModifyFlag("0"));
    // Another file took the received file's name after the copy: it is newer, and stays.
    QFile safety(file.safetyPath);
    ASSERT_TRUE(safety.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        safety.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    safety.close();
    writeBytes(file.path, "newer");
    const auto outcome = BookShopFile(
        db(), [](db::Database& d) { d.exec("UPDATE 产品明细 SET 数量=数量-1"); }, tables::StoreSalesToReceive,
        copy, texts);
    EXPECT_EQ(outcome, BookingOutcome::Ended);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("接收的数据文件“%1”没能从安全副本恢复，它的安全副本在“%2”。")
                               .arg(file.path, file.safetyPath),
                           "失败退出"}));
    EXPECT_EQ(bytesOf(file.path), "newer");
    EXPECT_EQ(bytesOf(file.safetyPath), sent);
    EXPECT_EQ(core::ReadModifyFlag(tables::JournalFlag), "0");
}

TEST_F(ShopImportTest, ABookingThatAgreesSetsTheFlagBackAndAWorkErrorRollsBack) {
    product("螺丝", 1);
    received("螺丝", 1);
    writeSalesFile({{"XS00000001", "螺丝", 1}});
    stage();
    SafetyCopy copy;
    ASSERT_TRUE(core::SetModifyFlag("0"));
    EXPECT_THROW((void)BookShopFile(
                     db(),
                     [](db::Database& d) {
                         d.exec("UPDATE 产品明细 SET 数量=5");
                         d.exec("UPDATE 没有 SET x=1");
                     },
                     tables::StoreSalesToReceive, copy, texts),
                 db::DbError);
    EXPECT_EQ(db().scalar("SELECT 数量 FROM 产品明细").toDouble(), 1);
    const auto outcome = BookShopFile(
        db(),
        [](db::Database& d) {
            d.exec("UPDATE 进货数据 SET 数量=2.35");
            d.exec("UPDATE 产品明细 SET 数量=2.35");
        },
        tables::StoreSalesToReceive, copy, texts);
    EXPECT_EQ(outcome, BookingOutcome::Done);
    EXPECT_EQ(core::ReadModifyFlag(tables::JournalFlag), "1");
    EXPECT_EQ(programEnds, 0);
}

TEST_F(ShopImportTest, TheFailurePathGoesOnBeforeAnyChangeAndPutsTheBooksBackAfter) {
    ASSERT_TRUE(core::SetModifyFlag("1"));
    EXPECT_FALSE(ImportFailed(db::NoSuchObject, texts));
    EXPECT_EQ(prompts.last(), "失败");
    EXPECT_EQ(programEnds, 0);

    product("螺丝", 1);
    ASSERT_TRUE(core::CopyFileToFolder(core::JournalFolder(), core::session().DatabasePath,
                                       core::companyDatabaseName()));
    ASSERT_TRUE(core::SetModifyFlag("0"));
    db().exec("UPDATE 产品明细 SET 数量=9");
    EXPECT_TRUE(ImportFailed(db::NoSuchObject, texts));
    EXPECT_EQ(prompts.last(), "失败退出");
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(core::session().Db->scalar("SELECT 数量 FROM 产品明细").toDouble(), 1);
    EXPECT_EQ(core::ReadModifyFlag(tables::JournalFlag), "1");
}

TEST_F(ShopImportTest, RemovingTheFilesTakesRegularFilesOnly) {
    writeSalesFile({{"XS00000001", "螺丝", 1}});
    std::filesystem::create_symlink(std::filesystem::path(file.path.toStdU16String()),
                                    std::filesystem::path(file.safetyPath.toStdU16String()));
    const std::optional<ReadFile> read = ReadFileAt(file.path);
    ASSERT_TRUE(read);
    const FilesLeft left = RemoveShopFiles(file, *read);
    EXPECT_TRUE(left.changed.isEmpty());
    EXPECT_EQ(left.failed, QStringList{file.safetyPath});
    EXPECT_FALSE(QFile::exists(file.path));
    EXPECT_TRUE(QFileInfo(file.safetyPath).isSymLink());
}

} // namespace
