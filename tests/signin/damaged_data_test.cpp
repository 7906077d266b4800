// Data folders as a crash, a full disk or another hand leave them: the program tells which file or
// folder and why, ends, and leaves every data file as it was.
#include "company/backup_commands.h"
#include "company/company_bootstrap.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "signin/login_dialog.h"
#include "company/parameter_database.h"
#include "signin/startup.h"
#include "tests/support/file_rights.h"
#include "tests/support/program_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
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

    // A file where the data folder should be.
    QDir(data).removeRecursively();
    write(data, "x");
    start(QStringLiteral("“%1”不是文件夹，不能存放数据，本系统将自动退出！").arg(data));
}

// The longest company name the check lets through still names files and folders the file system holds,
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
    auto params = openParameterDatabase();
    createCompany(*params, longest, QStringLiteral("张三"), QStringLiteral("pw"), CommercialKind);
    for (int exitNo = 0; exitNo < 2; ++exitNo) {
        openCompany(longest, CommercialKind);
        ASSERT_TRUE(CopyFileToFolder(JournalFolder(), session().DatabasePath, companyDatabaseName()));
        ExitWithBackup();
    }
    EXPECT_TRUE(QFile::exists(ExitBackupFolder() + u'/' + PreviousExitBackupName()));
    EXPECT_TRUE(QFile::exists(ExitBackupFolder() + u'/' + companyDatabaseName()));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
}
