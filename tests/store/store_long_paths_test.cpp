// The store in a deep program folder: the engine opens no database by a path over 504 bytes, and the
// longest path made from a shop's name holds it twice.
#include "mainwindow/main_window.h"
#include "signin/startup.h"
#include "tests/support/long_paths.h"
#include "tests/store/store_sign_in_fixture.h"

namespace {

class StoreLongPathsTest : public StoreSignInTest {
  protected:
    // "<shop>退出前数据备份/<shop>门店数据_上一次.mdb" besides the name: 21 + 1 + 26 bytes.
    testing_support::LongPathRun run{prompts, programEnds, 48, std::nullopt, 2, QStringLiteral("_store")};
};

} // namespace

TEST_F(StoreLongPathsTest, ANewShopTakesTheLongestNameItsFolderAllowsAndNoLonger) {
    testing_support::longestNamesTheFoldersAllow(run, programFolder(), {120, 64});
}

TEST_F(StoreLongPathsTest, ShopBooksWhosePathsDoNotFitTheFolderAreRefusedAtTheSignInUntouched) {
    testing_support::booksMovedToADeeperFolder(run, programFolder());
}

TEST_F(StoreLongPathsTest, NoNewCompanyIsMadeInAFolderThatLeavesNoRoomForAName) {
    testing_support::noNameFitsTheFolder(run, programFolder());
}

TEST_F(StoreLongPathsTest, ARoomOfLessThanACharacterIsToldInBytesAlone) {
    testing_support::longestNamesTheFoldersAllow(run, programFolder(), {452, 454});
}

TEST_F(StoreLongPathsTest, ANewShopBehindALinkToADeepFolderTakesTheNameTheLinksPathAllows) {
    testing_support::longestNameBehindALinkToADeepFolder(run, programFolder(), 120, 330);
}

TEST_F(StoreLongPathsTest, ShopBooksWhoseDataFolderIsALinkAreMeasuredByThePathTheEngineIsHanded) {
    testing_support::booksWhoseDataFolderIsALink(run, programFolder());
}
