/*
 * Runs report commands by name through RunReportCommand and checks what each one hands over to the
 * window it opens: the condition dialog "Form16", the month list "Form31" or the
 * "ProductCatalogue" opener. Hooks on those windows read the shared core::handOver() state while
 * the window is opening. Each test then reads it again after the command returns, to show the
 * temporary switches are off. Companies are opened as commercial or industrial, with a fixed work
 * date so month filters have a known month. The last test breaks two tables to show that a failing
 * statement gives a message and opens nothing.
 */
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "platform/ui/data_grid.h"
#include "reports/condition_query_dialog.h"
#include "reports/report_commands.h"
#include "tests/support/program_fixture.h"

using namespace reports;

namespace {

class ReportCommandsTest : public testing_support::ProgramFolderTest {
  protected:
    db::Database& db() { return *core::session().Db; }
    void open(const QString& kind) {
        openCompany(kind == core::CommercialKind ? QStringLiteral("甲") : QStringLiteral("乙"), kind);
        // The work date is set after the company opens and makes December 2024 the working month.
        // The month-list test counts rows against this month.
        core::session().WorkDate = QDate(2024, 12, 10);
    }
    // What the condition dialog sees when a command opens it.
    struct Seen {
        QString table;
        bool customSum = false, profit = false;
        QString kinds;
    };
    // The Form16 hook is registered only on the first call, and watching_ records that it is in
    // place. seen_ is reset before each run, so a command that never reaches the dialog comes back
    // with an empty table and both switches false.
    Seen runToDialog(const QString& command) {
        if (!watching_)
            modals.on(QStringLiteral("Form16"), [this](QDialog&) {
                const auto& h = core::handOver();
                // Runs while the dialog is open, before the command clears its switches. kinds is
                // the first parameter of the custom sum condition as text, or empty when the
                // condition has no parameters.
                seen_ = {h.QueryTable, h.CustomSumFlag, h.ProfitMode,
                         h.CustomSumCondition.params.isEmpty() ? QString()
                                                               : h.CustomSumCondition.params.first().toString()};
            });
        watching_ = true;
        seen_ = {};
        EXPECT_TRUE(RunReportCommand(command, nullptr));
        return seen_;
    }
    // Filled by the Form16 hook and returned by runToDialog.
    Seen seen_;
    bool watching_ = false;
};

TEST_F(ReportCommandsTest, FreeQueriesAndCustomSummariesOpenTheDialogOnTheirTable) {
    // One row per command and company kind. It holds the table the dialog queries, the two
    // switches and the first kind parameter the command must hand over.
    struct Case {
        const char* command;
        QString kind;
        QString table;
        bool customSum, profit;
        QString firstKind;
    };
    const QString C = core::CommercialKind, I = core::IndustrialKind;
    // S_ZDY_Find and NL_MY appear under both kinds with different tables. For example, NL_MY
    // queries 发出存货 for a commercial company and 销售出货 for an industrial one.
    const std::vector<Case> cases = {
        {"Tool3_FindData_GoIn", C, "进货数据", false, false, {}},
        {"Tool3_FindData_GoTo", C, "发出存货", false, false, {}},
        {"Tool3_FindData_Ys", C, "应收帐款", false, false, {}},
        {"Tool3_FindData_YH", C, "应付帐款", false, false, {}},
        {"Tool3_FindData_CachBank", C, "现金银行", false, false, {}},
        {"Tool3_FindData_WareHouse", C, "产品明细", false, false, {}},
        {"YH_ZK_find", C, "应收帐款", false, false, {}},
        {"YS_ZK_find", C, "应付帐款", false, false, {}},
        {"J_ZDY_Find", C, "进货数据", false, false, {}},
        {"S_ZDY_Find", C, "发出存货", false, false, {}},
        {"S_ZDY_Find", I, "销售出货", false, false, {}},
        {"NL_MY", C, "发出存货", false, false, {}},
        {"NL_MY", I, "销售出货", false, false, {}},
        {"User_TO", I, "发出存货", false, false, {}},
        {"CG_MY", C, "进货数据", false, false, {}},
        {"Requit_YS_ZDY", C, "应收帐款", false, false, {}},
        {"Requit_YH_ZDY", C, "应付帐款", false, false, {}},
        {"Cash_Bank_ZDY", C, "现金银行", false, false, {}},
        {"B_C_sum_Zdy", C, "进货数据", true, false, "采购入库"},
        {"Pic7_User", C, "进货数据", true, false, "采购入库"},
        {"B_C_sum_Xs_Zdy", I, "销售出货", true, false, "销售出库"},
        {"B_C_sum_NL_Zdy", I, "发出存货", true, false, "领料出库"},
        {"Behalf_User", C, "发出存货", false, true, "销售出库"},
    };
    // Each kind is opened once and only its own rows run, so commands that share a name are
    // checked against the matching company.
    for (const QString& kind : {C, I}) {
        open(kind);
        for (const Case& c : cases) {
            if (c.kind != kind) continue;
            SCOPED_TRACE(c.command);
            const Seen seen = runToDialog(QString::fromUtf8(c.command));
            EXPECT_EQ(seen.table, c.table);
            EXPECT_EQ(seen.customSum, c.customSum);
            EXPECT_EQ(seen.profit, c.profit);
            EXPECT_EQ(seen.kinds, c.firstKind);
            // Whatever happened in the dialog, the switches are off afterwards.
            EXPECT_FALSE(core::handOver().CustomSumFlag);
            EXPECT_FALSE(core::handOver().ProfitMode);
            EXPECT_TRUE(core::handOver().CustomSumCondition.isEmpty());
        }
    }
}

TEST_F(ReportCommandsTest, StockOutQueryOfAnIndustrialCompanyAsksWhichTable) {
    open(core::IndustrialKind);
    // Queues the answers to the table question in order: yes for the first run gives 销售出货, and no
    // for the second gives 发出存货.
    prompts.yes().no();
    EXPECT_EQ(runToDialog(QStringLiteral("Tool3_FindData_GoTo")).table, QStringLiteral("销售出货"));
    EXPECT_EQ(runToDialog(QStringLiteral("Tool3_FindData_GoTo")).table, QStringLiteral("发出存货"));
}

TEST_F(ReportCommandsTest, MonthListsShowTheWorkingMonthOfTheirKind) {
    open(core::CommercialKind);
    const auto purchase = [&](const char* name, const char* date, const char* kind) {
        db().exec(QStringLiteral("INSERT INTO 进货数据 (产品名称,数量,进货日期,入库类别) VALUES (?,1,?,?)"),
                  {QString::fromUtf8(name), QString::fromUtf8(date), QString::fromUtf8(kind)});
    };
    // Only the two 采购入库/采购退货 rows dated 2024-12-01 and 2024-12-31 are expected in CG_ONE_MOUTH's
    // count of 2. The 盘点盈余 row is another kind, and the 2023 and 2025 rows fall outside the
    // working month.
    purchase("本月采购", "2024-12-01", "采购入库");
    purchase("本月退货", "2024-12-31", "采购退货");
    purchase("本月盘盈", "2024-12-05", "盘点盈余");
    purchase("去年十二月", "2023-12-05", "采购入库");
    purchase("一月", "2025-01-01", "采购入库");
    const auto cash = [&](const char* nature) {
        db().exec(QStringLiteral("INSERT INTO 现金银行 (资金性质,发生日期) VALUES (?,'2024-12-02')"),
                  {QString::fromUtf8(nature)});
    };
    // Three cash rows in the working month with different natures. Cash_Bank_A shows all 3, B and
    // C one each, and E none.
    cash("现金");
    cash("银行存款");
    cash("银行汇票");

    struct Case {
        const char* command;
        QString table;
        int rows;
    };
    const std::vector<Case> cases = {{"CG_ONE_MOUTH", "进货数据", 2}, {"Cash_Bank_A", "现金银行", 3},
                                     {"Cash_Bank_B", "现金银行", 1},  {"Cash_Bank_C", "现金银行", 1},
                                     {"Cash_Bank_E", "现金银行", 0},  {"Requit_YS_BY", "应收帐款", 0},
                                     {"NL_ONE_MOUTH_XS", "发出存货", 0}};
    // -1 means Form31 never opened; it is reset for each case.
    int shown = -1;
    modals.on(QStringLiteral("Form31"), [&](QDialog& d) {
        shown = d.findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"))->rowCount();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        shown = -1;
        // Cleared so that prompts.last() belongs to this command.
        prompts.clear();
        EXPECT_TRUE(RunReportCommand(QString::fromUtf8(c.command), nullptr));
        EXPECT_EQ(core::handOver().QueryTable, c.table);
        // Cases with no rows expect the no-data message instead of a list. For example, 应收帐款 and
        // 发出存货 have no rows in this test at all.
        if (c.rows == 0)
            EXPECT_EQ(prompts.last(), QStringLiteral("没有数据！"));
        else
            EXPECT_EQ(shown, c.rows);
    }
}

TEST_F(ReportCommandsTest, OneProductListsHandTheirTableAndKindToTheCatalogue) {
    open(core::CommercialKind);
    // The fields are copied inside the opener because ProductQueryMode is off again once the
    // command returns, as the last check shows.
    core::HandOver seen;
    core::registerWindowOpener(QStringLiteral("ProductCatalogue"), [&](QWidget*) {
        const auto& h = core::handOver();
        seen.ProductQueryMode = h.ProductQueryMode;
        seen.ProductQueryTable = h.ProductQueryTable;
        seen.ProductQueryCondition = h.ProductQueryCondition;
        seen.QueryTable = h.QueryTable;
        seen.CatalogueMode = h.CatalogueMode;
    });
    EXPECT_TRUE(RunReportCommand(QStringLiteral("CP_SJ_GZ"), nullptr));
    EXPECT_TRUE(seen.ProductQueryMode);
    EXPECT_TRUE(seen.CatalogueMode);
    EXPECT_EQ(seen.ProductQueryTable, QStringLiteral("发出存货"));
    EXPECT_EQ(seen.QueryTable, QStringLiteral("发出存货"));
    // The kind 销售出库 is the condition's only parameter.
    EXPECT_EQ(seen.ProductQueryCondition.params, QVariantList({QStringLiteral("销售出库")}));
    EXPECT_FALSE(core::handOver().ProductQueryMode);
}

// A summary or a one-product list whose table has lost its kind column says so and opens nothing.
TEST_F(ReportCommandsTest, CommandWhoseStatementFailsShowsTheMessage) {
    open(core::CommercialKind);
    // The two document tables without their kind column.
    for (const char* table : {"进货数据", "发出存货"}) {
        // Moves the real table aside and creates one of the same name holding only 产品名称.
        // Statements that use the kind column then fail.
        db().exec(QStringLiteral("ALTER TABLE %1 RENAME TO 旧_%1").arg(QString::fromUtf8(table)));
        db().exec(QStringLiteral("CREATE TABLE %1 (产品名称 TEXT)").arg(QString::fromUtf8(table)));
    }
    int catalogues = 0;
    core::registerWindowOpener(QStringLiteral("ProductCatalogue"), [&](QWidget*) { ++catalogues; });
    // A custom summary, a profit query, a one-product list and the catalogue list. Each must add
    // exactly one prompt, and that prompt must start with StatementErrorText.
    for (const char* command : {"B_C_sum_Zdy", "Behalf_User", "CG_ONE", "CP_SJ_GZ"}) {
        SCOPED_TRACE(command);
        const auto before = prompts.shown().size();
        EXPECT_TRUE(RunReportCommand(QString::fromUtf8(command), nullptr));
        ASSERT_EQ(prompts.shown().size(), before + 1);
        EXPECT_TRUE(prompts.last().startsWith(StatementErrorText)) << prompts.last().toStdString();
    }
    // No modal window and no catalogue were opened, and neither switch is left on after the
    // failures.
    EXPECT_TRUE(modals.opened().isEmpty());
    EXPECT_EQ(catalogues, 0);
    EXPECT_FALSE(core::handOver().CustomSumFlag);
    EXPECT_FALSE(core::handOver().ProfitMode);
}

} // namespace
