/*
 * Checks the grouped totals that buildGroupTotals writes from one table of the books into a
 * scratch summary table, and the profit table built from a sales summary. The SumSpec comes from a
 * monthly summary or from the user's choice of columns. The chooser and totals windows read the
 * hand-over fields SumTable, SumCondition, SumGroupFields and SumValueFields, so each window test
 * sets these before the window loads. Modals are caught by name, and the window tests also check
 * that their scratch tables are gone once the window closes.
 */
#include "core/hand_over.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "stock/group_totals.h"
#include "stocklists/group_field_chooser.h"
#include "stocklists/group_totals_window.h"
#include "stocklists/monthly_summaries.h"
#include "stocklists/sales_profit_report.h"
#include "stocklists/scratch_list.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/shown_whole.h"
#include "tests/support/toolbar_as_shown.h"

#include <QApplication>
#include <QListWidget>
#include <QScopeGuard>
#include <QTest>
#include <gmock/gmock.h>

using namespace stock;
using namespace stocklists;

namespace {

class GroupTotalsTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The window tests below open Form5 and Form44 through the program's window machinery,
        // which this registration sets up before each test.
        registerGroupTotals();
    }
    db::Database& db() { return *core::session().Db; }
    // Every test works in a fresh company named 甲, commercial unless a kind is given.
    void open(const QString& kind = core::CommercialKind) { openCompany(QStringLiteral("甲"), kind); }
    // A sales line of 发出存货 (commercial layout) or 销售出货.
    void sale(const QString& table, const QString& name, double qty, double total, const QString& kind,
              const QString& date = QStringLiteral("2026-12-03")) {
        // The date column's name differs by table, so the fourteenth column is used as the date.
        // The unit price is total over quantity, and 0 when the quantity is 0 so nothing is
        // divided by zero; for example, 3 for 10 stores 3.333….
        db().exec(
            QStringLiteral("INSERT INTO %1 (一级类型,产品名称,规格型号,单位,数量,单价,总价,%2,出库类别) "
                           "VALUES ('五金',?,'M6','个',?,?,?,?,?)")
                .arg(table, db().columns(table).at(13).name),
            {name, qty, qty == 0 ? 0.0 : total / qty, total, date, kind});
    }
    // A catalogue row whose 单价 is the only figure set; the profit table takes that price as the
    // cost of each unit sold.
    void product(const QString& name, double price) {
        db().exec(QStringLiteral("INSERT INTO 产品明细 (一级类型,产品名称,规格型号,单位,数量,单价,总价) "
                                 "VALUES ('五金',?,'M6','个',0,?,0)"),
                  {name, price});
    }
    // Reads the scratch copy through scratchTable, not a table of the same name among the books.
    std::vector<db::Row> summary(const QString& name) {
        return db().rows(QStringLiteral("SELECT * FROM ") + scratchTable(name));
    }
};

