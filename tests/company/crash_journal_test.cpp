#include "company/backup_commands.h"
#include "company/company_bootstrap.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/edition.h"
#include "core/session.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/settings_file.h"
#include "tests/company/journal_fixture.h"
#include "tests/support/deep_folder.h"
#include "tests/support/file_watch.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace core;
using namespace company;

using company_tests::flag;

namespace {

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class CrashJournalTest : public company_tests::JournalTest {
  protected:
    // The guarded change's start, as every caller makes it.
    void beginGuardedChange() {
        ASSERT_TRUE(CopyFileToFolder(JournalFolder(), session().DatabasePath, companyDatabaseName()));
        ASSERT_TRUE(SetModifyFlag(QStringLiteral("0")));
    }
    // A new start of the program on the same company.
    bool restart() {
        session().reset();
        signIn(QStringLiteral("甲公司"), CommercialKind);
        return LoadCompanyDatabase();
    }
};

TEST_F(CrashJournalTest, CopyFileToFolderMakesTheFolderAndReplaces) {
    const QString source = programFolder() + QStringLiteral("/a.txt");
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("first");
    f.close();
    EXPECT_TRUE(CopyFileToFolder(dataPath() + QStringLiteral("新/"), source, QStringLiteral("b.txt")));
    EXPECT_EQ(bytes(dataPath() + QStringLiteral("新/b.txt")), QByteArray("first")) << "no doubled separator";
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("second");
    f.close();
    EXPECT_TRUE(CopyFileToFolder(dataPath() + QStringLiteral("新"), source, QStringLiteral("b.txt")));
    EXPECT_EQ(bytes(dataPath() + QStringLiteral("新/b.txt")), QByteArray("second"));

    EXPECT_FALSE(CopyFileToFolder(dataPath() + QStringLiteral("新"), source + QStringLiteral("x"),
                                  QStringLiteral("c")));
    EXPECT_FALSE(CopyFileToFolder(dataPath() + QStringLiteral("无/有"), source, QStringLiteral("c")))
        << "one level only";
    EXPECT_FALSE(CopyFileToFolder(dataPath(), source, QStringLiteral("../c.txt")));
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/c.txt")));
}

TEST_F(CrashJournalTest, JournalCopyOfTheOpenDatabaseIsAConsistentDatabase) {
    beginGuardedChange();
    auto copy = db::Database::open(journalCopy(), QStringLiteral("384961"));
    EXPECT_EQ(flag(*copy), QStringLiteral("1")) << "taken before the flag was set";
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT count(*) FROM 产品明细")).toInt(), 1);

    // Inside an unfinished transaction no copy is taken, so it never holds half a change.
    db().begin();
    db().exec(QStringLiteral("DELETE FROM 产品明细"));
    EXPECT_FALSE(CopyFileToFolder(JournalFolder(), session().DatabasePath, companyDatabaseName()));
    db().rollback();
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT count(*) FROM 产品明细")).toInt(), 1);
}

TEST_F(CrashJournalTest, SetModifyFlag) {
    db().exec(QStringLiteral("DELETE FROM 修改数据成功否"));
    EXPECT_TRUE(SetModifyFlag(QStringLiteral("0")));
    EXPECT_EQ(db().column(QStringLiteral("SELECT 成功否 FROM 修改数据成功否")),
              QStringList{QStringLiteral("0")});
    db().exec(QStringLiteral("INSERT INTO 修改数据成功否 VALUES ('0')"));
    EXPECT_TRUE(SetModifyFlag(QStringLiteral("1")));
    EXPECT_EQ(db().column(QStringLiteral("SELECT 成功否 FROM 修改数据成功否")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1")}));

    db().dropTable(QStringLiteral("修改数据成功否"));
    EXPECT_FALSE(SetModifyFlag(QStringLiteral("0")));
    session().closeDatabases();
    EXPECT_FALSE(SetModifyFlag(QStringLiteral("0")));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(CrashJournalTest, AbortOperationLeavesTheFlag) {
    beginGuardedChange();
    AbortOperation();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(prompts.last(), QStringLiteral("操作失败!本系统将自动退出,请重新登陆后再试一次！"));
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
    EXPECT_EQ(prompts.shown().back().title, session().AppTitle);
    EXPECT_EQ(flag(db()), QStringLiteral("0"));
}

TEST_F(CrashJournalTest, NextStartAfterACleanEndRestoresNothing) {
    beginGuardedChange();
    db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=7"));
    ASSERT_TRUE(SetModifyFlag(QStringLiteral("1")));
    ASSERT_TRUE(restart());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 数量 FROM 产品明细")).toDouble(), 7.0);
    EXPECT_FALSE(
        RecoverIfModifyFailed(QStringLiteral("修改数据成功否"), QStringLiteral("总店_修改数据前备份")));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(CrashJournalTest, NextStartPutsTheCopyBackSilently) {
    const auto before = testing_support::tablesText(db());
    beginGuardedChange();
    db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=7"));
    db().exec(QStringLiteral("UPDATE 小数位数 SET 位数='0.0000'"));
    ASSERT_TRUE(restart()); // the program ended with the flag at "0"
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(testing_support::tablesText(db()), before);
    EXPECT_EQ(flag(db()), QStringLiteral("1"));
    EXPECT_EQ(session().DecimalPattern, QStringLiteral("0.00")) << "read from the restored file";
    ASSERT_TRUE(session().AdoConn);
    EXPECT_EQ(session().AdoConn->scalar(QStringLiteral("SELECT 数量 FROM 产品明细")).toDouble(), 5.0);
}

// Books an earlier release left lack a table this release adds at the load; so does the copy taken of
// them. It is put back, and the load then adds the table.
TEST_F(CrashJournalTest, ACopyOlderThanTheSchemaGetsTheMissingTablesBack) {
    db().dropTable(QStringLiteral("主仓库")); // as an older release had it when the change began
    db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=2.35"));
    beginGuardedChange();
    db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=0.7"));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_TRUE(db().hasTable(QStringLiteral("主仓库")));
    EXPECT_EQ(flag(db()), QStringLiteral("1"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 数量 FROM 产品明细")).toDouble(), 2.35)
        << "the copy was put back";
}

TEST_F(CrashJournalTest, NoCopyToPutBackIsToldAndTheFlagStays) {
    beginGuardedChange();
    db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=7"));
    ASSERT_TRUE(QFile::remove(journalCopy()));
    ASSERT_TRUE(restart());
    EXPECT_EQ(prompts.texts(), QStringList{RestoreFailedText});
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
    EXPECT_EQ(flag(db()), QStringLiteral("0"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 数量 FROM 产品明细")).toDouble(), 7.0)
        << "live file untouched";

    // A copy that is no database of ours is not put back either: it is named, and the program ends with
    // the live file as it was.
    QFile f(journalCopy());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    prompts.clear();
    const QString live = session().DatabasePath;
    session().reset();
    const QByteArray before = bytes(live);
    programEnds = 0;
    EXPECT_FALSE(restart());
    EXPECT_EQ(programEnds, 1);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.last().contains(journalCopy())) << prompts.last().toStdString();
    EXPECT_TRUE(bytes(live) == before) << "the live file was changed";
}

// The new copy takes the old one's place in one rename: there is no moment without a journal copy, so no
// kill can leave the flag at "0" with nothing to put back.
TEST_F(CrashJournalTest, ANewJournalCopyReplacesTheOldOneWithoutRemovingItFirst) {
    beginGuardedChange();
    ASSERT_TRUE(SetModifyFlag(QStringLiteral("1")));
    db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=7")); // so the copy is taken again

    testing_support::FileWatch watch(JournalFolder(), IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    ASSERT_TRUE(watch.isValid());
    beginGuardedChange();
    QStringList removed, movedIn;
    for (const auto& e : watch.events()) {
        if (e.mask & IN_DELETE) removed << e.name;
        if (e.mask & IN_MOVED_TO) movedIn << e.name;
    }
    EXPECT_FALSE(removed.contains(companyDatabaseName()))
        << "the old copy was removed before the new one was in place";
    EXPECT_TRUE(movedIn.contains(companyDatabaseName()));
    EXPECT_EQ(db::Database::open(journalCopy(), QStringLiteral("384961"))
                  ->scalar(QStringLiteral("SELECT 数量 FROM 产品明细"))
                  .toDouble(),
              7.0);
}

// A copy taken again while the change is under way keeps the change's mark: a program stopped before the
// new copy took the old one's place leaves the old one, which is still put back.
TEST_F(CrashJournalTest, TheCopyBeforeATakingAgainThatDidNotFinishIsStillPutBack) {
    const auto before = testing_support::tablesText(db());
    beginGuardedChange();
    const QByteArray first = bytes(journalCopy());
    db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=0.7"));
    ASSERT_TRUE(CopyFileToFolder(JournalFolder(), session().DatabasePath, companyDatabaseName()));
    ASSERT_FALSE(bytes(journalCopy()) == first);
    db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=2.35"));
    {
        QFile f(journalCopy()); // the new copy never took the old one's place
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(first);
    }
    ASSERT_TRUE(restart());
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(testing_support::tablesText(db()), before);
    EXPECT_EQ(flag(db()), QStringLiteral("1"));
}

// Each change begins with a mark no earlier copy carries, whether the last change ended with the books
// changed (its flag "1" gave the next mark) or unchanged (the copy kept, and the next copy taken after a
// write outside a change gets a new one): the copy of the earlier change is not put back.
TEST_F(CrashJournalTest, TheCopyOfAnEarlierChangeIsNotPutBack) {
    for (const bool earlierChangeWrote : {true, false}) {
        SCOPED_TRACE(earlierChangeWrote ? "the earlier change wrote" : "the earlier change wrote nothing");
        prompts.clear();
        programEnds = 0;
        ASSERT_TRUE(restart());
        beginGuardedChange();
        if (earlierChangeWrote) db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=数量+0.1"));
        ASSERT_TRUE(SetModifyFlag(QStringLiteral("1")));
        const QByteArray earlier = bytes(journalCopy());
        db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=数量+0.7"));
        beginGuardedChange();
        db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=2.35"));
        {
            QFile f(journalCopy());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(earlier);
        }
        const QString live = session().DatabasePath;
        session().reset();
        const QByteArray books = bytes(live);
        EXPECT_FALSE(restart());
        EXPECT_EQ(programEnds, 1);
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.last().contains(QStringLiteral("它不是这次修改开始时从数据文件复制的备份")))
            << prompts.last().toStdString();
        EXPECT_TRUE(bytes(live) == books) << "the live file was changed";
        ASSERT_TRUE(QFile::remove(journalCopy()));
        session().reset();
        signIn(QStringLiteral("甲公司"), CommercialKind);
        ASSERT_TRUE(LoadCompanyDatabase()); // no copy: told, the flag stays "0"
        ASSERT_TRUE(SetModifyFlag(QStringLiteral("1")));
    }
}

// An older release removed the old copy before renaming the new one; a kill between the two left the
// finished copy under its working name. It finishes the restore; a part copy does not.
TEST_F(CrashJournalTest, AWholeCopyLeftUnderItsWorkingNameFinishesTheRestore) {
    const auto before = testing_support::tablesText(db());
    beginGuardedChange();
    db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=7"));
    const QString finished = journalCopy() + QStringLiteral(".part");
    ASSERT_TRUE(QFile::rename(journalCopy(), finished));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(testing_support::tablesText(db()), before);
    EXPECT_EQ(flag(db()), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(journalCopy()));
    EXPECT_FALSE(QFile::exists(finished));

    // Cut short, it is no copy to put back: the live file stays and the user is told.
    beginGuardedChange();
    db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=9"));
    {
        QFile f(journalCopy());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        f.close();
        QFile part(finished);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(whole.left(whole.size() / 2));
    }
    ASSERT_TRUE(QFile::remove(journalCopy()));
    ASSERT_TRUE(restart());
    EXPECT_EQ(prompts.texts(), QStringList{RestoreFailedText});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 数量 FROM 产品明细")).toDouble(), 9.0);
    EXPECT_EQ(flag(db()), QStringLiteral("0"));
}

TEST_F(CrashJournalTest, KilledInTheMiddleOfAGuardedChange) {
    const auto before = testing_support::tablesText(db());
    const QString live = session().DatabasePath;
    session().reset();

    QProcess child;
    child.start(QStringLiteral(GUARDED_CHANGE_CHILD), {programFolder(), QStringLiteral("甲公司")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("ready") && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready")) << child.readAllStandardError().toStdString();
    child.kill(); // SIGKILL: nothing of the program runs any more
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(QFile::exists(live + QStringLiteral("-journal"))) << "killed with a write half done";

    {
        // What the killed program left: its committed statements and the flag at "0" (looked at in a copy,
        // so that the start below meets the file exactly as the kill left it).
        QTemporaryDir side;
        const QString copy = side.filePath(QStringLiteral("甲公司进销存数据.mdb"));
        ASSERT_TRUE(QFile::copy(live, copy));
        ASSERT_TRUE(QFile::copy(live + QStringLiteral("-journal"), copy + QStringLiteral("-journal")));
        auto left = db::Database::open(copy, QStringLiteral("384961"));
        EXPECT_EQ(flag(*left), QStringLiteral("0"));
        EXPECT_EQ(left->scalar(QStringLiteral("SELECT count(*) FROM 产品明细")).toInt(), 2);
        EXPECT_EQ(left->scalar(QStringLiteral("SELECT count(*) FROM 商品分布")).toInt(), 0) << "uncommitted";
    }

    signIn(QStringLiteral("甲公司"), CommercialKind);
    ASSERT_TRUE(LoadCompanyDatabase());
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(flag(db()), QStringLiteral("1"));
    EXPECT_EQ(testing_support::tablesText(db()), before);
    EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A document window takes the journal copy at every activation: with nothing written since the last one
// the copy is kept, otherwise it is taken again.
TEST_F(CrashJournalTest, JournalCopyIsKeptOnlyWhileNothingWasWritten) {
    // A copy taken again is a new file: its status changed at another moment.
    auto copyId = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(journalCopy()).constData(), &st) == 0
                   ? qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec
                   : 0;
    };
    auto takeCopy = [&] {
        EXPECT_TRUE(CopyFileToFolder(JournalFolder(), session().DatabasePath, companyDatabaseName()));
        return copyId();
    };
    beginGuardedChange();
    const auto first = copyId();
    ASSERT_NE(first, 0);
    EXPECT_EQ(takeCopy(), first) << "only the flag was written since: a restore sets it anyway";
    ASSERT_TRUE(SetModifyFlag(QStringLiteral("0"))); // already "0": nothing written
    EXPECT_EQ(takeCopy(), first);

    db().exec(QStringLiteral("UPDATE 产品明细 SET 数量=7"));
    const auto second = takeCopy();
    EXPECT_NE(second, first);
    EXPECT_EQ(db::Database::open(journalCopy(), QStringLiteral("384961"))
                  ->scalar(QStringLiteral("SELECT 数量 FROM 产品明细"))
                  .toDouble(),
              7.0);

    session().AdoConn->exec(QStringLiteral("UPDATE 产品明细 SET 数量=8")); // another connection
    const auto third = takeCopy();
    EXPECT_NE(third, second);

    {
        QFile f(journalCopy()); // the copy changed on the disk
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("x");
    }
    EXPECT_NE(takeCopy(), third);
    EXPECT_EQ(db::Database::open(journalCopy(), QStringLiteral("384961"))
                  ->scalar(QStringLiteral("PRAGMA integrity_check"))
                  .toString(),
              QStringLiteral("ok"));

    // A kept copy is still what the next start puts back.
    ASSERT_TRUE(restart());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 数量 FROM 产品明细")).toDouble(), 8.0);
    EXPECT_EQ(flag(db()), QStringLiteral("1"));
}

// The journal copy and the exit copy are opened by the engine at the path the program hands it, a link
// among its folders not followed: through a short link to a deep folder they are written and put back; by a
// long path to a short folder the engine cannot open them, which is told as the folder's path, never as
// damage, and nothing is put back, written or removed.
class CopiesBeyondTheEnginesReachTest : public testing_support::ProgramFolderTest {
  protected:
    // The books of a company of a 120-byte name in the data folder `data`, opened as the sign-in opens
    // them (ToldFolderTooLong aside).
    void openBooks(const QString& data) {
        session().reset();
        session().DataPath = data;
        session().CompanyName = name;
        session().CompanyKind = CommercialKind;
        session().WorkDate = QDate(2026, 12, 14);
        session().DatabasePath = books(data);
        session().Db = db::Database::open(books(data), os::databasePassword());
        session().AdoConn = db::Database::open(books(data), os::databasePassword());
    }
    // A change begun and left unfinished in the open books, which are then closed.
    void leaveAChangeUnfinished() {
        ASSERT_TRUE(CopyFileToFolder(JournalFolder(), session().DatabasePath, companyDatabaseName()));
        ASSERT_TRUE(SetModifyFlag(QStringLiteral("0")));
        session().Db->exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES ('改到一半', 0.1)"));
        session().reset();
    }
    QString books(const QString& data) const { return data + name + QStringLiteral("进销存数据.mdb"); }
    QString exitCopy(const QString& data) const {
        return data + name + QStringLiteral("总店_退出前数据备份/") + name + QStringLiteral("进销存数据.mdb");
    }
    int halfDone() {
        return session()
            .Db->scalar(QStringLiteral("SELECT count(*) FROM 产品明细 WHERE 产品名称='改到一半'"))
            .toInt();
    }
    bool recover() {
        return RecoverIfModifyFailed(QStringLiteral("修改数据成功否"), QStringLiteral("总店_修改数据前备份"));
    }

    const QString name = testing_support::nameOfBytes(120);
};

// The program folder reached through a short link that comes to lead to a deep folder (whose path takes
// the copies' paths over the limit) while the books are open: the engine opens them through the link.
TEST_F(CopiesBeyondTheEnginesReachTest, ThroughAShortLinkToADeepFolderAreWrittenAndPutBack) {
    const QString shallow = programFolder() + QStringLiteral("/浅"),
                  link = programFolder() + QStringLiteral("/链");
    ASSERT_TRUE(QDir().mkpath(shallow + QStringLiteral("/DATA")));
    ASSERT_TRUE(QDir().mkpath(programFolder() + QStringLiteral("/深")));
    const QString deep = testing_support::deepProgramFolder(programFolder() + QStringLiteral("/深"), 300);
    ASSERT_FALSE(deep.isEmpty());
    ASSERT_TRUE(QFile::link(shallow, link));
    const QString data = link + QStringLiteral("/DATA/");
    session().reset();
    session().DataPath = data;
    session().CompanyName = name;
    session().CompanyKind = CommercialKind;
    session().WorkDate = QDate(2026, 12, 14);
    ASSERT_TRUE(LoadCompanyDatabase()) << prompts.texts().join(u'\n').toStdString();
    leaveAChangeUnfinished();
    // The program moved under the running program: the link now leads to the deep folder, where the
    // copies' real paths take 300 + 2 × 120 + 58 bytes and more.
    ASSERT_TRUE(QDir().rename(shallow + QStringLiteral("/DATA"), deep + QStringLiteral("/DATA")));
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(deep, link));
    ASSERT_GT(exitCopy(deep + QStringLiteral("/DATA/")).toUtf8().size(), 504);

    openBooks(data);
    prompts.clear();
    ASSERT_TRUE(recover()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(halfDone(), 0);
    EXPECT_EQ(programEnds, 0);
    ExitWithBackup();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(programEnds, 1);
    ASSERT_TRUE(QFileInfo::exists(exitCopy(data)));
    EXPECT_EQ(db::Database::quickCheckFile(exitCopy(data), os::databasePassword()), QString());
}

// The books of a short data folder reached by a long path (a deep program folder, its DATA a link to that
// folder): the copies' paths as handed are over the limit, and the engine cannot open them there.
TEST_F(CopiesBeyondTheEnginesReachTest, ByALongPathToAShortFolderAreToldAsTheFoldersPath) {
    const QString shallow = programFolder() + QStringLiteral("/浅");
    ASSERT_TRUE(QDir().mkpath(shallow + QStringLiteral("/DATA")));
    session().reset();
    session().DataPath = shallow + QStringLiteral("/DATA/");
    session().CompanyName = name;
    session().CompanyKind = CommercialKind;
    session().WorkDate = QDate(2026, 12, 14);
    ASSERT_TRUE(LoadCompanyDatabase()) << prompts.texts().join(u'\n').toStdString();
    session().reset();
    ASSERT_TRUE(QDir().mkpath(programFolder() + QStringLiteral("/深")));
    // The books' own path fits there (300 + 120 + 19 bytes), their copies' (300 + 2 × 120 + 48 and more)
    // do not.
    const QString deep = testing_support::deepProgramFolder(programFolder() + QStringLiteral("/深"), 300);
    ASSERT_FALSE(deep.isEmpty());
    ASSERT_TRUE(QFile::link(shallow + QStringLiteral("/DATA"), deep + QStringLiteral("/DATA")));
    const QString data = deep + QStringLiteral("/DATA/");
    // The longest, the previous exit copy: 300 + 2 × 120 + "总店_退出前数据备份/" and
    // "进销存数据_上一次.mdb".
    const QString told =
        QStringLiteral("本系统所在文件夹的路径太长，单位“%1”的数据文件和备份在数据文件夹“%2”中放不下"
                       "（最长的路径要598个字节，最多只能有504个字节）。请把本系统移到路径较短的文件夹"
                       "中再登陆，本系统将自动退出！")
            .arg(name, deep + QStringLiteral("/DATA"));

    // The exit.
    openBooks(data);
    prompts.clear();
    ExitWithBackup();
    EXPECT_EQ(prompts.texts(), QStringList{told});
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(QDir(data + name + QStringLiteral("总店_退出前数据备份")).isEmpty());

    // The recovery of a change left unfinished, the copy taken in the short folder.
    openBooks(shallow + QStringLiteral("/DATA/"));
    leaveAChangeUnfinished();
    openBooks(data);
    const QByteArray booksBefore = bytes(books(data));
    prompts.clear();
    programEnds = 0;
    EXPECT_FALSE(recover());
    EXPECT_EQ(prompts.texts(), QStringList{told});
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(session().Db);
    EXPECT_TRUE(bytes(books(data)) == booksBefore) << "the books were changed";
}
