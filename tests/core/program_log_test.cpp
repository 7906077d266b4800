// The program log and the one helper through which a window passes over a failing step.
#include "core/edition.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "platform/db/database.h"
#include "platform/os/program_log.h"
#include "tests/support/program_fixture.h"
#include "tests/support/program_log_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

namespace {

Q_LOGGING_CATEGORY(programCategory, "numora.test")
Q_LOGGING_CATEGORY(qtCategory, "qt.test")

using testing_support::LoggedLines;
using testing_support::SkippedLines;

class ProgramLogTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        QDir().mkpath(dataPath());
        core::session().DataPath = dataPath();
        books = db::Database::open(dataPath() + QStringLiteral("books.mdb"), QStringLiteral("secret-key"),
                                   db::Database::Mode::CreateNew);
    }
    QString logPath() const { return dataPath() + QStringLiteral("Numorahq.log"); }
    // A database error as the engine gives it.
    void failOnTheBooks() { books->scalar(QStringLiteral("SELECT 产品名称 FROM 产品明细")); }

    std::unique_ptr<db::Database> books;
};

TEST_F(ProgramLogTest, ASkippedStepIsLoggedWithItsNameNumberAndTextAndTheCallerGoesOn) {
    bool after = false;
    const bool done = core::SkipIfFails("stock-in total", [&] {
        failOnTheBooks();
        after = true;
    });
    EXPECT_FALSE(done);
    EXPECT_FALSE(after); // the step ends where it failed
    const QStringList lines = LoggedLines();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    // "<date> <time> numora.skipped: skipped <step>: <number> <engine's text>"
    const QRegularExpression line(QStringLiteral(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d numora\.skipped: skipped stock-in total: 10001 no such table: 产品明细)"));
    EXPECT_TRUE(line.match(lines[0]).hasMatch()) << lines[0].toStdString();

    // A step that works writes nothing and says so.
    EXPECT_TRUE(core::SkipIfFails("stock-in total", [] {}));
    EXPECT_EQ(LoggedLines().size(), 1);
}

TEST_F(ProgramLogTest, OnlyTheNamedKindOfErrorIsSkipped) {
    // A database error by default: any other exception goes on to the caller.
    EXPECT_THROW(core::SkipIfFails("preview", [] { throw std::runtime_error("layout"); }),
                 std::runtime_error);
    EXPECT_TRUE(LoggedLines().isEmpty());
    // A step that passes over any exception says so; one without a database number logs 0.
    EXPECT_FALSE(core::SkipIfFails<std::exception>("print setup: preview",
                                                   [] { throw std::runtime_error("layout"); }));
    EXPECT_EQ(SkippedLines(QStringLiteral("print setup: preview")).size(), 1);
    EXPECT_TRUE(LoggedLines().last().endsWith(QStringLiteral("print setup: preview: 0 layout")));
}

TEST_F(ProgramLogTest, TheLogLiesInTheDataFolderUnderTheEditionsNameAndGrowsByAppending) {
    ASSERT_TRUE(core::SkipIfFails("none", [] {}));
    EXPECT_FALSE(QFile::exists(logPath())); // nothing is made before there is something to log
    core::SkipIfFails("first", [&] { failOnTheBooks(); });
    core::SkipIfFails("second", [&] { failOnTheBooks(); });
    EXPECT_EQ(core::ProgramLogPath(), logPath());
    ASSERT_TRUE(QFile::exists(logPath()));
    const QStringList lines = LoggedLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("skipped first: ")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("skipped second: ")));

    // The store's program keeps its own log beside it.
    core::Edition store = core::Edition::store();
    store.name = edition.name;
    core::setEdition(store);
    core::SkipIfFails("third", [&] { failOnTheBooks(); });
    EXPECT_EQ(core::ProgramLogPath(), dataPath() + QStringLiteral("Numorastore.log"));
    EXPECT_EQ(LoggedLines().size(), 1);
    core::setEdition(edition);
    EXPECT_EQ(LoggedLines().size(), 2);
}

TEST_F(ProgramLogTest, NothingIsWrittenWhileThereIsNoDataFolder) {
    auto& s = core::session();
    s.DataPath.clear();
    EXPECT_TRUE(core::ProgramLogPath().isEmpty());
    core::SkipIfFails("before sign-in", [&] { failOnTheBooks(); });
    s.DataPath = programFolder() + QStringLiteral("/NOT_YET/");
    core::SkipIfFails("before the folder", [&] { failOnTheBooks(); });
    EXPECT_FALSE(QDir(programFolder() + QStringLiteral("/NOT_YET")).exists()); // no folder is made for it
    s.DataPath = dataPath();
    EXPECT_FALSE(QFile::exists(logPath()));
    core::SkipIfFails("after", [&] { failOnTheBooks(); });
    EXPECT_EQ(LoggedLines().size(), 1);
}

TEST_F(ProgramLogTest, AFullLogBecomesTheOldOneAndANewOneBegins) {
    const QString old = logPath() + QStringLiteral(".old");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an older generation\n");
    }
    // A log 100 bytes short of the cap.
    const QByteArray filler(120, 'x');
    {
        QFile f(logPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        while (f.size() + filler.size() + 1 <= os::ProgramLogCap - 100)
            f.write(filler + '\n');
        f.write(QByteArray(os::ProgramLogCap - 100 - f.size() - 1, 'y') + '\n');
    }
    ASSERT_EQ(QFileInfo(logPath()).size(), os::ProgramLogCap - 100);
    // A line of 54 bytes still fits.
    core::SkipIfFails("a", [] { throw db::DbError(3021, QStringLiteral("x")); });
    EXPECT_EQ(QFileInfo(logPath()).size(), os::ProgramLogCap - 46);

    core::SkipIfFails("over the cap", [&] { failOnTheBooks(); });
    EXPECT_EQ(LoggedLines().size(), 1);
    EXPECT_TRUE(LoggedLines()[0].contains(QStringLiteral("skipped over the cap: ")));
    QFile older(old);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    const QByteArray kept = older.readAll();
    EXPECT_TRUE(kept.startsWith(filler)); // the full log, in place of the older generation
    EXPECT_TRUE(kept.endsWith("skipped a: 3021 x\n"));
    EXPECT_FALSE(kept.contains("an older generation"));
    EXPECT_FALSE(QFile::exists(logPath() + QStringLiteral(".old.old")));
}

TEST_F(ProgramLogTest, AFailingAttachLogsNoPassword) {
    // The engine's text names the statement, never the values bound to it.
    core::SkipIfFails("received copy: attach", [&] {
        books->attach(dataPath() + QStringLiteral("no folder/package.mdb"), QStringLiteral("received"),
                      QStringLiteral("secret-key"));
    });
    const QStringList lines = SkippedLines(QStringLiteral("received copy: attach"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines[0].contains(QStringLiteral("secret-key"))) << lines[0].toStdString();
}

TEST_F(ProgramLogTest, TheProgramsWarningsGoToTheLogAndNoOtherMessage) {
    qCWarning(programCategory) << "a line";
    qCWarning(qtCategory) << "not ours";
    qCDebug(programCategory) << "no warning";
    qWarning() << "no category";
    const QStringList lines = LoggedLines();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("numora.test: a line")));
}

} // namespace
