#include "company/crash_journal.h"
#include "company/exchange_packages.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "platform/db/db_error.h"
#include "platform/os/file_lock.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "store/return_slip.h"
#include "store/return_slip_rules.h"
#include "tests/store/store_fixture.h"
#include "tests/support/deep_folder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/refused_commit.h"
#include "tests/support/small_disk.h"
#include "tests/support/table_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace store;
using namespace core::columns;
using core::tables::TransferSlips;
using documents::SlipWindow;

namespace {

const QString PackageName = QStringLiteral("调拔回总店的商品数据.mdb");
const QString SendQuestion =
    QStringLiteral("你确定发送此单的数据吗？发送后将不能再修改此单！并且你的库存商品将减少相应数量！");
const QString SentText = QStringLiteral("库存商品数据退回成功！");
const QString FailedText = QStringLiteral("发送退回商品数据失败,本系统将自动退出，请重登陆后再试一次！");
const QString InUseText =
    QStringLiteral("在所选目录下还存在上次的退库数据,并处于打开状态导致本次发送数据失败!");

class ReturnSendingTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(loadShop());
        db().exec("UPDATE 仓库档案 SET 仓库名称='甲店仓'");
        db().exec("INSERT INTO 总店主仓库 (仓库名称) VALUES ('总仓')");
        ASSERT_TRUE(folder_.isValid());
        testing_support::insertFilledRow(db(), core::tables::Products,
                                         {{CategoryLevel1, "五金"},
                                          {ProductName, "螺丝"},
                                          {Specification, "M6"},
                                          {Unit, "个"},
                                          {Quantity, 7.0},
                                          {UnitPrice, 2.0},
                                          {TotalPrice, 14.0}});
    }
    db::Database& db() { return *core::session().Db; }
    QString folder() const { return folder_.path() + u'/'; }
    QString package() const { return folder() + PackageName; }
    void line(const QString& number, double q, const QString& remark = "备") {
        testing_support::insertFilledRow(db(), TransferSlips,
                                         {{CategoryLevel1, "五金"},
                                          {ReturnNumber, number},
                                          {ExtraNote, "附"},
                                          {TransferDate, QDate(2026, 3, 2)},
                                          {ProductName, "螺丝"},
                                          {Specification, "M6"},
                                          {Unit, "个"},
                                          {Quantity, q},
                                          {HandledBy, "李四"},
                                          {Remark, remark},
                                          {Sent, "0"},
                                          {FromWarehouse, "甲店仓"},
                                          {ToWarehouse, "总仓"}});
    }
    void confirm(const QString& number) {
        testing_support::insertFilledRow(
            db(), core::tables::ReturnReceiptConfirmations,
            {{WarehouseName, "甲店仓"}, {ReceiptNumber, number}, {ReceiptDate, QDate(2026, 3, 4)}});
    }
    QStringList column(const QString& sql) { return db().column(sql); }
    QStringList sentFlags(const QString& number) {
        return db().column("SELECT DISTINCT 发送否 FROM 商品调拔 WHERE 退库单号=?", {number});
    }
    QString flag() { return company::ReadModifyFlag(core::store_tables::JournalFlag); }
    // The window on a slip, 发送 choosing `chosen` ("" cancels the chooser).
    std::unique_ptr<SlipWindow> open(const QString& number) {
        auto w = std::make_unique<SlipWindow>(nullptr, StoreReturnSlipLayout([this](SlipWindow& s) {
                                                  SendStoreReturnFromSlip(
                                                      s, [this](QWidget*, const QString&) { return chosen; });
                                              }));
        w->show();
        prompts.type(number);
        w->Toolbar1->press("append4");
        return w;
    }
    // The slip's window opened, 发送 pressed, the question answered Yes and `folder` chosen; what was shown.
    QStringList sendFromWindow(const QString& number, const QString& folder) {
        auto w = open(number);
        chosen = folder;
        prompts.clear();
        prompts.yes();
        w->Toolbar2->press("OK");
        return prompts.texts();
    }
    // The file as head office reads it.
    std::unique_ptr<exchange::ReceivedPackage> received() {
        auto r = exchange::ReceivedPackage::open(package(), company::storeReturnPackage(), "甲店");
        if (auto* refusal = std::get_if<exchange::PackageRefusal>(&r)) {
            ADD_FAILURE() << refusal->message.toStdString();
            return nullptr;
        }
        return std::move(std::get<0>(r));
    }
    QStringList packageRows() {
        auto pkg = received();
        if (!pkg) return {};
        QStringList out;
        for (const auto& r : pkg->rows(TransferSlips))
            out << r[5].toString() + u'/' + QString::number(r[11].toDouble()) + u'/' + r[13].toString() +
                       u'/' + r[14].toString() + u'/' + r[15].toString() + u'/' + r[16].toString();
        return out;
    }
    QStringList filesInFolder() const {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot |
                                        QDir::System);
    }
    QString chosen;
    QTemporaryDir folder_;
};

