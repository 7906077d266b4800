/*
 * Drives the ProjectAccounting window against the fixture's company database. Projects go into
 * 项目名称 and issue lines go in through the fixture's addProjectIssue. Each Command1_Click then takes
 * the next queued pick, or cancels when none is queued, and the grid and Label3 show that
 * project's lines and their total. Print and export are checked through the statement and table
 * they leave in core::handOver().
 */
#include "accounts/project_accounting.h"
#include "accounts/project_rules.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/accounts/accounts_fixture.h"

#include <QLabel>
#include <QLineEdit>

using namespace accounts;
using accounts_tests::AccountsTest;

namespace {

class ProjectTest : public AccountsTest {
  protected:
    void addProject(const QString& name) {
        // Each project row is written with a single blank in its second column.
        db().exec(QStringLiteral("INSERT INTO 项目名称 VALUES (?, ' ')"), {name});
    }
    // Passes the same total for both amounts that addProjectIssue takes.
    void issue(const QString& project, double total) { addProjectIssue(project, total, total); }
};

} // namespace

// Only the picked project's lines are listed: 1000 + 234.5 gives 1234.5, and 别的楼's 8 is left out.
// Columns 1 to 4 are hidden and the cursor starts on column 5.
TEST_F(ProjectTest, APickedProjectListsItsLinesAndTheirTotal) {
    addProject(QStringLiteral("O'Neil楼"));
    addProject(QStringLiteral("空地"));
    issue(QStringLiteral("O'Neil楼"), 1000);
    issue(QStringLiteral("O'Neil楼"), 234.5);
    issue(QStringLiteral("别的楼"), 8);
    ProjectAccounting w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("项目核算"));
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    EXPECT_EQ(w.DBGrid1->columnCount(), 24);
    // Before a choice print and export hand over the no-rows statement.
    w.Toolbar1_ButtonClick(QStringLiteral("Print"));
    // With no project chosen, the print statement is ProjectRowsStatement(std::nullopt).
    EXPECT_EQ(core::handOver().PrintSql, ProjectRowsStatement(std::nullopt));
    EXPECT_EQ(core::handOver().PrintTable, QStringLiteral("发出存货"));

    // Cancelling the first choice leaves the list and the total empty.
    w.Command1_Click();
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    EXPECT_EQ(w.Label3->text(), QString());

    // The queued pick answers the next Command1_Click.
    picks << QStringLiteral("O'Neil楼");
    w.Command1_Click();
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
    EXPECT_EQ(w.Label3->text(), QStringLiteral("1234.5"));
    for (int c = 0; c < 24; ++c)
        EXPECT_EQ(w.DBGrid1->isColumnHidden(c), c >= 1 && c <= 4) << c;
    EXPECT_EQ(w.DBGrid1->currentColumn(), 5);
    w.Toolbar1_ButtonClick(QStringLiteral("ToExcel_12"));
    EXPECT_EQ(core::handOver().ExportSql, ProjectRowsStatement(QStringLiteral("O'Neil楼")));

    // Cancelling later reads the same project again; a project without lines shows nothing.
    w.Command1_Click();
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
    EXPECT_EQ(w.Label3->text(), QStringLiteral("1234.5"));
    picks << QStringLiteral("空地");
    w.Command1_Click();
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    EXPECT_EQ(w.Label3->text(), QString());
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// A company of the commercial kind shows the picked name but no lines and no total, and asks
// nothing. The test reopens the session on such a company instead of the one already open.
TEST_F(AccountsTest, ACommercialCompanyHasNoProjectLines) {
    core::session().closeDatabases();
    openCompany(QStringLiteral("乙公司"), core::CommercialKind);
    db().exec(QStringLiteral("INSERT INTO 项目名称 VALUES ('一期', ' ')"));
    ProjectAccounting w;
    picks << QStringLiteral("一期");
    w.Command1_Click();
    EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("一期"));
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    EXPECT_EQ(w.Label3->text(), QString());
    EXPECT_TRUE(prompts.texts().isEmpty());
}
