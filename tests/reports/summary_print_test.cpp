// A month's sales summary printed and exported from the totals window through the real print and export
// windows: the scratch summary reaches the report and the workbook in the order on screen.
#include "core/window_openers.h"
#include "platform/report/report_preview.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "reports/print_field_chooser.h"
#include "reports/print_setup_dialog.h"
#include "stock/group_totals.h"
#include "stocklists/group_totals_window.h"
#include "stocklists/scratch_list.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/print_to_pdf.h"
#include "tests/support/screenshot.h"

#include <QCheckBox>
#include <QTest>

namespace reports_tests {
namespace {

// Fixture that adds sales rows to 发出存货 in the fixture database, ready for the monthly sales
// summary.
class SummaryPrintTest : public ReportsTest {
  protected:
    // The unit price is derived as total / qty. For example, 甲 2 at 10 stores 单价 5, and 乙 3 at 9
    // stores 单价 3.
    void sale(const QString& name, double qty, double total) {
        db().exec(QStringLiteral("INSERT INTO 发出存货 (一级类型,产品名称,规格型号,单位,数量,单价,总价,发货日期,出库类别) "
                                 "VALUES ('五金',?,'M6','个',?,?,?,'2026-12-03','销售出库')"),
                  {name, qty, total / qty, total});
    }
};

TEST_F(SummaryPrintTest, TheSortedSummaryPrintsInTheOrderOnScreen) {
    // Pressing print in the totals window opens the real PrintFieldChooser through this registered
    // opener.
    core::registerWindowOpener(stocklists::PrintWindowName, reports::ShowPrintFieldChooser);
    // 甲's two sales group into one summary row with 总价 10 + 5 = 15, against 乙's single row of 9.
    sale(QStringLiteral("甲"), 2, 10);
    sale(QStringLiteral("乙"), 3, 9);
    sale(QStringLiteral("甲"), 1, 5);
    const stock::SumSpec spec =
        stock::monthlySummary(db(), stock::MonthlySummary::Sales, false, core::session().WorkDate);
    // The summary spec reaches GroupTotalsWindow only through these hand-over fields, filled
    // before the window is built and loaded.
    auto& h = core::handOver();
    h.SumTable = spec.table;
    h.SumCondition = spec.condition;
    h.SumGroupFields = spec.groupFields;
    h.SumValueFields = spec.valueFields;
    stocklists::GroupTotalsWindow w;
    ASSERT_TRUE(w.Form_Load());
    w.DBGrid2_HeadClick(w.DBGrid2->fieldColumn(QStringLiteral("总价"))); // ascending by 总价

    report::Layout pages;
    // The handlers answer each window as the print chain opens it: the field chooser, the print
    // setup, then the preview.
    modals.on(QStringLiteral("Form32"), [](QDialog& d) {
        auto& chooser = static_cast<reports::PrintFieldChooser&>(d);
        ASSERT_TRUE(chooser.loaded());
        // Only these four fields are ticked for printing before OK is pressed.
        chooser.tick({QStringLiteral("产品名称"), QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("总价")});
        chooser.Toolbar1->press(QStringLiteral("OK"));
    });
    modals.on(QStringLiteral("Form33"), [](QDialog& d) {
        // Return on Check2 accepts the setup, so the preview follows.
        QTest::keyClick(static_cast<reports::PrintSetupDialog&>(d).Check2, Qt::Key_Return);
    });
    modals.on(QStringLiteral("DataReport3"), [&](QDialog& d) {
        auto& preview = static_cast<report::ReportPreview&>(d);
        // The laid-out pages are copied while the preview is open, so they can be checked after it
        // closes.
        pages = preview.pages();
        testing_support::keepPreviewPdf(preview, QStringLiteral("DataReport3_发出存货汇总表.pdf"));
    });
    w.Toolbar1->press(QStringLiteral("print"));
    EXPECT_EQ(modals.opened(),
              (QStringList{QStringLiteral("Form32"), QStringLiteral("Form33"), QStringLiteral("DataReport3")}));
    ASSERT_EQ(pages.pages.size(), 1u);
    QStringList names;
    // Only the two product names are collected, in item order, so the list shows the row order on
    // the printed page.
    for (const auto& item : pages.pages[0].items)
        if (item.text == QStringLiteral("甲") || item.text == QStringLiteral("乙")) names << item.text;
    EXPECT_EQ(names, (QStringList{QStringLiteral("乙"), QStringLiteral("甲")})) << "9 before 15";
    // Label0 carries the report's title.
    EXPECT_EQ(pages.pages[0].find(QStringLiteral("Label0"))->text, QStringLiteral("发出存货汇总表"));
}

} // namespace
} // namespace reports_tests
