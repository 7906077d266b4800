#include "core/edition.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "platform/os/program_log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

QStringList logLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

class SkippedStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        core::session().DataPath = dir.path() + u'/';
    }
    void TearDown() override {
        core::session().reset();
        core::setEdition(core::Edition::hq());
    }
    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

// A failing step is written to the edition's own log in the data folder, with its name, the error's number
// and the engine's text, and the caller goes on; a step that runs through writes nothing.
TEST_F(SkippedStepsTest, AFailedStepIsLoggedInTheEditionsLogAndTheCallerGoesOn) {
    struct Case {
        const core::Edition& edition;
        const char* log;
    };
    for (const Case& c :
         {Case{core::Edition::hq(), "Numorahq.log"}, Case{core::Edition::store(), "Numorastore.log"}}) {
        SCOPED_TRACE(c.log);
        core::setEdition(c.edition);
        bool after = false;
        EXPECT_TRUE(core::SkipIfFails("total", [&] { after = true; }));
        EXPECT_TRUE(after);
        EXPECT_FALSE(QFile::exists(file(c.log)));

        int ran = 0;
        EXPECT_FALSE(core::SkipIfFails("stock-in load: product sources", [&] {
            ++ran;
            throw db::DbError(3078, QStringLiteral("no such table: 产品来源"));
        }));
        EXPECT_FALSE(core::SkipIfFails("stock-in total",
                                       [] { throw db::DbError(3026, QStringLiteral("disk full")); }));
        EXPECT_EQ(ran, 1);
        const QStringList lines = logLines(file(c.log));
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].endsWith(
            QStringLiteral("skipped stock-in load: product sources: 3078 no such table: 产品来源")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].endsWith(QStringLiteral("skipped stock-in total: 3026 disk full")))
            << lines[1].toStdString();
    }
}

// Only the errors a window passes over are skipped: by default a database error; another failure goes on
// to the caller unless the step names it, and is then logged without a number.
TEST_F(SkippedStepsTest, OnlyTheNamedKindOfErrorIsSkipped) {
    EXPECT_THROW((void)core::SkipIfFails("preview", [] { throw std::runtime_error("printer gone"); }),
                 std::runtime_error);
    EXPECT_FALSE(QFile::exists(file("Numorahq.log")));
    EXPECT_FALSE(
        core::SkipIfFails<std::exception>("preview", [] { throw std::runtime_error("printer gone"); }));
    const QStringList lines = logLines(file("Numorahq.log"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("skipped preview: 0 printer gone")))
        << lines[0].toStdString();
}

// Before the data folder is known, or while it does not exist, nothing is written and nothing fails.
TEST_F(SkippedStepsTest, NoDataFolderNoLog) {
    for (const QString& folder : {QString(), dir.filePath(QStringLiteral("DATA/"))}) {
        core::session().DataPath = folder;
        EXPECT_FALSE(
            core::SkipIfFails("total", [] { throw db::DbError(3021, QStringLiteral("no current row")); }));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// A log that has reached its size becomes the one older generation (the previous one gone), and the next
// line starts a new file.
TEST_F(SkippedStepsTest, AFullLogMakesWayForANewOne) {
    const QString log = file("Numorahq.log");
    {
        QFile old(log + QStringLiteral(".old"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the oldest lines\n");
        QFile full(log);
        ASSERT_TRUE(full.open(QIODevice::WriteOnly));
        full.write(QByteArray(os::ProgramLogLimit, 'x'));
    }
    EXPECT_FALSE(
        core::SkipIfFails("total", [] { throw db::DbError(3021, QStringLiteral("no current row")); }));
    EXPECT_EQ(QFile(log + QStringLiteral(".old")).size(), os::ProgramLogLimit);
    const QStringList lines = logLines(log);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("skipped total: 3021 no current row")));

    // Below the size, lines are added to the same file.
    os::appendToLog(log, QStringLiteral("second"));
    EXPECT_EQ(logLines(log).size(), 2);
}

} // namespace
