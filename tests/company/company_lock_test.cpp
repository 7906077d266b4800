#include "company/company_bootstrap.h"
#include "company/company_lock.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/edition.h"
#include "core/session.h"
#include "platform/os/file_lock.h"
#include "tests/support/program_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace core;
using namespace company;

namespace {

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another program that opens a company from its program folder and keeps it open until it is told to end.
class OtherProgram {
  public:
    OtherProgram(const QString& programFolder, const QString& company) {
        p_.start(QStringLiteral(COMPANY_OPEN_CHILD), {programFolder, company});
    }
    ~OtherProgram() { end(); }
    // "opened", or "ended" and the messages it showed.
    QString answer() {
        while (!p_.canReadLine() && p_.state() != QProcess::NotRunning)
            if (!p_.waitForReadyRead(30000)) break;
        p_.waitForReadyRead(200);
        return QString::fromUtf8(p_.readAll()).trimmed();
    }
    void end() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.closeWriteChannel();
        if (!p_.waitForFinished(30000)) p_.kill();
        p_.waitForFinished();
    }

  private:
    QProcess p_;
};

} // namespace

class CompanyLockTest : public testing_support::ProgramFolderTest {
  protected:
    QString live() const { return dataPath() + QStringLiteral("甲公司进销存数据.mdb"); }
    bool load() {
        signIn(QStringLiteral("甲公司"), CommercialKind);
        return LoadCompanyDatabase();
    }
};

// A second opener, here another holder in this process, is refused before it touches anything: not even
// the journal copy of an unfinished change is put back over the first one's work.
TEST_F(CompanyLockTest, SecondOpenerIsRefusedAndTouchesNothingUntilTheFirstCloses) {
    openCompany(QStringLiteral("甲公司"), CommercialKind);
    ASSERT_TRUE(CopyFileToFolder(JournalFolder(), session().DatabasePath, companyDatabaseName()));
    ASSERT_TRUE(SetModifyFlag(QStringLiteral("0")));
    session().Db->exec(QStringLiteral("INSERT INTO 产品明细 (产品名称) VALUES ('第一个程序的产品')"));
    session().reset();

    std::unique_ptr<os::FileLock> first;
    ASSERT_EQ(os::FileLock::take(CompanyLockPath(live()), first), os::FileLock::Result::Taken);
    const QByteArray before = bytes(live());
    EXPECT_FALSE(load());
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(prompts.texts(), QStringList{CompanyFileInUseText(live())});
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("甲公司进销存数据.mdb")));
    EXPECT_FALSE(session().Db);
    EXPECT_EQ(bytes(live()), before);

    first.reset();
    prompts.clear();
    ASSERT_TRUE(load());
    EXPECT_TRUE(prompts.shown().empty());
    // Now the journal copy is put back, as at any start after an unfinished change.
    EXPECT_EQ(session().Db->scalar(QStringLiteral("SELECT count(*) FROM 产品明细")).toInt(), 0);

    // The lock is held while the company is open, and let go when it is closed.
    std::unique_ptr<os::FileLock> second;
    EXPECT_EQ(os::FileLock::take(CompanyLockPath(live()), second), os::FileLock::Result::Held);
    session().closeDatabases();
    EXPECT_EQ(os::FileLock::take(CompanyLockPath(live()), second), os::FileLock::Result::Taken);
}

// Two programs, each in its own process: whoever opened first keeps the file; the other is told and ends.
TEST_F(CompanyLockTest, AnotherProgramOnTheSameCompanyIsRefusedEitherWay) {
    openCompany(QStringLiteral("甲公司"), CommercialKind);
    {
        OtherProgram other(programFolder(), QStringLiteral("甲公司"));
        const QString answer = other.answer();
        EXPECT_TRUE(answer.startsWith(QStringLiteral("ended"))) << answer.toStdString();
        EXPECT_TRUE(answer.contains(CompanyFileInUseText(live()))) << answer.toStdString();
    }
    session().reset();
    OtherProgram other(programFolder(), QStringLiteral("甲公司"));
    ASSERT_EQ(other.answer(), QStringLiteral("opened"));
    EXPECT_FALSE(load());
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(prompts.texts(), QStringList{CompanyFileInUseText(live())});
    other.end();
    prompts.clear();
    EXPECT_TRUE(load());
}

// Two program folders over one data folder (a link): one file, one lock.
TEST_F(CompanyLockTest, ProgramFolderSharingTheDataFolderIsRefused) {
    openCompany(QStringLiteral("甲公司"), CommercialKind);
    QTemporaryDir secondFolder;
    ASSERT_TRUE(QFile::link(dataPath(), secondFolder.filePath(QStringLiteral("DATA"))));
    {
        OtherProgram other(secondFolder.path(), QStringLiteral("甲公司"));
        const QString answer = other.answer();
        EXPECT_TRUE(answer.startsWith(QStringLiteral("ended"))) << answer.toStdString();
        EXPECT_TRUE(answer.contains(QStringLiteral("甲公司进销存数据.mdb"))) << answer.toStdString();
    }
    // Another company of the same data folder is no concern of the lock.
    OtherProgram other(secondFolder.path(), QStringLiteral("乙公司"));
    EXPECT_EQ(other.answer(), QStringLiteral("opened"));
}

// The store program opens its company file through the same load: a second opener is refused before it
// makes or changes anything.
TEST_F(CompanyLockTest, TheStoreProgramLocksItsCompanyFileToo) {
    edition = Edition::store();
    edition.name = QStringLiteral("store-test-%1").arg(QCoreApplication::applicationPid());
    setEdition(edition);
    signIn(QStringLiteral("甲店"), QString());
    const QString shop = companyDatabasePath();
    ASSERT_TRUE(shop.endsWith(QStringLiteral("甲店门店数据.mdb")));

    std::unique_ptr<os::FileLock> first;
    ASSERT_EQ(os::FileLock::take(CompanyLockPath(shop), first), os::FileLock::Result::Taken);
    EXPECT_FALSE(LoadCompanyDatabase());
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(prompts.texts(), QStringList{CompanyFileInUseText(shop)});
    EXPECT_FALSE(QFile::exists(shop)) << "no books made while another program holds the file";
    EXPECT_FALSE(session().Db);

    first.reset();
    prompts.clear();
    ASSERT_TRUE(LoadCompanyDatabase());
    std::unique_ptr<os::FileLock> second;
    EXPECT_EQ(os::FileLock::take(CompanyLockPath(shop), second), os::FileLock::Result::Held);
    session().closeDatabases();
    EXPECT_EQ(os::FileLock::take(CompanyLockPath(shop), second), os::FileLock::Result::Taken);
}