TEST_F(GroupTotalsTest, MonthlySalesSummaryGroupsByProductWithTheWeightedAveragePrice) {
    open();
    core::session().DecimalPattern = QStringLiteral("0.00");
    sale("发出存货", "螺丝", 3, 10, "销售出库");
    // 12.346 × 4 − 10 + 10 is 49.384, a total that makes the group's average fall between two
    // cents.
    sale("发出存货", "螺丝", 4, 12.346 * 4 - 10 + 10, "销售出库"); // the group's average is rounded
    sale("发出存货", "螺丝", -1, -3, "销售退回");
    sale("发出存货", "螺母", 5, 5, "盘点损失");               // another kind
    sale("发出存货", "螺母", 5, 5, "销售出库", "2026-11-30"); // another month
    sale("发出存货", "垫片", 2, 6, "销售出库");
    sale("发出存货", "垫片", -2, -5, "销售退回"); // sold and fully returned: 数量 0, 总价 1

    // false picks the commercial layout, where sales are read from 发出存货. The month is the one
    // holding the session's work date, which the default sale date lies in.
    const SumSpec spec = monthlySummary(db(), MonthlySummary::Sales, false, core::session().WorkDate);
    EXPECT_EQ(spec.table, "发出存货");
    const BuildResult r = buildGroupTotals(db(), spec, core::session().DecimalPattern);
    EXPECT_EQ(r.summaryTable, "发出存货汇总表");
    // Here 单价 is the weighted average of the group, not a plain sum of the lines' prices as in a
    // user's table.
    EXPECT_FALSE(r.userPriceSummed);
    // The group fields 产品名称, 规格型号 and 单位 come first, then the value fields. The category levels
    // are not among them.
    EXPECT_EQ(db().columnNames(QStringLiteral("发出存货汇总表")),
              (QStringList{"产品名称", "规格型号", "单位", "数量", "单价", "总价"}));
    std::map<QString, db::Row> byName;
    for (const auto& row : summary(r.summaryTable))
        byName[row[0].toString()] = row;
    // 螺母 has no group: its lines are of the wrong kind or fall in November.
    ASSERT_EQ(byName.size(), 2u);
    EXPECT_DOUBLE_EQ(byName["螺丝"][3].toDouble(), 6);
    const double total = 10 + 12.346 * 4 - 3;
    EXPECT_NEAR(byName["螺丝"][5].toDouble(), total, 1e-9) << "sums are stored as computed";
    // 螺丝 totals 10 + 49.384 − 3 = 56.384 over 3 + 4 − 1 = 6 units; 56.384 / 6 = 9.3973…, which the
    // pattern 0.00 rounds to 9.40.
    EXPECT_DOUBLE_EQ(byName["螺丝"][4].toDouble(), std::round(total / 6 * 100) / 100);
    EXPECT_DOUBLE_EQ(byName["垫片"][3].toDouble(), 0);
    EXPECT_DOUBLE_EQ(byName["垫片"][4].toDouble(), 0) << "no average where the quantity adds up to 0";
    EXPECT_DOUBLE_EQ(byName["垫片"][5].toDouble(), 1);
    // tables() lists the books only, so the summary must not be among them.
    EXPECT_FALSE(db().tables().contains("发出存货汇总表")) << "a scratch table, not one of the books";
}

TEST_F(GroupTotalsTest, ThePriceRuleRoundsHalfAwayToThePattern) {
    open();
    core::session().DecimalPattern = QStringLiteral("0.00");
    sale("发出存货", "螺丝", 1, 12.346, "销售出库");
    const SumSpec spec = monthlySummary(db(), MonthlySummary::Sales, false, core::session().WorkDate);
    // 12.346 rounds to 12.35 under 0.00 and to 12 under 0. The build replaces the earlier summary
    // each time.
    buildGroupTotals(db(), spec, QStringLiteral("0.00"));
    EXPECT_DOUBLE_EQ(summary("发出存货汇总表").at(0)[4].toDouble(), 12.35);
    buildGroupTotals(db(), spec, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(summary("发出存货汇总表").at(0)[4].toDouble(), 12);
    // A pattern holding a quote and a comment mark must fail with DbError rather than change the
    // statement.
    EXPECT_THROW(buildGroupTotals(db(), spec, QStringLiteral("0.00') --")), db::DbError)
        << "a pattern is checked, never pasted into a statement";
}

TEST_F(GroupTotalsTest, MonthFiltersByKindTableAndCompany) {
    // Each case maps a summary and a company kind to the table it reads, the date column its month
    // is taken on, and its two 出库类别 values.
    struct Case {
        MonthlySummary which;
        QString kind;
        QString table;
        QString dateColumn;
        QStringList kinds;
    } cases[] = {
        {MonthlySummary::Purchases, core::CommercialKind, "进货数据", "进货日期", {"采购入库", "采购退货"}},
        {MonthlySummary::Requisitions, core::IndustrialKind, "发出存货", "领料日期", {"领料出库", "退料"}},
        {MonthlySummary::Sales, core::IndustrialKind, "销售出货", "发货日期", {"销售出库", "销售退回"}},
        {MonthlySummary::Sales, core::CommercialKind, "发出存货", "发货日期", {"销售出库", "销售退回"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table.toStdString() + " " + c.kind.toStdString());
        // The company changes with the kind, so each case reads a book of its own layout.
        openCompany(c.kind == core::CommercialKind ? QStringLiteral("商") : QStringLiteral("工"), c.kind);
        const SumSpec s = monthlySummary(db(), c.which, c.kind == core::IndustrialKind, QDate(2026, 1, 20));
        EXPECT_EQ(s.table, c.table);
        EXPECT_TRUE(s.condition.sql.contains(c.dateColumn));
        // For 20 January the month is the half-open range from 2026-01-01 up to 2026-02-01. The
        // two kinds follow as the last parameters.
        EXPECT_EQ(s.condition.params, (QVariantList{"2026-01-01", "2026-02-01", c.kinds[0], c.kinds[1]}));
    }
}

TEST_F(GroupTotalsTest, AUserConditionCannotEscapeTheKindFilter) {
    open();
    sale("发出存货", "螺丝", 3, 30, "销售出库");
    sale("发出存货", "螺母", 5, 5, "盘点损失");
    QString table;
    const db::BoundSql kind = kindCondition(db(), MonthlySummary::Sales, false, &table);
    // The user's condition is true for every row, so only the kind filter keeps the 盘点损失 line out.
    // That holds only if joinConditions keeps the OR from swallowing it.
    SumSpec spec{table, joinConditions({QStringLiteral("产品名称=? OR 1=1"), {"螺丝"}}, kind), {}, {}};
    // The preset fills in the group and value fields, and the product name comes first, as the
    // check below reads it.
    applyProductSumPreset(spec);
    buildGroupTotals(db(), spec, QStringLiteral("0.00"));
    const auto rows = summary("发出存货汇总表");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), "螺丝");
}

