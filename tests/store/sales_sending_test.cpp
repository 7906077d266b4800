#include "company/exchange_packages.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "dialogs/folder_chooser.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "mainwindow/shell.h"
#include "mainwindow/shell_lookups.h"
#include "platform/db/db_error.h"
#include "platform/ui/keyed_toolbar.h"
#include "store/sales_sending.h"
#include "store/sales_slip_rules.h"
#include "store/store_shell.h"
#include "tests/store/store_fixture.h"
#include "tests/support/deep_folder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/folder_choice.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/refused_commit.h"
#include "tests/support/small_disk.h"
#include "tests/support/table_reshape.h"
#include "tests/support/table_rows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace store;
using namespace core::columns;

namespace {

const QString PackageName = QStringLiteral("发回销售数据.mdb");

class SalesSendingTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(loadShop());
        db().exec("UPDATE 仓库档案 SET 仓库名称='甲店仓'");
        ASSERT_TRUE(folder_.isValid());
    }
    db::Database& db() { return *core::session().Db; }
    QString folder() const { return folder_.path() + u'/'; }
    QString package() const { return folder() + PackageName; }
    void slip(const QString& number, double q, const QString& kind = SaleKind) {
        testing_support::insertFilledRow(db(), core::tables::SalesLines,
                                         {{CategoryLevel1, "五金"},
                                          {SalesNumber, number},
                                          {Buyer, "乙商店"},
                                          {ProductName, "螺丝"},
                                          {Specification, "M6"},
                                          {Unit, "个"},
                                          {Quantity, q},
                                          {UnitPrice, 2.5},
                                          {TotalPrice, q * 2.5},
                                          {SalesDate, QDate(2026, 3, 2)},
                                          {WarehouseName, "甲店仓"},
                                          {HandledBy, "张三"},
                                          {StockOutKind, kind},
                                          {ExtraNote, "附"},
                                          {Remark, "备"}});
    }
    void confirm(const QString& number) { db().exec("UPDATE 总店已接收记录 SET 接收编号=?", {number}); }
    QString lastSent() { return LastSentSlip(db()); }
    // Sends through the menu command with the folder the chooser gives.
    void send(const QString& chosen) {
        SendSalesToHeadOffice(nullptr, [&](QWidget*, const QString&) { return chosen; });
    }
    // The file as head office reads it.
    std::unique_ptr<exchange::ReceivedPackage> received() {
        auto r = exchange::ReceivedPackage::open(package(), company::storeSalesPackage(), "甲店");
        if (auto* refusal = std::get_if<exchange::PackageRefusal>(&r)) {
            ADD_FAILURE() << refusal->message.toStdString();
            return nullptr;
        }
        return std::move(std::get<0>(r));
    }
    QTemporaryDir folder_;
};

TEST_F(SalesSendingTest, RefusalsBeforeAnyQuestion) {
    send(folder());
    EXPECT_EQ(prompts.texts(), QStringList{"还没有销售数据！"});
    slip("XS00000003", 1);
    confirm("XS00000003");
    prompts.clear();
    send(folder());
    EXPECT_EQ(prompts.texts(), QStringList{"目前还没有未发送的销售数据！"});
    confirm("XS00000002");
    prompts.clear();
    prompts.no();
    send(folder());
    prompts.yes();
    send(QString()); // the folder chooser cancelled
    EXPECT_EQ(prompts.texts(), QStringList(2, "你确定要发送销售数据吗？发送后销售记录将不能再修改！"));
    EXPECT_FALSE(QFile::exists(package()));
    EXPECT_EQ(lastSent(), NoSlip);
}

