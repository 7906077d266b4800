// Head office's books whose columns another database tool declared in its own words: the sign-in reads
// every type under which the engine keeps the column's kind of value, and refuses the others.
#include "company/company_bootstrap.h"
#include "company/parameter_database.h"
#include "hqshell/hq_shell.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shell.h"
#include "signin/startup.h"
#include "tests/signin/signin_fixture.h"
#include "tests/support/declared_types.h"
#include "tests/support/program_fixture.h"

using namespace core;
using namespace company;
using namespace signin;

namespace {

class DeclaredTypesTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        mainwindow::setShell(hqshell::hqShell()); // as head office's main sets it
        setMainWindowFactory([] { return static_cast<QWidget*>(hqshell::MakeMainWindow()); });
    }
    void TearDown() override {
        setMainWindowFactory({});
        ProgramFolderTest::TearDown();
    }
};

} // namespace

TEST_F(DeclaredTypesTest, TheSignInReadsTheTypesThatKeepAColumnsValuesAndRefusesTheOthers) {
    signIn(QString(), QString());
    createCompany(*openParameterDatabase(), QStringLiteral("甲公司"), QStringLiteral("张三"),
                  QStringLiteral("pw"), CommercialKind);
    openCompany(QStringLiteral("甲公司"), CommercialKind);
    const QDate day(2026, 12, 14);
    session().Db->exec(
        QStringLiteral("INSERT INTO 进货数据 (进货单号, 数量, 规格型号, 进货日期) VALUES ('JH1', ?, ?, ?)"),
        {2.35, QStringLiteral("0012"), day});
    session().reset();
    const QString table = QStringLiteral("进货数据");
    testing_support::expectDeclaredTypesReadOrRefused(
        dataPath() + QStringLiteral("甲公司进销存数据.mdb"),
        {{table, QStringLiteral("数量"), 2.35, "数字", "real"},
         {table, QStringLiteral("规格型号"), QStringLiteral("0012"), "文字", "text"},
         {table, QStringLiteral("进货日期"), day, "日期", "text"}},
        prompts, programEnds,
        [] { testing_support::signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw")); },
        [] {
            resetStartup();
            session().reset();
        });
}
