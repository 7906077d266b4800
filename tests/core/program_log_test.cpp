// What reaches the program log besides a skipped step, and what never does.
#include "core/session.h"
#include "core/skipped_steps.h"
#include "platform/db/database.h"
#include "tests/support/program_fixture.h"
#include "tests/support/program_log_lines.h"

#include <QDir>
#include <QLoggingCategory>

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

    std::unique_ptr<db::Database> books;
};

TEST_F(ProgramLogTest, AFailingAttachLogsNoPassword) {
    // The engine's text names the statement, never the values bound to it.
    EXPECT_FALSE(core::SkipIfFails("received copy: attach", [&] {
        books->attach(dataPath() + QStringLiteral("no folder/package.mdb"), QStringLiteral("received"),
                      QStringLiteral("secret-key"));
    }));
    const QStringList lines = SkippedLines(QStringLiteral("received copy: attach"));
    ASSERT_EQ(lines.size(), 1) << LoggedLines().join(u'\n').toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral("secret-key"))) << lines[0].toStdString();
}

// The program's own warnings (a clean-up that failed where nothing can be told) go to the log; Qt's
// messages and the program's debug lines do not.
TEST_F(ProgramLogTest, TheProgramsWarningsGoToTheLogAndNoOtherMessage) {
    qCWarning(programCategory) << "a line";
    qCWarning(qtCategory) << "not ours";
    qCDebug(programCategory) << "no warning";
    qWarning() << "no category";
    const QStringList lines = LoggedLines();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("numora.test: a line"))) << lines[0].toStdString();
}

} // namespace
