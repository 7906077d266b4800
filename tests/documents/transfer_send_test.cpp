/*
 * Tests sending a transfer slip to a shop. A successful send writes one package file into the
 * chosen folder and marks the slip's lines sent. Any refusal or failure leaves the slip unsent and
 * leaves the folder with what it held before. SetUp builds a company with a fixed working date, an
 * exchange folder, one category, two return-receipt confirmations and three stored lines spread
 * over two slips. Each test opens a slip by number through 指定 and queues the folder choice and
 * Yes/No answers before pressing 发送 (Toolbar2 "OK"). It then compares the prompts shown, the 发送否
 * flags and the files left in the folder.
 */
#include "company/crash_journal.h"
#include "company/exchange_packages.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "dialogs/folder_chooser.h"
#include "documents/slip_lines.h"
#include "exchange/package_reader.h"
#include "exchange/transfer_state.h"
#include "platform/os/file_lock.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/support/deep_folder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/folder_choice.h"
#include "tests/support/program_fixture.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/refused_commit.h"
#include "tests/support/small_disk.h"
#include "tests/support/table_rows.h"
#include "transfers/transfer_slip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

using namespace documents;
using namespace transfers;
namespace columns = core::columns;
namespace tables = core::tables;

namespace {

// The one file a send leaves in the chosen folder; the tests list the folder with hidden files
// included, so a leftover working file would break the comparison.
const QString Package = QStringLiteral("调拔到门店的数据.mdb");
// Asked only while the 主仓库 table is empty. A Yes writes "主仓库" there, so every later send asks only
// SendQuestion, as the repeat sends and the one-Yes calls to sendChoosing show.
const QString MainQuestion =
    QStringLiteral("你确定发送吗？以后所有门店就只能接收“发货仓库为主仓库”发出的数据！");
// Asked on every send that passes the checks on the slip; a No stops the send after the
// main-warehouse answer has been kept.
const QString SendQuestion = QStringLiteral("你确定发送此单数据吗？发送后此单将不能再修改！");
// The last prompt of a send that wrote the package and marked the slip.
const QString Sent = QStringLiteral("数据发送成功！");

class TransferSendTest : public testing_support::ProgramFolderTest {
  protected:
    // The working date 2024-05-09 reappears as the date of the confirmation row the send writes,
    // and the two return confirmations belong to different shops, so the package's filtering by
    // shop can be checked.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("调拔公司"), core::CommercialKind);
        core::session().WorkDate = QDate(2024, 5, 9);
        folder = programFolder() + "/交换";
        QDir().mkpath(folder);
        // The folder chooser lists only the program folder. TearDown resets the lister because
        // this lambda captures the fixture.
        dialogs::setDriveLister([this] { return QStringList{programFolder()}; });
        testing_support::insertFilledRow(db(), tables::Categories, {{columns::CategoryLevel1, "五金"}});
        testing_support::insertFilledRow(db(), tables::ReturnReceiptConfirmations,
                                         {{columns::WarehouseName, "一号店"},
                                          {columns::ReceiptNumber, "000000004"},
                                          {columns::ReceiptDate, QDate(2024, 4, 1)}});
        testing_support::insertFilledRow(db(), tables::ReturnReceiptConfirmations,
                                         {{columns::WarehouseName, "二号店"},
                                          {columns::ReceiptNumber, "000000005"},
                                          {columns::ReceiptDate, QDate(2024, 4, 2)}});
        // Slip 000000001 has two lines from 主仓库 to 一号店 (2.35 and 0.7) and is the one that can be
        // sent.
        line("000000001", "主仓库", "一号店", 2.35);
        line("000000001", "主仓库", "一号店", 0.7);
        // Slip 000000002 sends from 二号仓, which is the case the refusal test expects to be turned
        // away.
        line("000000002", "二号仓", "一号店", 1);
    }
    void TearDown() override {
        dialogs::setDriveLister({});
        ProgramFolderTest::TearDown();
    }
    db::Database& db() { return *core::session().Db; }
    // Each line is stored unsent ("0"); a remark of one space counts as blank, and a caller passes
    // the return marker through `remark`.
    void line(const QString& number, const QString& from, const QString& to, double q,
              const QString& remark = " ") {
        testing_support::insertFilledRow(db(), tables::TransferSlips,
                                         {{columns::CategoryLevel1, "五金"},
                                          {columns::TransferNumber, number},
                                          {columns::ExtraNote, remark},
                                          {columns::TransferDate, QDate(2024, 5, 3)},
                                          {columns::FromWarehouse, from},
                                          {columns::ToWarehouse, to},
                                          {columns::ProductName, "螺丝"},
                                          {columns::Specification, "M6"},
                                          {columns::Unit, "个"},
                                          {columns::Quantity, q},
                                          {columns::HandledBy, "张三"},
                                          {columns::Sent, "0"}});
    }
    // The window on a slip, as 指定 opens it.
    std::unique_ptr<SlipWindow> open(const QString& number) {
        // The layout binds 发送 to SendTransferToStore with the real folder chooser, so the modal
        // handler queued by chooserGives is what answers it.
        auto w = std::make_unique<SlipWindow>(nullptr, TransferSlipLayout([](SlipWindow& s) {
                                                  SendTransferToStore(s, dialogs::ChooseFolder);
                                              }));
        w->show();
        // 指定 asks for the number through a prompt, so the number is queued before the toolbar
        // press.
        prompts.type(number);
        w->Toolbar1->press("append4");
        return w;
    }
    // The folder chooser picks the exchange folder (or is left with 退出).
    void chooserGives(const QString& chosen) { testing_support::chooserGives(modals, chosen); }
    // 发送 pressed, the folder chooser giving `chosen` and `questions` questions answered Yes; what was
    // shown.
    QStringList sendChoosing(SlipWindow& w, const QString& chosen, int questions = 2) {
        // The chooser answer and the Yes answers are queued before the press, since the modal
        // handlers consume them during it. Prompts are cleared first so the returned texts cover
        // this press only.
        chooserGives(chosen);
        prompts.clear();
        // The default of two Yes answers covers MainQuestion and SendQuestion; callers pass 1 once
        // 主仓库 is filled and only SendQuestion is asked.
        for (int i = 0; i < questions; ++i)
            prompts.yes();
        w.Toolbar2->press("OK");
        return prompts.texts();
    }
    QStringList sentFlags() {
        // DISTINCT reduces the slip to one value when all its lines agree: {"1"} when all are
        // marked, {"0"} when none are; a partly marked slip would give both.
        return db().column("SELECT DISTINCT 发送否 FROM 商品调拔 WHERE 调拔单号='000000001'");
    }
    // Enough change log that the package cannot fit the small disk.
    void growChangeLog() {
        // The recursive CTE counts i from 0 to 3999, inserting 4000 change-log rows numbered by
        // printf('%08d', i + 1). For example, i = 0 gives 00000001 and i = 3999 gives 00004000.
        // Each row carries 40 random bytes written as 80 hex characters in its statement.
        db().exec(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 3999) "
            "INSERT INTO 基础资料修改记录 SELECT printf('%08d', i + 1), '产品明细', "
            "'UPDATE 产品明细 SET 产品名称=''' || hex(randomblob(40)) || ''' WHERE 产品名称=''旧''', '否', "
            "'2024-05-09' FROM n");
    }
    // The package's place in the default exchange folder; tests that send elsewhere build their
    // own path.
    QString packagePath() const { return folder + "/" + Package; }
    QString folder;
};

