// Head office's login: the company clicked in the list is the one signed in.
#include "core/session.h"
#include "tests/signin/company_choice.h"
#include "tests/signin/hq_sign_in_fixture.h"

namespace {

// Three companies: the first two in the order the login list shows them, and a third that is
// written to the parameter database while the login is open.
class CompanyChoiceTest : public HqSignInTest {
  protected:
    // The run shares the fixture's prompts, so the helpers see every message shown.
    testing_support::CompanyChoice run{prompts,
                                       {"甲公司", "张三", "pw", core::CommercialKind},
                                       {"乙公司", "王五", "y", core::IndustrialKind},
                                       {"丙公司", "赵六", "z", core::CommercialKind}};
};

} // namespace

// The shared helper drives the head office edition's login window.
TEST_F(CompanyChoiceTest, TheCompanyClickedInTheListIsTheOneSignedIn) {
    testing_support::theClickedCompanyIsSignedIn(run);
}

TEST_F(CompanyChoiceTest, EnteringTheCompanyListRunsTheOpeningSequenceAgain) {
    testing_support::enteringTheCompanyListRunsTheOpeningSequence(run);
}
