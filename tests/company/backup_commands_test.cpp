#include "company/backup_commands.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/session.h"
#include "platform/os/files.h"
#include "tests/support/program_fixture.h"

#include <QDir>
#include <QFile>

using namespace core;
using namespace company;

namespace {
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
int products(const QString& path) {
    return db::Database::open(path, QStringLiteral("384961"))
        ->scalar(QStringLiteral("SELECT count(*) FROM 产品明细"))
        .toInt();
}
} // namespace

class BackupCommandsTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲公司"), IndustrialKind);
        session().Db->exec(QStringLiteral("INSERT INTO 产品明细 (产品名称) VALUES ('螺丝')"));
    }
    QString exitCopy() const {
        return dataPath() + QStringLiteral("甲公司总店_退出前数据备份/甲公司进销存数据.mdb");
    }
};

TEST_F(BackupCommandsTest, ExitCopiesOnlyAConsistentDatabase) {
    ExitWithBackup();
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(session().Db);
    EXPECT_FALSE(session().AdoConn);
    EXPECT_EQ(products(exitCopy()), 1);

    // Quitting in the middle of a guarded change keeps the copy of the last clean exit.
    openCompany(QStringLiteral("甲公司"), IndustrialKind);
    ASSERT_TRUE(SetModifyFlag(QStringLiteral("0")));
    session().Db->exec(QStringLiteral("DELETE FROM 产品明细"));
    const QByteArray previous = bytes(exitCopy());
    ExitWithBackup();
    EXPECT_EQ(programEnds, 2);
    EXPECT_EQ(bytes(exitCopy()), previous);

    // Nothing to read the flag from: no copy, nothing made (not even a folder where the program runs), and
    // the program still ends.
    session().reset();
    const QStringList here = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ExitWithBackup();
    EXPECT_EQ(programEnds, 3);
    EXPECT_EQ(bytes(exitCopy()), previous);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), here);
}

// One bad exit (books emptied by mistake) cannot take the last good copy with it: the copy it replaces is
// kept beside it, and only one generation is kept.
TEST_F(BackupCommandsTest, ExitKeepsThePreviousCopyBesideTheNewOne) {
    const QString previousCopy = dataPath() + QStringLiteral("甲公司总店_退出前数据备份/甲公司进销存数据_上一次.mdb");
    ExitWithBackup();
    const QByteArray good = bytes(exitCopy());
    EXPECT_FALSE(QFile::exists(previousCopy));

    openCompany(QStringLiteral("甲公司"), IndustrialKind);
    session().Db->exec(QStringLiteral("DELETE FROM 产品明细"));
    ExitWithBackup();
    EXPECT_EQ(bytes(previousCopy), good);
    EXPECT_EQ(products(exitCopy()), 0);

    openCompany(QStringLiteral("甲公司"), IndustrialKind);
    session().Db->exec(QStringLiteral("INSERT INTO 产品明细 (产品名称) VALUES ('螺母')"));
    ExitWithBackup();
    EXPECT_EQ(products(previousCopy), 0);
    EXPECT_EQ(products(exitCopy()), 1);
    EXPECT_EQ(QDir(dataPath() + QStringLiteral("甲公司总店_退出前数据备份")).entryList(QDir::Files).size(), 2)
        << "no copy under a passing name is left";
    EXPECT_EQ(programEnds, 3);
}