TEST_F(TransferSendTest, ASlipIsWrittenWithEverythingTheShopTakesOverAndThenMarkedSent) {
    EXPECT_FALSE(exchange::HasSentTransfers(db()));
    auto w = open("000000001");
    // Added after the window opened, this zero line is removed by the commit before writing, so
    // the package still holds exactly two lines.
    line("000000001", "主仓库", "一号店", 0); // a zero line the commit purges first
    chooserGives(folder);
    prompts.clear();
    prompts.yes().yes();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), (QStringList{MainQuestion, SendQuestion, Sent}));
    EXPECT_EQ(sentFlags(), QStringList{"1"});
    EXPECT_TRUE(exchange::HasSentTransfers(db()));
    EXPECT_EQ(db().column("SELECT 名称 FROM 主仓库"), QStringList{"主仓库"});
    // The concatenation reads warehouse 一号店, receipt number XS00000000 and the working date
    // 2024-05-09 as one string.
    EXPECT_EQ(db().column("SELECT 仓库名称 || 接收编号 || 接收日期 FROM 总店已接收记录"),
              QStringList{"一号店XS000000002024-05-09"});
    // A successful send leaves the handed-over folder choice empty.
    EXPECT_TRUE(core::handOver().ChosenFolder.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{Package});

    // Read back as the shop reads it: every table in its layout's column order, the rows it should hold.
    auto opened = exchange::ReceivedPackage::open(packagePath(), company::transferPackage(), "调拔公司");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<exchange::ReceivedPackage>>(opened));
    auto& pkg = *std::get<std::unique_ptr<exchange::ReceivedPackage>>(opened);
    for (const company::PackageTable& t : company::transferPackage().tables) {
        SCOPED_TRACE(t.name.toStdString());
        QStringList names;
        for (const db::ColumnDef& c : t.columns)
            names << c.name;
        QStringList stored;
        for (const db::Row& r :
             pkg.database().rows(QStringLiteral("PRAGMA table_info(") + db::Database::quote(t.name) + u')'))
            stored << r.value(1).toString();
        EXPECT_EQ(stored, names);
    }
    const auto slip = pkg.rows("发送数据_商品调拔");
    ASSERT_EQ(slip.size(), 2u);
    // Fields 5, 13 and 16 are the slip number, quantity and sent flag in the layout order checked
    // above.
    EXPECT_EQ(slip[0].value(5).toString(), "000000001");
    EXPECT_DOUBLE_EQ(slip[0].value(13).toDouble(), 2.35);
    EXPECT_EQ(slip[0].value(16).toString(), "0") << "copied before the slip was marked";
    EXPECT_EQ(pkg.rows("发送数据_产品分类").size(), 1u);
    EXPECT_EQ(pkg.rows("发送数据_小数位数").size(), 1u);
    // The fixture inserts no change-log rows, so this table is present but empty.
    EXPECT_EQ(pkg.rows("发送数据_基础资料修改记录").size(), 0u);
    const auto confirmations = pkg.rows("发送数据_总店已接收记录");
    ASSERT_EQ(confirmations.size(), 1u);
    // Field 1 of the confirmation row is the receipt number that the send wrote into 总店已接收记录.
    EXPECT_EQ(confirmations[0].value(1).toString(), "XS00000000");
    const auto returns = pkg.rows("发送数据_总店已接收记录_分店退库");
    // Only 一号店's confirmation (000000004) goes with a slip to 一号店; 二号店's 000000005 stays behind.
    ASSERT_EQ(returns.size(), 1u) << "that shop's rows only";
    EXPECT_EQ(returns[0].value(1).toString(), "000000004");
    EXPECT_EQ(pkg.sender(company::SenderCompany).toString(), "调拔公司");
    w->close();
}