TEST_F(SalesSendingTest, OnlySlipsAboveTheConfirmationTravelAndTheHighestIsLocked) {
    slip("XS00000001", 0.1);
    slip("XS00000002", 0.7);
    slip("XS00000002", 2.35);
    slip("XS00000003", -0.7, ReturnKind);
    confirm("XS00000001");
    db().exec("UPDATE 已执行修改最大编号 SET 编号='00000017'");
    prompts.yes();
    send(folder());
    EXPECT_EQ(prompts.last(), "数据发送成功！");
    EXPECT_EQ(lastSent(), "XS00000003");
    EXPECT_FALSE(SalesSlipSentGuard(db(), "XS00000003"));
    EXPECT_TRUE(SalesSlipSentGuard(db(), "XS00000004"));

    auto pkg = received();
    ASSERT_TRUE(pkg);
    // The tables and their columns in the order head office takes them by position.
    for (const QString& t : {QStringLiteral("销售出货"), QStringLiteral("发出存货")}) {
        EXPECT_EQ(pkg->database().columnNames(t), db().columnNames(core::tables::SalesLines));
        const auto rows = pkg->rows(t);
        ASSERT_EQ(rows.size(), 3u) << t.toStdString();
        QStringList got;
        for (const auto& r : rows)
            got << r[5].toString() + u'/' + QString::number(r[10].toDouble()) + u'/' + r[16].toString() +
                       u'/' + r[18].toString();
        EXPECT_EQ(got, (QStringList{"XS00000002/0.7/销售出库/备", "XS00000002/2.35/销售出库/备",
                                    "XS00000003/-0.7/销售退回/备"}));
    }
    EXPECT_EQ(pkg->sender(company::SenderCompany).toString(), "甲店");
    EXPECT_EQ(pkg->sender(company::SenderLogNumber).toString(), "00000017");
    // No working file is left beside the package.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{PackageName});
}

// Lines whose quantity and price another tool declared as numbers in its own words go out as any others.
TEST_F(SalesSendingTest, NumbersDeclaredInOtherWordsAreSent) {
    for (const char* declared : {"BIGINT", "DECIMAL(18,4)", "MONEY"}) {
        SCOPED_TRACE(declared);
        QFile::remove(package());
        db().exec("DELETE FROM 销售出货");
        testing_support::retypeColumn(db(), core::tables::SalesLines, Quantity, QString::fromUtf8(declared));
        testing_support::retypeColumn(db(), core::tables::SalesLines, UnitPrice, QStringLiteral("NUMERIC"));
        slip("XS00000001", 0.7);
        slip("XS00000001", 2.35);
        prompts.clear();
        prompts.yes();
        send(folder());
        EXPECT_EQ(prompts.last(), "数据发送成功！");
        auto pkg = received();
        ASSERT_TRUE(pkg);
        QStringList got;
        for (const auto& r : pkg->rows(QStringLiteral("销售出货")))
            got << QString::number(r[10].toDouble()) + u'/' + QString::number(r[11].toDouble());
        EXPECT_EQ(got, (QStringList{"0.7/2.5", "2.35/2.5"}));
    }
}

TEST_F(SalesSendingTest, ASecondSendRepeatsWhatIsNotConfirmedAndReplacesTheFile) {
    slip("XS00000001", 1);
    prompts.yes().yes();
    send(folder());
    slip("XS00000002", 2);
    send(folder());
    EXPECT_EQ(lastSent(), "XS00000002");
    auto pkg = received();
    ASSERT_TRUE(pkg);
    EXPECT_EQ(pkg->rows("销售出货").size(), 2u);
}

// Head office previewing the earlier file holds it: the send stops with the in-use message and neither
// the file nor the lock of the slips changes; once head office lets go the send goes through.
TEST_F(SalesSendingTest, AnEarlierFileHeadOfficeIsReadingIsNotReplaced) {
    slip("XS00000001", 1);
    prompts.yes();
    send(folder());
    ASSERT_EQ(lastSent(), "XS00000001");
    slip("XS00000002", 2);
    {
        auto reading = received();
        ASSERT_TRUE(reading);
        prompts.clear();
        prompts.yes();
        send(folder());
        EXPECT_EQ(prompts.texts(),
                  (QStringList{"你确定要发送销售数据吗？发送后销售记录将不能再修改！",
                               "该目录已存在门店以前发出的销售数据，并且正在使用！本次发送失败！"}));
        EXPECT_EQ(lastSent(), "XS00000001");
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{PackageName});
    }
    EXPECT_EQ(received()->rows("销售出货").size(), 1u) << "the earlier file as it was";
    prompts.clear();
    prompts.yes();
    send(folder());
    EXPECT_EQ(prompts.last(), "数据发送成功！");
    EXPECT_EQ(lastSent(), "XS00000002");
    EXPECT_EQ(received()->rows("销售出货").size(), 2u);
}

