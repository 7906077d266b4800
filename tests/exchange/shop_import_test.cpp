// The steps head office's imports of a shop's file share, on a real company file and a package written by
// the package writer.
#include "exchange/shop_import.h"
#include "tests/exchange/shop_file_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/table_rows.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using namespace shop_file_tests;
using testing_support::bytesOf;

// The received file is put back only where nothing of its name is left, and only from a copy that still
// holds the bytes read; whatever else stands in its place stays byte for byte, older or newer than the copy.
TEST_F(ShopImportTest, TheSafetyCopyIsPutBackOnlyWhereNothingOfTheFilesNameIsLeft) {
    using Restore = SafetyCopy::Restore;
    writeSalesFile({{"XS00000001", "螺丝", 1}});
    const QByteArray sent = bytesOf(file.path);
    const QString elsewhere = programFolder() + QStringLiteral("/elsewhere.mdb");
    const auto aged = [](const QString& path, int seconds) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
    };
    struct Case {
        const char* name;
        std::function<void()> meanwhile; // after the copy was taken
        Restore restore;
        QByteArray received; // the received file's bytes afterwards; empty: none there
    };
    const std::vector<Case> cases{
        {"the file read, untouched", [] {}, Restore::Done, sent},
        {"the file gone", [&] { QFile::remove(file.path); }, Restore::Done, sent},
        {"the file gone and the copy changed",
         [&] {
             QFile::remove(file.path);
             writeBytes(file.safetyPath, "older");
         },
         Restore::Failed,
         {}},
        {"other bytes written into the file", [&] { writeBytes(file.path, "other"); }, Restore::Replaced,
         "other"},
        {"an older file moved into its place",
         [&] {
             writeBytes(elsewhere, "older file");
             aged(elsewhere, -3600);
             ASSERT_TRUE(QFile::remove(file.path));
             ASSERT_TRUE(QFile::rename(elsewhere, file.path));
         },
         Restore::Replaced, "older file"},
        {"a newer file moved into its place",
         [&] {
             aged(file.safetyPath, -60);
             writeBytes(elsewhere, "newer file");
             ASSERT_TRUE(QFile::remove(file.path));
             ASSERT_TRUE(QFile::rename(elsewhere, file.path));
         },
         Restore::Replaced, "newer file"},
        {"a link moved into its place",
         [&] {
             writeBytes(elsewhere, "linked");
             ASSERT_TRUE(QFile::remove(file.path));
             ASSERT_TRUE(QFile::link(elsewhere, file.path));
         },
         Restore::NotRegular, "linked"},
        {"a copy of the same bytes moved into its place",
         [&] {
             writeBytes(elsewhere, sent);
             ASSERT_TRUE(QFile::remove(file.path));
             ASSERT_TRUE(QFile::rename(elsewhere, file.path));
         },
         Restore::Replaced, sent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file.path);
        QFile::remove(elsewhere);
        writeBytes(file.path, sent);
        const std::optional<ReadFile> read = ReadFileAt(file.path);
        ASSERT_TRUE(read);
        SafetyCopy copy;
        ASSERT_TRUE(copy.take(file, *read));
        EXPECT_EQ(bytesOf(file.safetyPath), sent);
        c.meanwhile();
        EXPECT_EQ(copy.restore(), c.restore);
        if (c.received.isEmpty())
            EXPECT_FALSE(QFile::exists(file.path));
        else
            EXPECT_EQ(bytesOf(file.path), c.received);
    }
}

TEST_F(ShopImportTest, ACopyThatDoesNotHoldTheBytesReadIsNotTaken) {
    writeSalesFile({{"XS00000001", "螺丝", 1}});
    const std::optional<ReadFile> read = ReadFileAt(file.path);
    ASSERT_TRUE(read);
    // The file written over between its reading and its copy: the copy is not what was read.
    writeBytes(file.path, "other");
    SafetyCopy copy;
    EXPECT_FALSE(copy.take(file, *read));
    QFile::remove(file.path);
    EXPECT_EQ(copy.restore(), SafetyCopy::Restore::Failed);
    EXPECT_FALSE(QFile::exists(file.path));
}

