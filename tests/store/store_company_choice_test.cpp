// The store's login: the shop clicked in the list is the one signed in.
#include "tests/signin/company_choice.h"
#include "tests/store/store_sign_in_fixture.h"

namespace {

class StoreCompanyChoiceTest : public StoreSignInTest {
  protected:
    testing_support::CompanyChoice run{prompts,
                                       {"甲店", "张三", "pw", {}},
                                       {"乙店", "王五", "y", {}},
                                       {"丙店", "赵六", "z", {}}};
};

} // namespace

TEST_F(StoreCompanyChoiceTest, TheShopClickedInTheListIsTheOneSignedIn) {
    testing_support::theClickedCompanyIsSignedIn(run);
}

TEST_F(StoreCompanyChoiceTest, EnteringTheShopListRunsTheOpeningSequenceAgain) {
    testing_support::enteringTheCompanyListRunsTheOpeningSequence(run);
}
