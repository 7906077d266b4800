// Head office keeps the key it opened the books with while Numora.ini changes on disk.
#include "tests/signin/hq_sign_in_fixture.h"
#include "tests/signin/settings_in_force.h"

namespace {

class SettingsInForceTest : public HqSignInTest {};

} // namespace

TEST_F(SettingsInForceTest, ThePasswordChangedWhileRunningLeavesTheExitCopyToTheKeyTheBooksWereOpenedWith) {
    testing_support::exitCopyKeepsTheKeyTheBooksWereOpenedWith(programFolder(), core::CommercialKind, prompts,
                                                               programEnds);
}