TEST_F(SalesSendingTest, AFailedSendLeavesTheFolderAsItWasAndNoLock) {
    slip("XS00000001", 1);
    // A folder in the way of the package's name: named as what it is, not taken for a file in use.
    QDir().mkpath(package());
    prompts.yes();
    send(folder());
    EXPECT_EQ(prompts.last(), "数据发送失败，所选文件夹中的“发回销售数据.mdb”是一个文件夹，不是数据文件，"
                              "没有替换它，请将其移走或选择其他文件夹！");
    EXPECT_EQ(lastSent(), NoSlip);
    QDir().rmdir(package());

    // The shop's table no longer as the package lays it out: nothing is written, the file sent before
    // stays, the lock stays.
    ASSERT_TRUE(testing_support::writeBytes(package(), "sent before"));
    db().exec("ALTER TABLE 销售出货 ADD COLUMN 多余 TEXT");
    prompts.clear();
    prompts.yes();
    send(folder());
    EXPECT_EQ(prompts.last(), "数据发送失败,错误编码:3078");
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{PackageName});
    EXPECT_EQ(testing_support::bytesOf(package()), "sent before");
    EXPECT_EQ(lastSent(), NoSlip);
}

// A folder that cannot be written is named as such, not taken for a file in use: by its rights or as a
// read-only drive, with an earlier file in it or none; the earlier file stays and no slip is locked.
TEST_F(SalesSendingTest, AFolderThatCannotBeWrittenIsNamedAndNothingIsLocked) {
    slip("XS00000001", 0.1);
    using Way = testing_support::ReadOnlyFolder::Way;
    const QString chosen = folder() + QStringLiteral("只读/");
    const QString earlier = chosen + PackageName;
    bool mounted = true;
    for (const Way way : {Way::Rights, Way::ReadOnlyDrive}) {
        for (const bool withEarlier : {false, true}) {
            SCOPED_TRACE(std::to_string(int(way)) + (withEarlier ? " with an earlier file" : ""));
            testing_support::ReadOnlyFolder readOnly(chosen, way, [&] {
                QFile::remove(earlier);
                if (!withEarlier) return;
                QFile f(earlier);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("sent before");
            });
            if (!readOnly.ready()) {
                mounted = false;
                continue;
            }
            prompts.clear();
            prompts.yes();
            send(chosen);
            EXPECT_EQ(prompts.texts(),
                      (QStringList{"你确定要发送销售数据吗？发送后销售记录将不能再修改！",
                                   "数据发送失败，文件夹“" + chosen + "”不能写入，请选择其他文件夹！"}));
            EXPECT_EQ(lastSent(), NoSlip);
            EXPECT_EQ(QDir(chosen).entryList(QDir::Files | QDir::Hidden),
                      withEarlier ? QStringList{PackageName} : QStringList());
            if (withEarlier) {
                EXPECT_EQ(testing_support::bytesOf(earlier), "sent before");
            }
        }
    }
    if (!mounted) GTEST_SKIP() << "no drive can be mounted read-only here; the folder's rights were tried";
}

// A stick that holds the file sent before and has no room left: the send is told as a full disk, the file
// sent before stays as it was for head office to take, and the slips sent since are not locked.
TEST_F(SalesSendingTest, AFullStickKeepsTheFileSentBefore) {
    const QString small = folder() + "小盘/";
    testing_support::SmallDisk disk(small);
    if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
    slip("XS00000001", 0.7);
    prompts.yes();
    send(small);
    ASSERT_EQ(prompts.last(), "数据发送成功！");
    const QByteArray before = testing_support::bytesOf(small + PackageName);
    ASSERT_TRUE(disk.fillUp());
    // A file that would not fit even in the room of the one sent before.
    slip("XS00000002", 2.35);
    for (int i = 0; i < 11; ++i)
        db().exec("INSERT INTO 销售出货 SELECT * FROM 销售出货 WHERE 销售单号='XS00000002'");
    prompts.clear();
    prompts.yes();
    send(small);
    EXPECT_EQ(prompts.texts(), (QStringList{"你确定要发送销售数据吗？发送后销售记录将不能再修改！",
                                            "数据发送失败,所选择的磁盘空间不足!"}));
    EXPECT_EQ(lastSent(), "XS00000001");
    EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", PackageName}));
    EXPECT_EQ(testing_support::bytesOf(small + PackageName), before);
}