TEST_F(GroupTotalsTest, AUserTablesOwnSummaryNamedTableSurvives) {
    open();
    // 用户自建_X汇总表 is a real table among the books, named the same as the scratch summary that 用户自建_X
    // gets.
    db().exec(QStringLiteral("CREATE TABLE `用户自建_X` (名称 TEXT(255) COLLATE NOCASE, 单价 DOUBLE)"));
    db().exec(QStringLiteral("CREATE TABLE `用户自建_X汇总表` (备忘 TEXT(255) COLLATE NOCASE)"));
    db().exec(QStringLiteral("INSERT INTO `用户自建_X汇总表` VALUES ('我的数据')"));
    db().exec(QStringLiteral("INSERT INTO `用户自建_X` VALUES ('a', 2), ('a', 3), ('b', 1)"));
    SumSpec spec{QStringLiteral("用户自建_X"), {}, {"名称"}, {"单价"}};
    const BuildResult r = buildGroupTotals(db(), spec, QStringLiteral("0.00"));
    EXPECT_TRUE(r.userPriceSummed);
    // The group a sums its prices to 2 + 3 = 5. The row of a is taken to come first.
    EXPECT_EQ(summary(r.summaryTable).at(0)[1].toDouble(), 5) << "a user table's 单价 is the plain sum";
    // Dropping the scratch summary must leave the user's table of the same name in main untouched,
    // as the next check reads.
    dropScratchTable(db(), r.summaryTable);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 备忘 FROM main.`用户自建_X汇总表`")).toString(),
              "我的数据");
}