TEST_F(ReturnSendingTest, ThePackageHoldsTheOneSlipFromTheShopToTheMainWarehouse) {
    line("000000001", 1);
    line("000000002", 0.1, "甲");
    line("000000002", 0, "零");
    line("000000002", 2.35, "乙");
    line("000000003", 0.7);
    line("000000003", 0);
    const StoreReturnSendResult r =
        SendStoreReturn(db(), {core::session().DatabasePath, folder(), "000000002", "甲店"});
    EXPECT_EQ(r.outcome, StoreReturnSendResult::Outcome::Sent);
    EXPECT_EQ(r.path, package());
    // The rows as they were before the mark, the first send's 发送否 "0".
    EXPECT_EQ(packageRows(),
              (QStringList{"000000002/0.1/甲/0/甲店仓/总仓", "000000002/2.35/乙/0/甲店仓/总仓"}));
    auto pkg = received();
    ASSERT_TRUE(pkg);
    // Column for column the shop's 商品调拔, which head office's staging table takes by position.
    EXPECT_EQ(pkg->database().columnNames(TransferSlips), db().columnNames(TransferSlips));
    EXPECT_EQ(pkg->sender(company::SenderCompany).toString(), "甲店");
    EXPECT_EQ(pkg->sender(company::SenderLogNumber).toString(), "00000000");
    pkg.reset();
    // The zero lines of every slip went first; only the slip sent is marked; the stock is left alone.
    EXPECT_EQ(column("SELECT 退库单号||'/'||数量||'/'||发送否 FROM 商品调拔 ORDER BY rowid"),
              (QStringList{"000000001/1.0/0", "000000002/0.1/1", "000000002/2.35/1", "000000003/0.7/0"}));
    EXPECT_EQ(column("SELECT 数量 FROM 产品明细"), QStringList{"7"});
    EXPECT_EQ(filesInFolder(), QStringList{PackageName});
}

TEST_F(ReturnSendingTest, TheRulesRefuseAnEmptySlipAndAConfirmedOne) {
    using Outcome = StoreReturnSendResult::Outcome;
    line("000000001", 0);
    line("000000002", 1);
    db().exec("UPDATE 已执行修改最大编号 SET 编号='00000017'");
    const QString source = core::session().DatabasePath;
    EXPECT_EQ(SendStoreReturn(db(), {source, folder(), "000000001", "甲店"}).outcome, Outcome::NoLines);
    EXPECT_EQ(SendStoreReturn(db(), {source, folder(), "", "甲店"}).outcome, Outcome::NoLines);
    confirm("000000002");
    EXPECT_EQ(SendStoreReturn(db(), {source, folder(), "000000002", "甲店"}).outcome, Outcome::Confirmed);
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_EQ(sentFlags("000000002"), QStringList{"0"});
    db().exec("DELETE FROM 总店已接收记录_分店退库");
    EXPECT_EQ(SendStoreReturn(db(), {source, folder(), "000000002", "甲店"}).outcome, Outcome::Sent);
    auto pkg = received();
    ASSERT_TRUE(pkg);
    EXPECT_EQ(pkg->sender(company::SenderLogNumber).toString(), "00000017");
}