TEST_F(TransferSendTest, RefusalsLeaveTheSlipUnsentAndNoFile) {
    // A slip without lines; a return-made slip.
    line("000000003", "主仓库", "一号店", 0);
    line("000000004", "主仓库", "一号店", 1, "此单为分店退库商品！分店单据编号：000000009");
    // Three refusals come before any question: 000000003 has only a zero line, 000000009 has no
    // lines at all, and 000000004's remark carries the return marker. The third refusal has its
    // own message.
    for (const auto& [number, message] : {std::pair{"000000003", "此调拔单还没有数据不能发送！"},
                                          {"000000009", "此调拔单还没有数据不能发送！"},
                                          {"000000004", "此单为接收分店退回商品的数据！不能修改。"}}) {
        SCOPED_TRACE(number);
        auto w = open(number);
        prompts.clear();
        w->Toolbar2->press("OK");
        EXPECT_EQ(prompts.texts(), QStringList{message});
        EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Error);
        w->close();
    }
    // None of the refusals reached the main-warehouse question, so nothing was written there.
    EXPECT_TRUE(db().column("SELECT 名称 FROM 主仓库").isEmpty());

    // The main-warehouse question: No stops; Yes is kept after a No to the second question, and after a
    // cancelled folder.
    auto w = open("000000001");
    // Prompts are not cleared again until the cancelled folder, so the texts compared further on
    // accumulate over three presses.
    prompts.clear();
    prompts.no();
    w->Toolbar2->press("OK");
    EXPECT_TRUE(db().column("SELECT 名称 FROM 主仓库").isEmpty());
    // Yes to the main question writes 主仓库 at once; No to the send question then stops before the
    // confirmation row is written.
    prompts.yes().no();
    w->Toolbar2->press("OK");
    EXPECT_EQ(db().column("SELECT 名称 FROM 主仓库"), QStringList{"主仓库"});
    EXPECT_TRUE(db().column("SELECT 仓库名称 FROM 总店已接收记录").isEmpty());
    // An empty choice stands for 退出 in the chooser. Because the main question was answered, only
    // SendQuestion is asked and the one queued Yes answers it.
    chooserGives(QString());
    prompts.yes();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), (QStringList{MainQuestion, MainQuestion, SendQuestion, SendQuestion}));
    // The confirmation row is written after the Yes to SendQuestion and before the folder is
    // chosen, and the cancel does not remove it.
    EXPECT_EQ(db().column("SELECT 仓库名称 FROM 总店已接收记录"), QStringList{"一号店"}) << "the row stays";
    EXPECT_EQ(sentFlags(), QStringList{"0"});
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    w->close();

    // Another sending warehouse.
    auto other = open("000000002");
    prompts.clear();
    other->Toolbar2->press("OK");
    // A slip from any warehouse but 主仓库 is refused with this single message, even though 主仓库 is
    // now filled.
    EXPECT_EQ(prompts.texts(), QStringList{"发货仓库只能是：主仓库"});
    other->close();
}