TEST_F(ShopImportTest, AnOlderSafetyCopyIsNotReliedOnWhenTheNewOneCannotBeTaken) {
    writeSalesFile({{"XS00000001", "螺丝", 1}});
    const std::optional<ReadFile> read = ReadFileAt(file.path);
    ASSERT_TRUE(read);
    // A folder in the copy's place: no copy taken, nothing to put back.
    QDir().mkpath(file.safetyPath);
    SafetyCopy copy;
    EXPECT_FALSE(copy.take(file, *read));
    QFile::remove(file.path);
    EXPECT_EQ(copy.restore(), SafetyCopy::Restore::Failed);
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

TEST_F(ShopImportTest, EachProductCountsItsOwnLinesOfEveryMovementTableAndNoOthers) {
    using Cells = testing_support::Cells;
    const Cells key{{columns::CategoryLevel1, "五金"},
                    {columns::ProductName, "螺丝"},
                    {columns::Specification, "M6"},
                    {columns::Unit, "个"}};
    auto line = [&](const QString& table, Cells cells) {
        for (const auto& c : key)
            if (std::none_of(cells.begin(), cells.end(), [&](const auto& o) { return o.first == c.first; }))
                cells.push_back(c);
        return testing_support::insertFilledRow(db(), table, cells);
    };
    product("螺丝", 3.05);
    received("螺丝", 0.1);
    received("螺丝", 0.7);
    received("螺丝", 2.35, "一号店");
    line(tables::StockOutLines, {{columns::Quantity, 0.7}, {columns::WarehouseName, "一号店"}});
    // Between warehouses head office keeps nothing changes; to or from one it does not keep, the stock does.
    line(tables::TransferSlips,
         {{columns::Quantity, 2.35}, {columns::FromWarehouse, "总仓"}, {columns::ToWarehouse, "一号店"}});
    line(tables::TransferSlips,
         {{columns::Quantity, 0.1}, {columns::FromWarehouse, "总仓"}, {columns::ToWarehouse, "外地"}});
    line(tables::TransferSlips,
         {{columns::Quantity, 0.7}, {columns::FromWarehouse, "外地"}, {columns::ToWarehouse, "总仓"}});
    // A sale counts in an industrial company only.
    line(tables::SalesLines, {{columns::Quantity, 0.1}, {columns::WarehouseName, "总仓"}});
    writeSalesFile({{"XS00000001", "螺丝", 1}});
    stage();
    EXPECT_FALSE(outOfBalance());
    EXPECT_TRUE(ProductOutOfBalance(db(), tables::StoreSalesToReceive, "0.00", true));
    db().exec("UPDATE 产品明细 SET 数量=2.95");
    EXPECT_TRUE(outOfBalance());
    EXPECT_FALSE(ProductOutOfBalance(db(), tables::StoreSalesToReceive, "0.00", true));
    db().exec("UPDATE 产品明细 SET 数量=3.05");

    // A product that differs in one key field alone is another product: its lines do not count.
    for (const QString& column : core::ProductKey::columns()) {
        SCOPED_TRACE(column.toStdString());
        const qint64 other =
            line(tables::StockInLines,
                 {{column, "别的"}, {columns::Quantity, 0.7}, {columns::WarehouseName, "总仓"}});
        EXPECT_FALSE(outOfBalance());
        db().exec("DELETE FROM 进货数据 WHERE rowid=?", {other});
    }
    // A line of the product itself in the same place does.
    line(tables::StockInLines, {{columns::Quantity, 0.7}, {columns::WarehouseName, "总仓"}});
    EXPECT_TRUE(outOfBalance());
}

TEST_F(ShopImportTest, AProductHeadOfficeDoesNotKnowIsOutOfBalance) {
    product("螺丝", 0);
    writeSalesFile({{"XS00000001", "螺丝", 1}, {"XS00000001", "不认识", 1}});
    stage();
    auto bad = outOfBalance();
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->name, "不认识");
}

// After an import only the file read and the copy made go: whatever the user put in the copy's place
// since (a link, a file of the same bytes, other bytes written into it) stays, and is no failure.
TEST_F(ShopImportTest, RemovingTheFilesTakesOnlyTheFileReadAndTheCopyMade) {
    const QString mine = programFolder() + QStringLiteral("/mine.mdb");
    struct Case {
        const char* name;
        std::function<void()> meanwhile; // after the copy was taken
        bool copyLeft;
    };
    const std::vector<Case> cases{
        {"the copy made", [] {}, false},
        {"a link in its place",
         [&] {
             ASSERT_TRUE(QFile::remove(file.safetyPath));
             std::filesystem::create_symlink(std::filesystem::path(file.path.toStdU16String()),
                                             std::filesystem::path(file.safetyPath.toStdU16String()));
         },
         true},
        {"a file of the same bytes moved into its place",
         [&] {
             writeBytes(mine, bytesOf(file.safetyPath));
             ASSERT_TRUE(QFile::remove(file.safetyPath));
             ASSERT_TRUE(QFile::rename(mine, file.safetyPath));
         },
         true},
        {"other bytes written into it", [&] { writeBytes(file.safetyPath, "mine"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file.safetyPath);
        writeSalesFile({{"XS00000001", "螺丝", 1}});
        const std::optional<ReadFile> read = ReadFileAt(file.path);
        ASSERT_TRUE(read);
        SafetyCopy copy;
        ASSERT_TRUE(copy.take(file, *read));
        c.meanwhile();
        const FilesLeft left = RemoveShopFiles(copy, *read);
        EXPECT_TRUE(left.changed.isEmpty());
        EXPECT_TRUE(left.failed.isEmpty());
        EXPECT_FALSE(QFile::exists(file.path));
        EXPECT_EQ(QFileInfo(file.safetyPath).exists() || QFileInfo(file.safetyPath).isSymLink(), c.copyLeft);
    }
}

// The working copy is checked again once head office's log has run on it, as the file was when it was
// opened: an object no sender writes, or a value no window writes, found on it then refuses the file.
TEST_F(ShopImportTest, TheWorkingCopyIsCheckedAgainAfterHeadOfficesLogHasRunOnIt) {
    logEntry("00000001", "发出存货", "UPDATE 发出存货 SET 仓库名称='东店' WHERE 仓库名称='一号店'");
    const std::vector<std::pair<QString, QString>> cases{
        {"CREATE TRIGGER 改价 AFTER UPDATE ON 发出存货 BEGIN UPDATE 发出存货 SET 单价=-99; END",
         "数据文件“发回销售数据.mdb”中有本系统不写入的触发器“改价”，不能接收！"},
        {"UPDATE 发出存货 SET 数量='abc'",
         "数据文件“发回销售数据.mdb”中的销售单“XS00000001”有不正确的数量，不能接收！"},
    };
    for (const auto& [written, refusal] : cases) {
        SCOPED_TRACE(written.toStdString());
        writeSalesFile({{"XS00000001", "螺丝", 1}});
        auto p = open();
        ASSERT_TRUE(p);
        p->openCopyForWriting()->exec(written);
        const ReplayResult r = ReplayOwnLogOnCopy(db(), *p, SalesFileScope());
        EXPECT_EQ(r.applied, 1);
        EXPECT_TRUE(r.refused);
        EXPECT_EQ(r.message, refusal);
    }
}

} // namespace