TEST_F(ReturnSendingTest, SentFromTheWindowSentAgainAndRefusedOnceHeadOfficeConfirmed) {
    line("000000001", 0.7);
    line("000000001", 2.35);
    line("000000002", 0); // another slip's zero line goes with the send
    auto w = open("000000001");
    chosen = folder();
    prompts.clear();
    prompts.yes();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), (QStringList{SendQuestion, SentText}));
    EXPECT_EQ(sentFlags("000000001"), QStringList{"1"});
    EXPECT_EQ(column("SELECT count(*) FROM 商品调拔 WHERE 退库单号='000000002'"), QStringList{"0"});
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(packageRows(),
              (QStringList{"000000001/0.7/备/0/甲店仓/总仓", "000000001/2.35/备/0/甲店仓/总仓"}));
    // The window now refuses to change the slip.
    prompts.clear();
    w->Toolbar1->press("Rec_Delete");
    EXPECT_EQ(prompts.texts(), QStringList{"此商品退库单已发送！不能再修改。"});

    // Not yet confirmed: sent again without a warning, the older file replaced, its rows now "1".
    prompts.clear();
    prompts.yes();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), (QStringList{SendQuestion, SentText}));
    EXPECT_EQ(packageRows(),
              (QStringList{"000000001/0.7/备/1/甲店仓/总仓", "000000001/2.35/备/1/甲店仓/总仓"}));
    EXPECT_EQ(filesInFolder(), QStringList{PackageName});

    // Confirmed by head office: refused before the question; the flag is not touched.
    confirm("000000001");
    QFile::remove(package());
    ASSERT_TRUE(company::SetModifyFlag("1"));
    prompts.clear();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), QStringList{"此退库单已发出，并且总店已成功接收，不能再次发送！"});
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
    EXPECT_EQ(flag(), "1");
    EXPECT_TRUE(filesInFolder().isEmpty());
    w->close();
    EXPECT_EQ(programEnds, 0);
}

TEST_F(ReturnSendingTest, NoSlipNoAnswerAndNoFolderWriteNothing) {
    line("000000001", 0);
    line("000000002", 1);
    auto w = open("000000001");
    chosen = folder();
    prompts.clear();
    w->Toolbar2->press("OK"); // its only line had no quantity
    EXPECT_EQ(prompts.texts(), QStringList{"此调拔单还没有数据不能发送！"});
    w->close();

    auto v = open("000000002");
    prompts.clear();
    prompts.no();
    v->Toolbar2->press("OK");
    chosen.clear();
    prompts.yes();
    v->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), QStringList(2, SendQuestion));
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_EQ(sentFlags("000000002"), QStringList{"0"});
    EXPECT_EQ(flag(), "0"); // as while the window is open
    v->close();
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(programEnds, 0);
}