// A folder where the file's own name is within the engine's limit but its working name, 23 bytes longer,
// is not: told as a path too long before anything is written, and the file sent before stays.
TEST_F(SalesSendingTest, AFolderTooDeepForTheWorkingNameIsToldAndKeepsTheFileSentBefore) {
    const QString deep = testing_support::folderForTheNameAlone(folder_.path(), PackageName) + u'/';
    ASSERT_NE(deep, "/");
    ASSERT_TRUE(testing_support::writeBytes(deep + PackageName, "sent before"));
    slip("XS00000001", 0.1);
    prompts.yes();
    send(deep);
    EXPECT_EQ(prompts.texts(),
              (QStringList{"你确定要发送销售数据吗？发送后销售记录将不能再修改！",
                           "数据发送失败，文件夹“" + deep +
                               "”的路径太长，数据文件不能写在其中，请选择路径较短的文件夹！"}));
    EXPECT_EQ(lastSent(), NoSlip);
    EXPECT_EQ(QDir(deep).entryList(QDir::Files | QDir::Hidden), QStringList{PackageName});
    EXPECT_EQ(testing_support::bytesOf(deep + PackageName), "sent before");
}

// The books refuse the commit once the new file has taken its name (a check the engine makes at the
// commit): the file sent before is back byte for byte and alone, nothing is locked, the cause is told.
TEST_F(SalesSendingTest, ACommitThatFailsAfterTheRenamePutsTheFileSentBeforeBack) {
    slip("XS00000001", 0.7);
    ASSERT_TRUE(testing_support::writeBytes(package(), "sent before"));
    testing_support::refuseCommitsChanging(db(), core::store_tables::LastSentSales);
    prompts.yes();
    send(folder());
    EXPECT_EQ(prompts.texts(), (QStringList{"你确定要发送销售数据吗？发送后销售记录将不能再修改！",
                                            "数据发送失败,错误编码:10019"}));
    EXPECT_EQ(lastSent(), NoSlip);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{PackageName});
    EXPECT_EQ(testing_support::bytesOf(package()), "sent before");
}

TEST_F(SalesSendingTest, ALockThatCannotBeWrittenLeavesNoFile) {
    slip("XS00000001", 1);
    db().exec(
        "CREATE TRIGGER no_lock BEFORE UPDATE ON 已发送的最大记录 BEGIN SELECT RAISE(ABORT, 'no'); END");
    const SalesSendPlan plan = PlanSalesSend(db());
    EXPECT_THROW(SendSales(db(), core::session().DatabasePath, "甲店", folder(), plan), db::DbError);
    EXPECT_FALSE(QFile::exists(package()));
    EXPECT_EQ(lastSent(), NoSlip);
}

TEST_F(SalesSendingTest, TheMenuItemSendsIntoTheFolderChosen) {
    slip("XS00000001", 0.1);
    mainwindow::setShell(storeShell());
    mainwindow::registerShellWindows(storeShell());
    dialogs::setDriveLister([this] { return QStringList{folder_.path()}; });
    testing_support::chooserGives(modals, folder_.path());
    prompts.yes();
    ASSERT_TRUE(mainwindow::launch("System_SetData_OneDoorData_SendData_Sale", nullptr));
    dialogs::setDriveLister({});
    EXPECT_EQ(prompts.last(), "数据发送成功！");
    EXPECT_TRUE(QFile::exists(package()));
    EXPECT_EQ(lastSent(), "XS00000001");
}

} // namespace
