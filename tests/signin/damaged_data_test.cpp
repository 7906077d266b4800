// Data folders as a crash, a full disk or another hand leave them: the program tells which file or
// folder and why, ends, and leaves every data file as it was.
#include "company/backup_commands.h"
#include "company/company_bootstrap.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/journal.h"
#include "company/parameter_database.h"
#include "hqshell/hq_shell.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shell.h"
#include "platform/os/settings_file.h"
#include "signin/login_dialog.h"
#include "signin/startup.h"
#include "tests/signin/signin_fixture.h"
#include "tests/support/damaged_journal_copy.h"
#include "tests/support/deep_folder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_rights.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_reshape.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <functional>
#include <map>

using namespace core;
using namespace company;
using namespace signin;

namespace {

// Every file and folder under a folder with its content.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        out[QDir(folder).relativeFilePath(path)] =
            it.fileInfo().isDir() ? QByteArray("<folder>") : (f.open(QIODevice::ReadOnly) ? f.readAll() : "<unreadable>");
    }
    return out;
}

void write(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

class DamagedDataTest : public testing_support::ProgramFolderTest {
  protected:
    // A company that has been used: a product, one clean exit (so an exit copy), signed in again.
    void usedCompany() {
        signIn(QString(), QString());
        createCompany(*openParameterDatabase(), QStringLiteral("甲公司"), QStringLiteral("张三"), QStringLiteral("pw"),
                      CommercialKind);
        openCompany(QStringLiteral("甲公司"), CommercialKind);
        session().Db->exec(QStringLiteral("INSERT INTO 产品明细 (产品名称) VALUES ('螺丝')"));
        ExitWithBackup();
        programEnds = 0;
        signIn(QStringLiteral("甲公司"), CommercialKind);
    }
    QString live() const { return dataPath() + QStringLiteral("甲公司进销存数据.mdb"); }
    QString exitCopy() const { return dataPath() + QStringLiteral("甲公司总店_退出前数据备份/甲公司进销存数据.mdb"); }
    QString journalCopy() const {
        return dataPath() + QStringLiteral("甲公司总店_修改数据前备份/甲公司进销存数据.mdb");
    }
    // The bootstrap refuses with exactly this message, ends the program and changes nothing.
    void expectRefused(const QString& message) {
        prompts.clear();
        programEnds = 0;
        const auto before = snapshot(programFolder());
        EXPECT_FALSE(LoadCompanyDatabase());
        EXPECT_EQ(prompts.texts(), QStringList{message});
        EXPECT_EQ(programEnds, 1);
        EXPECT_FALSE(session().Db);
        EXPECT_TRUE(snapshot(programFolder()) == before) << "a data file was changed";
    }
};

} // namespace

TEST_F(DamagedDataTest, AnEmptyOrMissingCompanyFileIsNeverTakenForNewBooks) {
    usedCompany();
    const QString hintExit = QStringLiteral("该单位最新的备份是“%1”，可以把它复制为“%2”后再登陆。").arg(exitCopy(), live());

    write(live(), QByteArray());
    expectRefused(QStringLiteral("数据文件“%1”是空的（0字节），可能是非正常退出或磁盘已满留下的，本系统将自动退出！")
                      .arg(live()) +
                  hintExit);

    QFile::remove(live());
    expectRefused(QStringLiteral("找不到数据文件“%1”，本系统将自动退出！").arg(live()) + hintExit);

    // Only a journal copy left: it is the one named.
    ASSERT_TRUE(QFile::copy(exitCopy(), journalCopy()));
    QFile::remove(exitCopy());
    expectRefused(QStringLiteral("找不到数据文件“%1”，本系统将自动退出！该单位最新的备份是“%2”，可以把它复制为“%1”后再登陆。")
                      .arg(live(), journalCopy()));

    // No file and no copy (a backup folder of its own, empty): the first sign-in of a company.
    QFile::remove(journalCopy());
    prompts.clear();
    EXPECT_TRUE(LoadCompanyDatabase());
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(QFile::exists(live()));
}