TEST_F(ReturnSendingTest, AFailedSendLeavesNoFileAndTheNextStartRestores) {
    line("000000001", 1);
    // The slip cannot be marked: the file was complete, it is taken away again; the cause is told by its
    // number before the send's ending.
    db().exec(
        "CREATE TRIGGER no_mark BEFORE UPDATE OF 发送否 ON 商品调拔 BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_EQ(sendFromWindow("000000001", folder()),
              (QStringList{SendQuestion, "数据发送失败,错误编码:10019", FailedText}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_EQ(flag(), "0");
    EXPECT_EQ(sentFlags("000000001"), QStringList{"0"});
    // Something written after the journal copy, as a stopped program may leave it.
    db().exec("UPDATE 产品明细 SET 数量=99");

    // The next start puts the journal copy back.
    ASSERT_TRUE(loadShop());
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(column("SELECT 数量 FROM 产品明细"), QStringList{"7"});
    EXPECT_EQ(sentFlags("000000001"), QStringList{"0"});
}

// The books refuse the commit once the new file has taken its name (a check the engine makes at the
// commit): the cause is told before the send's ending, the file sent before is back byte for byte and
// alone, and the next start puts the journal copy back with the slip unsent.
TEST_F(ReturnSendingTest, ACommitThatFailsAfterTheRenamePutsTheFileSentBeforeBack) {
    line("000000001", 2.35);
    ASSERT_TRUE(testing_support::writeBytes(package(), "sent before"));
    testing_support::refuseCommitsChanging(db(), TransferSlips);
    EXPECT_EQ(sendFromWindow("000000001", folder()),
              (QStringList{SendQuestion, "数据发送失败,错误编码:10019", FailedText}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(filesInFolder(), QStringList{PackageName});
    EXPECT_EQ(testing_support::bytesOf(package()), "sent before");
    EXPECT_EQ(sentFlags("000000001"), QStringList{"0"});
    ASSERT_TRUE(loadShop());
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(sentFlags("000000001"), QStringList{"0"});
}

TEST_F(ReturnSendingTest, AnOlderFileInUseOrNoRegularFileEndsTheProgramAndIsLeftAlone) {
    line("000000001", 1);
    {
        QFile old(package());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("head office has it open");
    }
    std::unique_ptr<os::FileLock> held; // the other program
    ASSERT_EQ(os::FileLock::take(package(), held), os::FileLock::Result::Taken);
    auto w = open("000000001");
    chosen = folder();
    prompts.clear();
    prompts.yes();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), (QStringList{SendQuestion, InUseText, FailedText}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(flag(), "0");
    EXPECT_EQ(sentFlags("000000001"), QStringList{"0"});
    QFile old(package());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "head office has it open");
    EXPECT_EQ(filesInFolder(), QStringList{PackageName});
    held.reset();
    old.close();
    QFile::remove(package());

    // A link of the package's name is not followed: what it points to stays.
    const QString elsewhere = programFolder() + "/别处.mdb";
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a package");
    }
    ASSERT_TRUE(QFile::link(elsewhere, package()));
    prompts.clear();
    prompts.yes();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(),
              (QStringList{SendQuestion,
                           "数据发送失败，所选文件夹中的“调拔回总店的商品数据.mdb”是一个链接，不是数据文件，"
                           "没有替换它，请将其移走或选择其他文件夹！",
                           FailedText}));
    EXPECT_EQ(programEnds, 2);
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "not a package");
    EXPECT_TRUE(QFileInfo(package()).isSymLink());
}

// A folder that cannot be written is named as such before the send's failure ends the program.
TEST_F(ReturnSendingTest, AFolderThatCannotBeWrittenIsNamedAndEndsTheSend) {
    line("000000001", 1);
    auto w = open("000000001");
    chosen = folder() + "只读";
    testing_support::ReadOnlyFolder readOnly(chosen, testing_support::ReadOnlyFolder::Way::Rights);
    ASSERT_TRUE(readOnly.ready());
    prompts.clear();
    prompts.yes();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(),
              (QStringList{SendQuestion, "数据发送失败，文件夹“" + chosen + "”不能写入，请选择其他文件夹！",
                           FailedText}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(flag(), "0");
    EXPECT_EQ(sentFlags("000000001"), QStringList{"0"});
    EXPECT_TRUE(QDir(chosen).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ReturnSendingTest, AJournalCopyThatFailsStopsTheSendAndTheProgramGoesOn) {
    line("000000001", 1);
    auto w = open("000000001");
    // The journal folder's name taken by a file once the window is open.
    const QString journal = storeDataPath() + "甲店数据交换前备份";
    ASSERT_TRUE(QDir(journal).removeRecursively());
    QFile blocker(journal);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    chosen = folder();
    prompts.clear();
    w->Toolbar2->press("OK");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, "发送退回商品数据失败，请重登陆本系统后再试一次！");
    EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::None);
    EXPECT_EQ(prompts.shown()[0].title, "");
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_EQ(sentFlags("000000001"), QStringList{"0"});
    QFile::remove(journal);
    w->close();
}