// A page in the middle of the company file damaged between two runs: the exits that follow replace
// neither exit copy, and say which file is damaged and where the last whole copy is.
TEST_F(BackupCommandsTest, ADamagedFileReplacesNoExitCopy) {
    const QString previousCopy =
        dataPath() + QStringLiteral("甲公司总店_退出前数据备份/甲公司进销存数据_上一次.mdb");
    {
        db::Transaction tx(*session().Db);
        for (int i = 0; i < 3000; ++i)
            session().Db->exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES (?, ?)"),
                               {QStringLiteral("螺丝-%1-").arg(i).repeated(4), 0.1 * i});
        tx.commit();
    }
    ExitWithBackup();
    openCompany(QStringLiteral("甲公司"), IndustrialKind);
    ExitWithBackup();
    const QByteArray latest = bytes(exitCopy()), earlier = bytes(previousCopy);
    ASSERT_FALSE(latest.isEmpty());
    ASSERT_FALSE(earlier.isEmpty());

    // Bytes in the middle of a page in the middle of the file: the page's check code no longer fits.
    const QString live = dataPath() + companyDatabaseName();
    {
        QFile f(live);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 pages = f.size() / 4096;
        ASSERT_GT(pages, 20);
        ASSERT_TRUE(f.seek((pages / 2) * 4096 + 1000));
        f.write(QByteArray(64, '\x5a'));
    }
    ASSERT_FALSE(db::Database::quickCheckFile(live, QStringLiteral("384961")).isEmpty());

    for (int run = 0; run < 2; ++run) {
        prompts.clear();
        openCompany(QStringLiteral("甲公司"), IndustrialKind);
        ExitWithBackup();
        EXPECT_EQ(bytes(exitCopy()), latest);
        EXPECT_EQ(bytes(previousCopy), earlier);
        ASSERT_EQ(prompts.shown().size(), 1u);
        const QString text = prompts.last();
        EXPECT_TRUE(text.contains(live)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("最近一次完好的备份是：\n") + exitCopy())) << text.toStdString();
        EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
        EXPECT_EQ(QDir(dataPath() + QStringLiteral("甲公司总店_退出前数据备份")).entryList(QDir::Files).size(), 2)
            << "the damaged copy is not left behind";
    }
    EXPECT_EQ(programEnds, 4);

    // Nor does a manual backup put it over a copy the user keeps.
    openCompany(QStringLiteral("甲公司"), IndustrialKind);
    const QString elsewhere = programFolder() + QStringLiteral("/备份盘");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString kept = elsewhere + QStringLiteral("/周五.mdb");
    ASSERT_TRUE(QFile::copy(exitCopy(), kept));
    prompts.clear();
    prompts.chooseFile(kept).yes();
    ManualBackup();
    EXPECT_EQ(bytes(kept), latest);
    EXPECT_TRUE(prompts.last().contains(live)) << prompts.last().toStdString();
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
}

TEST_F(BackupCommandsTest, ManualBackup) {
    const QString title = session().AppTitle;
    const QString elsewhere = programFolder() + QStringLiteral("/备份盘");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString target = elsewhere + QStringLiteral("/周五.mdb");

    prompts.chooseFile(QString()); // cancelled
    ManualBackup();
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("数据另存为......"));

    // Folders that hold a file of the live database's name are refused: the data folder and the journal
    // folder.
    ASSERT_TRUE(CopyFileToFolder(JournalFolder(), session().DatabasePath, companyDatabaseName()));
    for (const QString& file :
         {dataPath() + QStringLiteral("x.mdb"), JournalFolder() + QStringLiteral("/x.mdb")}) {
        prompts.clear();
        prompts.chooseFile(file);
        ManualBackup();
        EXPECT_EQ(prompts.last(), QStringLiteral("不能将数据备份到该目录下！请选择其他目录。"));
        EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
        EXPECT_EQ(prompts.shown().back().title, title);
        EXPECT_FALSE(QFile::exists(file));
    }

    prompts.clear();
    prompts.chooseFile(target);
    ManualBackup();
    EXPECT_EQ(prompts.last(), QStringLiteral("数据已成功备份！"));
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Exclamation);
    EXPECT_EQ(products(target), 1);

    session().Db->exec(QStringLiteral("INSERT INTO 产品明细 (产品名称) VALUES ('螺母')"));
    const QByteArray first = bytes(target);
    prompts.clear();
    prompts.chooseFile(target).no();
    ManualBackup();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("数据另存为......"),
                                            QStringLiteral("文件名：周五.mdb已存在！要替换吗？")}));
    EXPECT_EQ(bytes(target), first);

    prompts.clear();
    prompts.chooseFile(target).yes();
    ManualBackup();
    EXPECT_EQ(prompts.last(), QStringLiteral("数据已成功备份！"));
    EXPECT_EQ(products(target), 2);

    // A file that cannot be written is a failed backup.
    prompts.clear();
    prompts.chooseFile(elsewhere + QStringLiteral("/没有/周六.mdb"));
    ManualBackup();
    EXPECT_EQ(prompts.last(), QStringLiteral("数据备份失败！"));
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
    EXPECT_EQ(prompts.unused(), 0u);
    EXPECT_TRUE(session().Db) << "the open database stays in use";
}