TEST_F(DamagedDataTest, AnUnusableCompanyFileOrFolderIsToldByPathAndCause) {
    usedCompany();
    const QByteArray good = [&] {
        QFile f(live());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // Encrypted with another password.
    QFile::remove(live());
    db::Database::open(live(), QStringLiteral("另一个密码"), db::Database::Mode::CreateNew)
        ->exec(QStringLiteral("CREATE TABLE t (a)"));
    expectRefused(QStringLiteral("不能打开“%1”（数据库密码不对或文件已损坏），本系统将自动退出！错误编号：3031").arg(live()));

    // Damaged.
    QByteArray damaged = good;
    for (int i = 0; i < damaged.size(); i += 7)
        damaged[i] = char(damaged[i] ^ 0x5a);
    write(live(), damaged);
    expectRefused(QStringLiteral("不能打开“%1”（数据库密码不对或文件已损坏），本系统将自动退出！错误编号：3031").arg(live()));

    // A folder where the file should be.
    QFile::remove(live());
    ASSERT_TRUE(QDir().mkdir(live()));
    expectRefused(QStringLiteral("“%1”是一个文件夹，不是数据文件，本系统将自动退出！").arg(live()));
    QDir(live()).removeRecursively();

    // A read-only file, then a read-only data folder.
    write(live(), good);
    {
        testing_support::FileRightsHold hold;
        QFile::setPermissions(live(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        expectRefused(QStringLiteral("数据文件“%1”是只读的（或没有写入权限），不能保存数据，本系统将自动退出！").arg(live()));
        QFile::setPermissions(live(), QFile::ReadOwner | QFile::WriteOwner);

        QFile::setPermissions(dataPath(), QFile::ReadOwner | QFile::ExeOwner);
        expectRefused(QStringLiteral("数据文件夹“%1”是只读的（或没有写入权限），不能保存数据，本系统将自动退出！")
                          .arg(dataPath()));
        QFile::setPermissions(dataPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    prompts.clear();
    EXPECT_TRUE(LoadCompanyDatabase()) << prompts.texts().join(u'\n').toStdString();
}

// The login's opening sequence checks the data folder and the parameter database before it writes.
TEST_F(DamagedDataTest, TheLoginTellsAnUnusableDataFolderOrParameterDatabase) {
    usedCompany();
    session().reset();
    const QString data = programFolder() + QStringLiteral("/DATA");
    const QString paramDb = dataPath() + QStringLiteral("总店_控制系统参数数据库.mdb");
    const auto start = [&](const QString& message) {
        prompts.clear();
        programEnds = 0;
        const auto before = snapshot(programFolder());
        Main();
        EXPECT_EQ(prompts.texts(), QStringList{message});
        EXPECT_EQ(programEnds, 1);
        EXPECT_TRUE(snapshot(programFolder()) == before) << message.toStdString();
        resetStartup();
        session().reset();
    };
    {
        testing_support::FileRightsHold hold;
        QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner);
        start(QStringLiteral("数据文件夹“%1”是只读的（或没有写入权限），不能保存数据，本系统将自动退出！").arg(data));
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QFile::rename(paramDb, paramDb + QStringLiteral(".good"));
    write(paramDb, QByteArray());
    start(QStringLiteral("数据文件“%1”是空的（0字节），可能是非正常退出或磁盘已满留下的，本系统将自动退出！").arg(paramDb));
    write(paramDb, QByteArray(4096, 'x'));
    start(QStringLiteral("不能打开“%1”（数据库密码不对或文件已损坏），本系统将自动退出！错误编号：3031").arg(paramDb));
    QFile::remove(paramDb);
    QFile::rename(paramDb + QStringLiteral(".good"), paramDb);

    // A company's operator table in another shape: the file, the table and the column named.
    const struct {
        std::function<void(db::Database&)> change;
        const char16_t* told;
    } operatorTables[] = {
        {[](db::Database& d) {
             testing_support::reshapeTable(
                 d, QStringLiteral("甲公司"),
                 testing_support::without(d, QStringLiteral("甲公司"), QStringLiteral("单位属性")));
         },
         u"表“甲公司”缺少字段“单位属性”"},
        {[](db::Database& d) {
             testing_support::retypeColumn(d, QStringLiteral("甲公司"), QStringLiteral("操作人员"),
                                           QStringLiteral("INTEGER"));
         },
         u"表“甲公司”的字段“操作人员”的类型不对（应存文字，却存数字）"},
    };
    QFile::copy(paramDb, paramDb + QStringLiteral(".good"));
    for (const auto& c : operatorTables) {
        c.change(*db::Database::open(paramDb, os::databasePassword()));
        start(QStringLiteral("数据文件“%1”已损坏：%2，本系统将自动退出！")
                  .arg(paramDb, QString::fromUtf16(c.told)));
        QFile::remove(paramDb);
        QFile::copy(paramDb + QStringLiteral(".good"), paramDb);
    }

    // A file where the data folder should be.
    QDir(data).removeRecursively();
    write(data, "x");
    start(QStringLiteral("“%1”不是文件夹，不能存放数据，本系统将自动退出！").arg(data));
}

// The longest company name the checks let through (the name's own, and the data folder's when it allows less)
// still names files and folders the file system and the engine hold,
// through every copy the program makes of its database.
TEST_F(DamagedDataTest, TheLongestAllowedCompanyNameFitsEveryFileMadeFromIt) {
    const int limit = companyNameByteLimit();
    const QString longest = QString(limit / 3, u'甲') + QString(limit % 3, u'a');
    ASSERT_EQ(longest.toUtf8().size(), limit);
    EXPECT_TRUE(unusableCompanyNameReason(longest).isEmpty());
    EXPECT_FALSE(unusableCompanyNameReason(longest + u'a').isEmpty());
    EXPECT_EQ(unusableCompanyNameReason(QString(300, u'甲')),
              QStringLiteral("单位名称太长！最多%1个汉字或%2个字母、数字。请重新输入单位名称。").arg(limit / 3).arg(limit));

    signIn(QString(), QString());
    // The test's data folder may allow less: the longest path,
    // "<name>总店_退出前数据备份/<name>进销存数据_上一次.mdb" in it, holds at most 504 bytes.
    const QString used = testing_support::nameOfBytes(
        std::min<int>(limit, (504 - 58 - testing_support::enginePathBytes(dataPath())) / 2));
    auto params = openParameterDatabase();
    createCompany(*params, used, QStringLiteral("张三"), QStringLiteral("pw"), CommercialKind);
    for (int exitNo = 0; exitNo < 2; ++exitNo) {
        openCompany(used, CommercialKind);
        ASSERT_TRUE(CopyFileToFolder(JournalFolder(), session().DatabasePath, companyDatabaseName()));
        ExitWithBackup();
    }
    EXPECT_TRUE(QFile::exists(ExitBackupFolder() + u'/' + PreviousExitBackupName()));
    EXPECT_TRUE(QFile::exists(ExitBackupFolder() + u'/' + companyDatabaseName()));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
}

// A change that did not finish leaves the flag "0" and the journal copy. A copy that is not whole books is
// never put in their place at the sign-in: the user is told which copy, why, and where the books are; the
// program ends with the books and the copy byte for byte as they were.
TEST_F(DamagedDataTest, ADamagedJournalCopyIsNotPutInTheBooksPlaceAtTheSignIn) {
    usedCompany();
    session().reset();
    mainwindow::setShell(hqshell::hqShell()); // as head office's main sets it
    setMainWindowFactory([] { return static_cast<QWidget*>(hqshell::MakeMainWindow()); });
    using testing_support::bytesOf;
    const auto reshaped = [](const std::function<QStringList(db::Database&)>& columns, const QString& table) {
        return [=](const QString& copy) {
            auto d = db::Database::open(copy, os::databasePassword());
            testing_support::reshapeTable(*d, table, columns(*d));
        };
    };
    std::vector<testing_support::DamagedJournalCopy> cases = {
        {"a column lacking",
         reshaped(
             [](db::Database& d) {
                 return testing_support::without(d, QStringLiteral("发出存货"), QStringLiteral("经办人员"));
             },
             QStringLiteral("发出存货")),
         QStringLiteral("表“发出存货”缺少字段“经办人员”")},
        {"columns moved",
         reshaped(
             [](db::Database& d) {
                 QStringList names = d.columnNames(QStringLiteral("进货数据"));
                 names.swapItemsAt(names.indexOf(QStringLiteral("数量")),
                                   names.indexOf(QStringLiteral("单价")));
                 return names;
             },
             QStringLiteral("进货数据")),
         QStringLiteral("表“进货数据”的字段“数量”不在原来的位置")},
        {"a quantity declared as text",
         [](const QString& copy) {
             auto d = db::Database::open(copy, os::databasePassword());
             testing_support::retypeColumn(*d, QStringLiteral("进货数据"), QStringLiteral("数量"),
                                           QStringLiteral("TEXT"));
         },
         QStringLiteral("表“进货数据”的字段“数量”的类型不对（应存数字，却存文字）")},
        {"a table missing",
         [](const QString& copy) {
             db::Database::open(copy, os::databasePassword())->dropTable(QStringLiteral("主仓库"));
         },
         QStringLiteral("缺少数据表“主仓库”")},
        {"not a database",
         [](const QString& copy) { write(copy, QByteArray("这不是数据库文件").repeated(512)); },
         QStringLiteral("不能打开（数据库密码不对或文件已损坏，错误编号：3031）")},
        {"a page of a table damaged",
         [](const QString& copy) {
             qint64 at = 0;
             {
                 auto d = db::Database::open(copy, os::databasePassword());
                 const qint64 page = d->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
                 at = (d->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='产品明细'"))
                           .toLongLong() -
                       1) *
                          page +
                      page / 2;
             }
             QFile f(copy);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(at);
             f.write(QByteArray(64, '\x5a'));
         },
         QStringLiteral("文件内容已损坏，没有通过完整性检查")},
    };
    for (auto& c : testing_support::unusableJournalCopies(live()))
        cases.push_back(std::move(c));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::leaveChangeUnfinished(live(), QStringLiteral("修改数据成功否"), journalCopy(),
                                               QStringLiteral("INSERT INTO 产品明细 (产品名称) VALUES ('改到一半')"));
        c.damage(journalCopy());
        const QByteArray books = bytesOf(live()), copy = bytesOf(journalCopy());
        prompts.clear();
        programEnds = 0;
        {
            const auto during = c.during ? c.during(journalCopy()) : nullptr;
            testing_support::signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
        }
        EXPECT_EQ(prompts.texts(),
                  QStringList{testing_support::refusedJournalCopyMessage(c, journalCopy(), live())});
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
        testing_support::screenshotMessage(prompts.last(), prompts::Icon::Error, prompts.shown().back().title,
                                           QStringLiteral("journal_copy_%1").arg(QString::fromUtf8(c.what)));
        EXPECT_EQ(programEnds, 1);
        EXPECT_FALSE(session().Db);
        EXPECT_TRUE(bytesOf(live()) == books) << "the books were changed";
        EXPECT_TRUE(bytesOf(journalCopy()) == copy) << "the copy was changed";
        resetStartup();
        session().reset();
    }
    setMainWindowFactory({});
}

// A file at the copy's place that is not the copy this program took of these books when the unfinished
// change began is never put in their place either: the user is told why, the program ends, the books byte
// for byte as they were and their flag still "0". This change's copy is put back.
TEST_F(DamagedDataTest, OnlyTheCopyTakenWhenTheUnfinishedChangeBeganIsPutInTheBooksPlace) {
    using testing_support::bytesOf;
    usedCompany();
    ASSERT_TRUE(LoadCompanyDatabase());
    {
        JournalBracket earlier;
        ASSERT_TRUE(earlier.open());
        session().Db->exec(QStringLiteral("UPDATE 产品明细 SET 数量=2.35"));
        ASSERT_TRUE(earlier.flagUp());
    }
    const QString earlierCopy = programFolder() + QStringLiteral("/以前的备份.mdb");
    ASSERT_TRUE(QFile::copy(journalCopy(), earlierCopy));
    session().Db->exec(QStringLiteral("INSERT INTO 发出存货 (产品名称, 数量) VALUES ('螺丝', 0.7)"));
    testing_support::leaveOpenChangeUnfinished(QStringLiteral("DELETE FROM 发出存货"));
    const QByteArray books = bytesOf(live()), thisChangesCopy = bytesOf(journalCopy());
    ASSERT_FALSE(thisChangesCopy.isEmpty());

    // Another company's books, made and changed by the program.
    openCompany(QStringLiteral("乙公司"), CommercialKind);
    {
        JournalBracket other;
        ASSERT_TRUE(other.open());
        session().Db->exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES ('垫片', 0.1)"));
        ASSERT_TRUE(other.flagUp());
    }
    session().reset();
    const QString otherBooks = dataPath() + QStringLiteral("乙公司进销存数据.mdb");

    mainwindow::setShell(hqshell::hqShell()); // as head office's main sets it
    setMainWindowFactory([] { return static_cast<QWidget*>(hqshell::MakeMainWindow()); });
    for (const auto& c : testing_support::foreignJournalCopies(otherBooks, earlierCopy)) {
        SCOPED_TRACE(c.what);
        testing_support::removeAt(journalCopy());
        c.put(journalCopy());
        prompts.clear();
        programEnds = 0;
        testing_support::signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
        EXPECT_EQ(prompts.texts(),
                  QStringList{testing_support::damagedJournalCopyMessage(journalCopy(), c.cause, live())});
        EXPECT_EQ(programEnds, 1);
        EXPECT_FALSE(session().Db);
        EXPECT_TRUE(bytesOf(live()) == books) << "the books were changed";
        resetStartup();
        session().reset();
    }

    testing_support::removeAt(journalCopy());
    write(journalCopy(), thisChangesCopy);
    prompts.clear();
    programEnds = 0;
    testing_support::signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(programEnds, 0);
    ASSERT_TRUE(session().Db);
    EXPECT_EQ(session().Db->scalar(QStringLiteral("SELECT sum(数量) FROM 发出存货")).toDouble(), 0.7);
    EXPECT_EQ(session().Db->scalar(QStringLiteral("SELECT 数量 FROM 产品明细")).toDouble(), 2.35);
    EXPECT_EQ(ReadModifyFlag(QStringLiteral("修改数据成功否")), QStringLiteral("1"));
    setMainWindowFactory({});
}

// A whole copy is put back at the sign-in as before: the half-done change is gone and the flag reads "1".
TEST_F(DamagedDataTest, AWholeJournalCopyIsPutBackAtTheSignIn) {
    usedCompany();
    session().reset();
    testing_support::leaveChangeUnfinished(live(), QStringLiteral("修改数据成功否"), journalCopy(),
                                           QStringLiteral("INSERT INTO 产品明细 (产品名称) VALUES ('改到一半')"));
    mainwindow::setShell(hqshell::hqShell()); // as head office's main sets it
    setMainWindowFactory([] { return static_cast<QWidget*>(hqshell::MakeMainWindow()); });
    testing_support::signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(programEnds, 0);
    ASSERT_TRUE(session().Db);
    EXPECT_EQ(session()
                  .Db->scalar(QStringLiteral("SELECT count(*) FROM 产品明细 WHERE 产品名称='改到一半'"))
                  .toInt(),
              0);
    EXPECT_EQ(ReadModifyFlag(QStringLiteral("修改数据成功否")), QStringLiteral("1"));
    setMainWindowFactory({});
}

// The parameter windows of 【系统设置】 open the parameter database again: an operator table changed since
// the sign-in is told there as at the login, and the program ends.
TEST_F(DamagedDataTest, AnOperatorTableChangedAfterTheSignInIsToldByTheParameterWindows) {
    usedCompany();
    session().reset();
    mainwindow::setShell(hqshell::hqShell()); // as head office's main sets it
    setMainWindowFactory([] { return static_cast<QWidget*>(hqshell::MakeMainWindow()); });
    testing_support::signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
    auto* main = qobject_cast<mainwindow::MainWindow*>(mainWindow());
    ASSERT_TRUE(main && session().Db);
    const QString paramDb = dataPath() + QStringLiteral("总店_控制系统参数数据库.mdb");
    testing_support::reshapeTable(*openParameterDatabase(), QStringLiteral("甲公司"),
                                  QStringList{QStringLiteral("单位名称"), QStringLiteral("操作人员")});
    prompts.clear();
    main->item(QStringLiteral("menu_system_edit"))->trigger();
    EXPECT_EQ(
        prompts.texts(),
        QStringList{
            QStringLiteral("数据文件“%1”已损坏：表“甲公司”缺少字段“密码”，本系统将自动退出！").arg(paramDb)});
    EXPECT_TRUE(modals.opened().isEmpty());
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(session().Db);
    setMainWindowFactory({});
}
