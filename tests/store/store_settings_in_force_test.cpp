// The store keeps the key it opened the shop's books with while Numora.ini changes on disk.
#include "mainwindow/main_window.h"
#include "tests/signin/settings_in_force.h"
#include "tests/store/store_sign_in_fixture.h"

namespace {

class StoreSettingsInForceTest : public StoreSignInTest {};

} // namespace

TEST_F(StoreSettingsInForceTest,
       ThePasswordChangedWhileRunningLeavesTheExitCopyToTheKeyTheBooksWereOpenedWith) {
    testing_support::exitCopyKeepsTheKeyTheBooksWereOpenedWith(programFolder(), QString(), prompts,
                                                               programEnds);
}