TEST_F(GroupTotalsTest, ProfitIsTheSaleValueLessTheCostOfTheQuantitySold) {
    open();
    core::session().DecimalPattern = QStringLiteral("0");
    product("螺丝", 1);
    product("螺母", 2.5);
    sale("发出存货", "螺丝", 1000, 1400, "销售出库");
    sale("发出存货", "螺母", 4, 8, "销售出库");
    // 螺母 totals 4 − 6 = −2 units worth 8 − 15 = −7.
    sale("发出存货", "螺母", -6, -15, "销售退回"); // more returned than sold
    // A sale whose product has no catalogue row has no cost, so it gets no row in the profit
    // table.
    sale("发出存货", "已删除", 1, 9, "销售出库");  // no longer in the catalogue
    const SumSpec spec = monthlySummary(db(), MonthlySummary::Sales, false, core::session().WorkDate);
    buildGroupTotals(db(), spec, QStringLiteral("0"));
    // The summary comes from 发出存货 with the product's key columns, so it is accepted as a profit
    // source.
    ASSERT_EQ(checkProfitSource(db(), QStringLiteral("发出存货汇总表")), ProfitRefusal::None);
    buildProfitTable(db(), QStringLiteral("发出存货汇总表"), QStringLiteral("0"));
    EXPECT_EQ(db().columnNames(ProfitTable),
              (QStringList{"产品名称", "规格型号", "单位", "销售量", "平均售价", "平均进货价", "销售毛利"}));
    std::map<QString, db::Row> byName;
    for (const auto& row : summary(ProfitTable))
        byName[row[0].toString()] = row;
    ASSERT_EQ(byName.size(), 2u);
    EXPECT_DOUBLE_EQ(byName["螺丝"][3].toDouble(), 1000);
    // 1400 / 1000 = 1.4 is shown as 1 under the pattern 0.
    EXPECT_DOUBLE_EQ(byName["螺丝"][4].toDouble(), 1) << "1.4 rounded by the pattern";
    EXPECT_DOUBLE_EQ(byName["螺丝"][5].toDouble(), 1);
    // The profit comes from the sale value, not from the rounded price: 1400 − 1000 × 1 = 400.
    EXPECT_DOUBLE_EQ(byName["螺丝"][6].toDouble(), 400) << "1,000 at 1.4 against a cost of 1";
    EXPECT_DOUBLE_EQ(byName["螺母"][3].toDouble(), -2);
    // −7 − (−2 × 2.5) = −7 + 5 = −2.
    EXPECT_DOUBLE_EQ(byName["螺母"][6].toDouble(), -2) << "-7 of sales value against -2 × 2.5";

    // No 进货数据汇总表 was built, and a purchases summary is never a sales source.
    EXPECT_EQ(checkProfitSource(db(), QStringLiteral("进货数据汇总表")), ProfitRefusal::NotSalesSummary);
    // A summary grouped by 出库类别 alone lacks the product's key columns.
    SumSpec byKindOnly{QStringLiteral("发出存货"), {}, {"出库类别"}, {"数量", "单价"}};
    buildGroupTotals(db(), byKindOnly, QStringLiteral("0"));
    EXPECT_EQ(checkProfitSource(db(), QStringLiteral("发出存货汇总表")), ProfitRefusal::MissingColumns);
}

TEST_F(GroupTotalsTest, ChooserRefusesTablesItCannotGroupAndListsTextColumns) {
    open();
    auto& h = core::handOver();
    // A table with no column the chooser can group by makes Form_Load fail and shows a prompt.
    h.SumTable = QStringLiteral("项目名称"); // text and memo only
    {
        GroupFieldChooser w;
        EXPECT_FALSE(w.Form_Load());
        EXPECT_EQ(prompts.last(), NotGroupableText);
    }
    h.SumTable = QStringLiteral("产品明细");
    GroupFieldChooser w;
    ASSERT_TRUE(w.Form_Load());
    // The list shows the eight text columns of 产品明细 to group by. All Double columns become value
    // fields without being chosen.
    EXPECT_EQ(w.List1->count(), 8);
    EXPECT_EQ(h.SumValueFields, (QStringList{"数量", "单价", "总价", "最低库存量"}))
        << "every Double column is summed";
    // OK with nothing checked shows a prompt and opens no totals window.
    w.Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(prompts.last(), NoGroupChosenText);
    EXPECT_TRUE(modals.opened().isEmpty());

    product("螺丝", 2);
    // Entry 5 follows the five category levels, so it is 产品名称, as the grid's first caption
    // confirms.
    w.List1->item(5)->setCheckState(Qt::Checked);
    // No condition, so the whole of 产品明细 is grouped.
    h.SumCondition = {};
    int rows = -1;
    // The handler runs in place of the user while Form5 is open.
    modals.on(QStringLiteral("Form5"), [&](QDialog& d) {
        auto& totals = static_cast<GroupTotalsWindow&>(d);
        rows = totals.DBGrid2->rowCount();
        EXPECT_EQ(totals.DBGrid2->columnCaption(0), "产品名称");
        // One group column and the four value fields make five.
        EXPECT_EQ(totals.DBGrid2->columnCount(), 5);
        EXPECT_FALSE(totals.Toolbar1->button(QStringLiteral("Behalf"))->isVisible());
    });
    w.Toolbar1->press(QStringLiteral("OK"));
    // One product inserted gives one group.
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(hasScratchTable(db(), QStringLiteral("产品明细汇总表"))) << "dropped when the window closed";
}