TEST_F(TransferSendTest, AnOlderPackageIsReplacedAndASentSlipCanBeSentAgain) {
    QFile old(packagePath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Any file of the package's name that is not locked is overwritten by the send.
    old.write("an older package");
    old.close();
    auto w = open("000000001");
    chooserGives(folder);
    prompts.yes().yes();
    w->Toolbar2->press("OK");
    ASSERT_EQ(prompts.last(), Sent);
    prompts.clear();
    // The second send of the same slip asks only SendQuestion, since 主仓库 is already filled.
    prompts.yes();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), (QStringList{SendQuestion, Sent}));
    // Sending a slip again adds no second confirmation row.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 总店已接收记录").toInt(), 1) << "no second confirmation row";
    auto opened = exchange::ReceivedPackage::open(packagePath(), company::transferPackage(), "调拔公司");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<exchange::ReceivedPackage>>(opened));
    const auto slip = std::get<std::unique_ptr<exchange::ReceivedPackage>>(opened)->rows("发送数据_商品调拔");
    ASSERT_EQ(slip.size(), 2u);
    // The resent package copies the lines as already marked by the first send, so the flag field
    // reads "1".
    EXPECT_EQ(slip[0].value(16).toString(), "1");
    w->close();
}

TEST_F(TransferSendTest, APackageInUseIsNotReplacedAndTheSlipStaysUnsent) {
    QFile old(packagePath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the shop's program has it open");
    old.close();
    std::unique_ptr<os::FileLock> held; // the other program
    // The lock stands for the shop's program holding the file, so the send finds its target in
    // use.
    ASSERT_EQ(os::FileLock::take(packagePath(), held), os::FileLock::Result::Taken);
    auto w = open("000000001");
    // A locked target gives two messages, the first naming the open file and the second the failed
    // send; the slip stays unmarked.
    EXPECT_EQ(sendChoosing(*w, folder),
              (QStringList{MainQuestion, SendQuestion,
                           "该目录下已存在“调拔到门店的数据”文件，并且正处于打开状态，请先将其关闭或删除！",
                           "数据发送失败，请确定该目录下是否存在上次发出的数据并且正在使用！"}));
    EXPECT_EQ(sentFlags(), QStringList{"0"});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The locked file keeps its bytes, and no working file is left beside it.
    EXPECT_EQ(old.readAll(), "the shop's program has it open");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{Package});
    w->close();
}

