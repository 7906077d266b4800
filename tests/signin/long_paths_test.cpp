// Head office in a deep program folder: the engine opens no database by a path over 504 bytes, and the
// longest path made from a company name holds it twice.
#include "hqshell/hq_shell.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shell.h"
#include "signin/startup.h"
#include "tests/support/long_paths.h"
#include "tests/support/program_fixture.h"

namespace {

class LongPathsTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        mainwindow::setShell(hqshell::hqShell()); // as head office's main sets it
        signin::setMainWindowFactory([] { return static_cast<QWidget*>(hqshell::MakeMainWindow()); });
    }
    void TearDown() override {
        signin::setMainWindowFactory({});
        ProgramFolderTest::TearDown();
    }
    // "<name>总店_退出前数据备份/<name>进销存数据_上一次.mdb" besides the name: 28 + 1 + 29 bytes.
    testing_support::LongPathRun run{prompts, programEnds, 58, 1, 3};
};

} // namespace

// The data folder's lengths: the one a change could not be undone in, and the one whose exits were told as
// damaged (with the longest name the old check let through).
TEST_F(LongPathsTest, ANewCompanyTakesTheLongestNameItsFolderAllowsAndNoLonger) {
    testing_support::longestNamesTheFoldersAllow(run, programFolder(), {100, 56});
}

TEST_F(LongPathsTest, BooksWhosePathsDoNotFitTheFolderAreRefusedAtTheSignInUntouched) {
    testing_support::booksMovedToADeeperFolder(run, programFolder());
}

TEST_F(LongPathsTest, NoNewCompanyIsMadeInAFolderThatLeavesNoRoomForAName) {
    testing_support::noNameFitsTheFolder(run, programFolder());
}

// A name's room with one or two bytes left: none for a Chinese character, and none counted.
TEST_F(LongPathsTest, ARoomOfLessThanACharacterIsToldInBytesAlone) {
    testing_support::longestNamesTheFoldersAllow(run, programFolder(), {442, 444});
}

// The data folder a link to a deep folder of another disk: the engine is handed the link's short path.
TEST_F(LongPathsTest, ANewCompanyBehindALinkToADeepFolderTakesTheNameTheLinksPathAllows) {
    testing_support::longestNameBehindALinkToADeepFolder(run, programFolder(), 100, 330);
}

TEST_F(LongPathsTest, BooksWhoseDataFolderIsALinkAreMeasuredByThePathTheEngineIsHanded) {
    testing_support::booksWhoseDataFolderIsALink(run, programFolder());
}