// The columns to group by show whole on the window, the first row too, under the program's font and a larger
// desktop font.
TEST_F(GroupTotalsTest, TheChoosersCheckBoxesShowWhole) {
    open();
    // 0 keeps the program's font and 18 sets a larger desktop font, both on 产品明细.
    for (const auto& [table, pixels] : {std::pair{"产品明细", 0}, {"产品明细", 18}}) {
        SCOPED_TRACE(std::string(table) + " " + std::to_string(pixels));
        core::handOver().SumTable = QString::fromUtf8(table);
        const testing_support::DesktopFont desktop(pixels);
        GroupFieldChooser w;
        ASSERT_TRUE(w.Form_Load());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_GT(w.List1->count(), 0);
        // rowsCut lists the check-box rows that do not show whole. The list must be empty, the
        // first row included.
        EXPECT_EQ(testing_support::rowsCut(w.List1), QStringList());
        testing_support::screenshot(&w,
                                    QStringLiteral("Form4_%1_%2").arg(QString::fromUtf8(table)).arg(pixels));
    }
}

// The entries between the groups are gaps, not buttons; 毛利 is hidden outside the profit hand-over.
TEST_F(GroupTotalsTest, TheToolbarShowsItsButtonsInGroups) {
    open();
    // One sale line, so the window has a row to show.
    sale("发出存货", "螺丝", 0.7, 2.35, "销售出库");
    auto& h = core::handOver();
    h.SumTable = QStringLiteral("发出存货");
    h.SumCondition = {};
    h.SumGroupFields = {QStringLiteral("产品名称")};
    h.SumValueFields = {QStringLiteral("数量"), QStringLiteral("总价")};
    QStringList shown;
    modals.on(QStringLiteral("Form5"), [&](QDialog& d) {
        shown = testing_support::toolbarAsShown(static_cast<GroupTotalsWindow&>(d).Toolbar1);
    });
    // Opened with no parent, as the program opens it from a menu.
    ASSERT_TRUE(core::openRegisteredWindow(core::windows::GroupTotalsWindow, nullptr));
    // With ProfitMode off, 毛利 is missing between 计算 and 退出.
    EXPECT_EQ(shown, (QStringList{"|", "升序", "降序", "|", "打印", "导出", "|", "计算", "退出"}));
}