// A stick that holds the file sent before and has no room left: the full disk is told before the send's
// ending, and the file sent before, whose slip is already marked sent, stays for head office to take.
TEST_F(ReturnSendingTest, AFullStickKeepsTheFileSentBefore) {
    const QString small = folder() + "小盘";
    testing_support::SmallDisk disk(small);
    if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
    line("000000001", 0.7);
    line("000000002", 0.1);
    chosen = small + "/";
    {
        auto w = open("000000001");
        prompts.clear();
        prompts.yes();
        w->Toolbar2->press("OK");
        ASSERT_EQ(prompts.texts(), (QStringList{SendQuestion, SentText}));
        w->close();
    }
    const QString sentBefore = chosen + PackageName;
    const QByteArray before = testing_support::bytesOf(sentBefore);
    ASSERT_TRUE(disk.fillUp());
    // A file that would not fit even in the room of the one sent before.
    for (int i = 0; i < 11; ++i)
        db().exec("INSERT INTO 商品调拔 SELECT * FROM 商品调拔 WHERE 退库单号='000000002'");

    auto w = open("000000002");
    prompts.clear();
    prompts.yes();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), (QStringList{SendQuestion, "数据发送失败,所选磁盘的空间不足!", FailedText}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(sentFlags("000000002"), QStringList{"0"});
    EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", PackageName}));
    EXPECT_EQ(testing_support::bytesOf(sentBefore), before);
}

// A folder where the file's own name is within the engine's limit but its working name, 23 bytes longer,
// is not: told as a path too long before anything is written and before the send's ending; the file sent
// before stays.
TEST_F(ReturnSendingTest, AFolderTooDeepForTheWorkingNameIsToldAndKeepsTheFileSentBefore) {
    const QString deep = testing_support::folderForTheNameAlone(folder_.path(), PackageName) + u'/';
    ASSERT_NE(deep, "/");
    ASSERT_TRUE(testing_support::writeBytes(deep + PackageName, "sent before"));
    line("000000001", 2.35);
    auto w = open("000000001");
    chosen = deep;
    prompts.clear();
    prompts.yes();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), (QStringList{SendQuestion,
                                            "数据发送失败，文件夹“" + deep +
                                                "”的路径太长，数据文件不能写在其中，请选择路径较短的文件夹！",
                                            FailedText}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(flag(), "0");
    EXPECT_EQ(sentFlags("000000001"), QStringList{"0"});
    EXPECT_EQ(QDir(deep).entryList(QDir::Files | QDir::Hidden), QStringList{PackageName});
    EXPECT_EQ(testing_support::bytesOf(deep + PackageName), "sent before");
}

TEST_F(ReturnSendingTest, AFullDiskIsToldAndLeavesNoFile) {
    // Enough lines that the package cannot fit the small disk.
    db().exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 2999) "
              "INSERT INTO 商品调拔 (一级类型,二级类型,三级类型,四级类型,五级类型,退库单号,附加说明,调拔日期,"
              "产品名称,规格型号,单位,数量,经办人员,备注,发送否,发货仓库,收货仓库) "
              "SELECT '五金',' ',' ',' ',' ','000000001',' ','2026-03-02','螺丝','M6','个',0.1,'李四',"
              "hex(randomblob(100)),'0','甲店仓','总仓' FROM n");
    const QString small = folder() + "小盘";
    testing_support::SmallDisk disk(small);
    if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
    auto w = open("000000001");
    chosen = small + "/";
    prompts.clear();
    prompts.yes();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), (QStringList{SendQuestion, "数据发送失败,所选磁盘的空间不足!", FailedText}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(flag(), "0");
    EXPECT_TRUE(QDir(small).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(sentFlags("000000001"), QStringList{"0"});
}

} // namespace