// A database error other than a full disk is told by its number, never as a file in use: a source table
// no longer as the package lays it out stops the writing; the package sent before stays.
TEST_F(TransferSendTest, ASourceTableNotAsThePackageLaysItOutIsToldByItsNumber) {
    ASSERT_TRUE(testing_support::writeBytes(packagePath(), "sent before"));
    // The extra column makes this source table differ from the package layout; the copy stops with
    // the error code shown and before the old package is touched.
    db().exec("ALTER TABLE 总店已接收记录_分店退库 ADD COLUMN 多余 TEXT");
    auto w = open("000000001");
    EXPECT_EQ(sendChoosing(*w, folder),
              (QStringList{MainQuestion, SendQuestion, "数据发送失败,错误编码:3078"}));
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
    EXPECT_EQ(sentFlags(), QStringList{"0"});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{Package});
    EXPECT_EQ(testing_support::bytesOf(packagePath()), "sent before");
    w->close();
}

// The books refuse the commit once the new package has taken its name (a check the engine makes at the
// commit): the package sent before is back byte for byte and alone, the slip unsent, the cause told.
TEST_F(TransferSendTest, ACommitThatFailsAfterTheRenamePutsThePackageSentBeforeBack) {
    ASSERT_TRUE(testing_support::writeBytes(packagePath(), "sent before"));
    auto w = open("000000001");
    // The refusal is set after the window opened, so it takes effect only at the commit that marks
    // the lines.
    testing_support::refuseCommitsChanging(db(), tables::TransferSlips);
    EXPECT_EQ(sendChoosing(*w, folder),
              (QStringList{MainQuestion, SendQuestion, "数据发送失败,错误编码:10019"}));
    EXPECT_EQ(sentFlags(), QStringList{"0"});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{Package});
    EXPECT_EQ(testing_support::bytesOf(packagePath()), "sent before");
    w->close();
}

// A folder that cannot be written is named as such, not taken for a file in use; the slip stays unsent.
TEST_F(TransferSendTest, AFolderThatCannotBeWrittenIsNamedAndTheSlipStaysUnsent) {
    // Write rights on the folder are removed; ready() is asserted so the test fails rather than
    // passes when the rights cannot be taken away.
    testing_support::ReadOnlyFolder readOnly(folder, testing_support::ReadOnlyFolder::Way::Rights);
    ASSERT_TRUE(readOnly.ready());
    auto w = open("000000001");
    EXPECT_EQ(sendChoosing(*w, folder),
              (QStringList{MainQuestion, SendQuestion,
                           "数据发送失败，文件夹“" + folder + "/”不能写入，请选择其他文件夹！"}));
    EXPECT_EQ(sentFlags(), QStringList{"0"});
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    w->close();
}

TEST_F(TransferSendTest, AFolderThatFillsUpLeavesNoPackageAndTheSlipUnsent) {
    // The change log is grown before the window opens, so the package built during the send
    // outgrows the small disk.
    growChangeLog();
    const QString small = folder + "/小盘";
    testing_support::SmallDisk disk(small);
    // The test is skipped, not failed, where no small file system can be mounted.
    if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
    auto w = open("000000001");
    EXPECT_EQ(sendChoosing(*w, small),
              (QStringList{MainQuestion, SendQuestion, "数据发送失败,所选的磁盘的空间不足!"}));
    EXPECT_EQ(sentFlags(), QStringList{"0"});
    // A send that runs out of room leaves neither the package nor a partial working file on the
    // disk.
    EXPECT_TRUE(QDir(small).entryList(QDir::Files | QDir::Hidden).isEmpty());
    w->close();
}