TEST_F(GroupTotalsTest, HeaderClicksFlipEachColumnAndPrintAndExportKeepTheOrderOnScreen) {
    open();
    for (const char* n : {"乙", "甲", "丙"})
        sale("发出存货", QString::fromUtf8(n), 1, 1, "销售出库");
    db::BoundSql printed, exported;
    QString title;
    core::registerWindowOpener(PrintWindowName, [&](QWidget*) {
        printed = core::handOver().PrintSql;
        title = core::handOver().PrintTable;
    });
    core::registerWindowOpener(ExportWindowName, [&](QWidget*) { exported = core::handOver().ExportSql; });
    auto& h = core::handOver();
    const SumSpec spec = monthlySummary(db(), MonthlySummary::Sales, false, core::session().WorkDate);
    h.SumTable = spec.table;
    h.SumCondition = spec.condition;
    h.SumGroupFields = spec.groupFields;
    h.SumValueFields = spec.valueFields;
    GroupTotalsWindow w;
    ASSERT_TRUE(w.Form_Load());
    testing_support::screenshot(&w, QStringLiteral("Form5"));
    w.Toolbar1->press(QStringLiteral("Menu_TO32"));
    // Before any sort, the export reads the whole scratch summary.
    EXPECT_EQ(exported.sql, QStringLiteral("SELECT * FROM temp.`发出存货汇总表`"));

    auto firstNames = [&] {
        QStringList out;
        for (int r = 0; r < w.DBGrid2->rowCount(); ++r)
            out << w.DBGrid2->text(r, 0);
        return out;
    };
    // The first click on a column sorts it ascending. In code-point order 丙 < 乙 < 甲.
    w.DBGrid2_HeadClick(0);
    EXPECT_EQ(firstNames(), (QStringList{"丙", "乙", "甲"}));
    w.DBGrid2->setCurrentRow(0, 0);
    // Menu_Eof sorts the current column the other way, without touching the header's per-column
    // flags.
    w.Toolbar1->press(QStringLiteral("Menu_Eof"));
    EXPECT_EQ(firstNames(), (QStringList{"甲", "乙", "丙"}));
    // The flag still says ascending was last, so this click sorts descending, the same order the
    // toolbar left.
    w.DBGrid2_HeadClick(0);
    EXPECT_EQ(firstNames(), (QStringList{"甲", "乙", "丙"})) << "the toolbar leaves the flags alone";
    w.DBGrid2_HeadClick(0);
    EXPECT_EQ(firstNames(), (QStringList{"丙", "乙", "甲"}));

    w.Toolbar1->press(QStringLiteral("print"));
    EXPECT_EQ(title, "发出存货汇总表");
    // Printing hands over the window's own record source, sort included, so the printout matches
    // the screen.
    EXPECT_EQ(printed, w.recordSource());
    EXPECT_TRUE(printed.sql.endsWith("ORDER BY `产品名称` ASC"));
    w.Toolbar1->press(QStringLiteral("Menu_TO32"));
    EXPECT_EQ(exported, printed) << "a sorted statement is exported unchanged";
    const auto rows = db().rows(exported.sql, exported.params);
    // Running the handed-over statement gives the order on screen, 丙 first.
    EXPECT_EQ(rows.front()[0].toString(), "丙");

    w.Toolbar1->press(QStringLiteral("quit"));
    // quit drops the scratch summary.
    EXPECT_FALSE(hasScratchTable(db(), QStringLiteral("发出存货汇总表")));
}

TEST_F(GroupTotalsTest, ThisMonthsProfitOpensTheReportAndNeverShowsTheTotals) {
    open();
    core::session().DecimalPattern = QStringLiteral("0.00");
    product("螺丝", 1);
    sale("发出存货", "螺丝", 10, 15, "销售出库");
    double profit = -1;
    modals.on(QStringLiteral("Form44"), [&](QDialog& d) {
        auto& report = static_cast<SalesProfitReport&>(d);
        testing_support::screenshot(&report, QStringLiteral("Form44"));
        // The profit report's toolbar has the same groups and buttons as Form5.
        EXPECT_EQ(testing_support::toolbarAsShown(report.Toolbar1),
                  (QStringList{"|", "升序", "降序", "|", "打印", "导出", "|", "计算", "退出"}));
        ASSERT_EQ(report.DBGrid2->rowCount(), 1);
        profit = report.DBGrid2->text(0, 6).toDouble();
        report.Toolbar1->press(QStringLiteral("quit"));
    });
    // With the profit flag set, only the profit report opens, never Form5.
    RunMonthlySummary(nullptr, MonthlySummary::Sales, true);
    EXPECT_EQ(modals.opened(), QStringList{"Form44"});
    // 10 units sold for 15 against a cost of 1 each: 15 − 10 = 5.
    EXPECT_DOUBLE_EQ(profit, 5);
    // ProfitMode is cleared again after the run, so a later Form5 hides 毛利.
    EXPECT_FALSE(core::handOver().ProfitMode);
    EXPECT_FALSE(hasScratchTable(db(), QStringLiteral("发出存货汇总表")));
    EXPECT_FALSE(hasScratchTable(db(), ProfitTable));
}

