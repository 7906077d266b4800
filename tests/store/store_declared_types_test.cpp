// The shop's books whose columns another database tool declared in its own words: the store's sign-in
// reads and refuses them as head office's does.
#include "company/parameter_database.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shell.h"
#include "signin/startup.h"
#include "store/store_shell.h"
#include "tests/signin/signin_fixture.h"
#include "tests/store/store_sign_in_fixture.h"
#include "tests/support/declared_types.h"

using namespace core;
using namespace company;
using namespace signin;

namespace {

// Adds nothing to StoreSignInTest; it only gives these tests their own suite name.
class StoreDeclaredTypesTest : public StoreSignInTest {};

} // namespace

// A sale holding a number, a text with leading zeros and a date is written. The helper then gets
// the file, each column with its value and its two type words, a sign-in through the windows as 张三
// with pw, and a reset to run between attempts.
TEST_F(StoreDeclaredTypesTest, TheSignInReadsTheTypesThatKeepAColumnsValuesAndRefusesTheOthers) {
    signInShop();
    // The shop is registered with the operator and password that the sign-in lambda enters.
    createCompany(*openParameterDatabase(), QStringLiteral("甲店"), QStringLiteral("张三"),
                  QStringLiteral("pw"), QString());
    ASSERT_TRUE(loadShop());
    const QDate day(2026, 12, 14);
    session().Db->exec(
        QStringLiteral("INSERT INTO 销售出货 (销售单号, 数量, 规格型号, 销售日期) VALUES ('XS1', ?, ?, ?)"),
        {2.35, QStringLiteral("0012"), day});
    // Resets the session before the helper works on the shop file.
    session().reset();
    const QString table = QStringLiteral("销售出货");
    testing_support::expectDeclaredTypesReadOrRefused(
        storeFile(),
        {{table, QStringLiteral("数量"), 2.35, "数字", "real"},
         {table, QStringLiteral("规格型号"), QStringLiteral("0012"), "文字", "text"},
         {table, QStringLiteral("销售日期"), day, "日期", "text"}},
        prompts, programEnds,
        [] { testing_support::signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw")); },
        [] {
            // Clears both the startup state and the session between attempts.
            resetStartup();
            session().reset();
        });
}