// A stick that holds the package sent before and has no room left: the send is told as a full disk and the
// package sent before, whose slip is already marked sent, stays as it was for the shop to take.
TEST_F(TransferSendTest, AFullStickKeepsThePackageSentBefore) {
    const QString small = folder + "/小盘";
    testing_support::SmallDisk disk(small);
    if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
    // A second slip with a nonzero line is prepared for the send after the disk is full.
    line("000000003", "主仓库", "一号店", 0.1);
    auto w = open("000000001");
    // The first send lands on the small disk while there is still room and marks 000000001 sent.
    ASSERT_EQ(sendChoosing(*w, small).last(), Sent);
    w->close();
    const QString sentBefore = small + "/" + Package;
    const QByteArray before = testing_support::bytesOf(sentBefore);
    // fillUp takes the remaining room, and growChangeLog makes the next package larger than the
    // old one too.
    ASSERT_TRUE(disk.fillUp());
    growChangeLog(); // so that the package would not fit even in the room of the one sent before

    auto next = open("000000003");
    // Only SendQuestion is asked, so a single Yes is queued.
    EXPECT_EQ(sendChoosing(*next, small, 1),
              (QStringList{SendQuestion, "数据发送失败,所选的磁盘的空间不足!"}));
    EXPECT_EQ(db().column("SELECT DISTINCT 发送否 FROM 商品调拔 WHERE 调拔单号='000000003'"),
              QStringList{"0"});
    // After the failed send the disk holds only the filler file and the package sent before.
    EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", Package}));
    EXPECT_EQ(testing_support::bytesOf(sentBefore), before);
    next->close();
}

// A folder where the package's own name is within the engine's limit but its working name, 23 bytes
// longer, is not: told as a path too long before anything is written, and the package sent before stays.
TEST_F(TransferSendTest, AFolderTooDeepForTheWorkingNameIsToldAndKeepsThePackageSentBefore) {
    // The helper returns an empty path when it cannot make such a folder, and the test stops
    // there.
    const QString deep = testing_support::folderForTheNameAlone(programFolder(), Package);
    ASSERT_FALSE(deep.isEmpty());
    const QString sentBefore = deep + "/" + Package;
    ASSERT_TRUE(testing_support::writeBytes(sentBefore, "sent before"));
    auto w = open("000000001");
    EXPECT_EQ(sendChoosing(*w, deep),
              (QStringList{MainQuestion, SendQuestion,
                           "数据发送失败，文件夹“" + deep +
                               "/”的路径太长，数据文件不能写在其中，请选择路径较短的文件夹！"}));
    EXPECT_EQ(sentFlags(), QStringList{"0"});
    EXPECT_EQ(QDir(deep).entryList(QDir::Files | QDir::Hidden), QStringList{Package});
    EXPECT_EQ(testing_support::bytesOf(sentBefore), "sent before");
    w->close();
}

// A folder of the package's name is named as what it is, not taken for a file in use.
TEST_F(TransferSendTest, AFolderOfThePackagesNameIsNamedAndLeftAlone) {
    // mkpath makes a directory that carries the package's file name.
    ASSERT_TRUE(QDir().mkpath(packagePath()));
    auto w = open("000000001");
    EXPECT_EQ(sendChoosing(*w, folder),
              (QStringList{MainQuestion, SendQuestion,
                           "数据发送失败，所选文件夹中的“调拔到门店的数据.mdb”是一个文件夹，不是数据文件，"
                           "没有替换它，请将其移走或选择其他文件夹！"}));
    EXPECT_EQ(sentFlags(), QStringList{"0"});
    EXPECT_TRUE(QFileInfo(packagePath()).isDir());
    // AllEntries lists directories as well, so the package-named directory is the only entry and
    // nothing else was created.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{Package});
    w->close();
}

TEST_F(TransferSendTest, AnOperatorWhoMayOnlyBrowseCannotSend) {
    // Operator level "2" may only browse; 发送 is refused with a single message before any question,
    // and 主仓库 stays empty.
    core::session().OperatorLevel = "2";
    auto w = open("000000001");
    prompts.clear();
    w->Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), QStringList{"你的权限不能操作此项功能!"});
    EXPECT_TRUE(db().column("SELECT 名称 FROM 主仓库").isEmpty());
    w->close();
}

} // namespace