TEST_F(GroupTotalsTest, AFailedBuildShowsTheErrorAndNoStaleSummary) {
    open();
    auto& h = core::handOver();
    h.SumTable = QStringLiteral("发出存货");
    h.SumCondition = {};
    // A group field the table does not have makes the build fail.
    h.SumGroupFields = {QStringLiteral("没有的字段")};
    h.SumValueFields = {QStringLiteral("数量")};
    GroupTotalsWindow w;
    EXPECT_FALSE(w.Form_Load());
    // The error is shown to the user as an unknown error with its number.
    EXPECT_TRUE(prompts.last().startsWith("出现未知错误！错误编号：")) << prompts.last().toStdString();
    EXPECT_FALSE(hasScratchTable(db(), QStringLiteral("发出存货汇总表")));
}

// A month whose lines lie together in the file is read as that span of rows, in file order; one with a few
// lines far from the others through the date index. Either way the totals are the month's.
TEST_F(GroupTotalsTest, AMonthIsReadAsItsSpanOfRowsWhenItsLinesLieTogether) {
    open();
    // The work date falls in December, so the month read is December 2026.
    core::session().WorkDate = QDate(2026, 12, 14);
    // Collects the detail column of each EXPLAIN QUERY PLAN row for the month's condition, joined
    // with semicolons.
    auto plan = [&](const SumSpec& s) {
        QStringList steps;
        for (const auto& r :
             db().rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM 发出存货 WHERE ") + s.condition.sql,
                       s.condition.params))
            steps << r.back().toString();
        return steps.join(u';').toStdString();
    };
    auto totals = [&](const SumSpec& s) {
        buildGroupTotals(db(), s, QStringLiteral("0.00"));
        std::map<QString, double> t;
        for (const auto& row : summary(QStringLiteral("发出存货汇总表")))
            t[row[0].toString()] = row[3].toDouble();
        return t;
    };
    // Forty November lines first, then the four December lines at the end of the file, so December
    // lies together.
    for (int i = 0; i < 40; ++i)
        sale("发出存货", "螺母", 1, 2, "销售出库", "2026-11-20");
    for (int i = 0; i < 3; ++i)
        sale("发出存货", "螺丝", 0.1, 0.5, "销售出库");
    // The return is stored with a positive 0.7, so 螺丝 totals 3 × 0.1 + 0.7 = 1.0.
    sale("发出存货", "螺丝", 0.7, 3, "销售退回");
    SumSpec month = monthlySummary(db(), MonthlySummary::Sales, false, core::session().WorkDate);
    // A month whose lines lie together is read as a rowid range.
    EXPECT_THAT(plan(month), testing::HasSubstr("INTEGER PRIMARY KEY"));
    auto t = totals(month);
    EXPECT_EQ(t.size(), 1u);
    EXPECT_NEAR(t["螺丝"], 1.0, 1e-9);

    // Forty more November lines after December's, then a December line at the end, so December no
    // longer lies together.
    for (int i = 0; i < 40; ++i)
        sale("发出存货", "螺母", 1, 2, "销售出库", "2026-11-21");
    sale("发出存货", "垫片", 2.35, 4.7, "销售出库", "2026-12-01");
    month = monthlySummary(db(), MonthlySummary::Sales, false, core::session().WorkDate);
    // Now the plan goes through the date index instead of a rowid range.
    EXPECT_THAT(plan(month), testing::Not(testing::HasSubstr("INTEGER PRIMARY KEY")));
    t = totals(month);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_NEAR(t["螺丝"], 1.0, 1e-9);
    // The new line adds its own group; 螺丝 keeps its 1.0.
    EXPECT_NEAR(t["垫片"], 2.35, 1e-9);
}

} // namespace
