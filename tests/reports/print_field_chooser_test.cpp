// The print field chooser, the print setup dialog and the table report, on real windows offscreen.
#include "core/schema_names.h"
#include "platform/db/list_query.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_painter.h"
#include "platform/report/report_preview.h"
#include "platform/ui/keyed_toolbar.h"
#include "reports/excel_export_runner.h"
#include "reports/print_field_chooser.h"
#include "reports/print_setup_dialog.h"
#include "reports/table_print.h"
#include "reports/table_report.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/print_to_pdf.h"
#include "tests/support/printed_whole.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/screenshot.h"
#include "tests/support/shown_whole.h"
#include "tests/support/small_disk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

namespace reports_tests {
namespace {

using reports::PrintFieldChooser;
using reports::PrintSetupDialog;

class ChooserTest : public ReportsTest {
  protected:
    void SetUp() override {
        ReportsTest::SetUp();
        addPartner(QStringLiteral("乙'方商贸"), QStringLiteral("010-12345678"), QDate(2026, 3, 1),
                   QStringLiteral("供货单位"));
        addPartner(QStringLiteral("甲方"), QStringLiteral("13912345678"), QDate(2026, 1, 2),
                   QStringLiteral("供货单位"));
        addPartner(QStringLiteral("丙方"), QStringLiteral(" "), QDate(2026, 2, 3),
                   QStringLiteral("销货单位"));
        auto& h = core::handOver();
        h.PrintTable = QStringLiteral("客户资料");
        // The list shows the suppliers sorted by name, descending.
        h.PrintSql = db::ListQuery{QStringLiteral("客户资料"), QStringLiteral("性质"),
                                   QStringLiteral("供货单位"), QStringLiteral("单位名称"), false}
                         .statement(db());
        // What the preview painted.
        modals.on(QStringLiteral("DataReport3"), [this](QDialog& d) {
            auto& preview = static_cast<report::ReportPreview&>(d);
            pages = preview.pages();
            design = preview.design();
            rsOpenDuringPreview = reports::ReportRs().isOpen();
            if (keepPdf) testing_support::keepPreviewPdf(preview, QStringLiteral("DataReport3.pdf"));
        });
    }
    // The preview's recorder serves the tests that get as far as the preview.
    void TearDown() override {
        modals.off(QStringLiteral("DataReport3"));
        ReportsTest::TearDown();
    }
    // So many more suppliers, their names and telephone numbers printed from the print options, the
    // setup dialog filled in by `setUp` when given: the pages the preview shows are in `pages`.
    void printSuppliers(int count, const std::function<void(PrintSetupDialog&)>& setUp = {}) {
        db().exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO 客户资料 SELECT ' ', '供货商' || i, ' ', ' ', '0571-8800' || i, ' ', "
                           "' ', ' ', ' ', ' ', ' ', ' ', ' ', '2026-01-01', ' ', '供货单位', ' ' FROM n"),
            {count});
        core::handOver().PrintSql = {QStringLiteral("客户资料"), {}};
        PrintFieldChooser w;
        w.tick({QStringLiteral("单位名称"), QStringLiteral("电话号码")});
        modals.on(QStringLiteral("Form33"), [&setUp](QDialog& d) {
            auto& setup = static_cast<PrintSetupDialog&>(d);
            if (setUp) setUp(setup);
            setup.Toolbar1->press(QStringLiteral("OK"));
        });
        w.Toolbar1->press(QStringLiteral("OK"));
        modals.off(QStringLiteral("Form33")); // the next print is set up afresh
    }
    QStringList itemTexts(const PrintFieldChooser& w) {
        QStringList out;
        for (int i = 0; i < w.List1->count(); ++i)
            out << w.List1->item(i)->text();
        return out;
    }
    int ticked(const PrintFieldChooser& w) {
        int n = 0;
        for (int i = 0; i < w.List1->count(); ++i)
            n += w.List1->item(i)->checkState() == Qt::Checked;
        return n;
    }
    QStringList rowTexts(const report::Page& p, const QString& box) {
        QStringList out;
        for (const auto& i : p.items)
            if (i.name == box) out << i.text;
        return out;
    }

    report::Layout pages;
    report::ReportDesign design;
    bool rsOpenDuringPreview = false;
    bool keepPdf = false; // the one report kept for looking at
};

// Every field's check box shows whole on the window, under the program's font and a larger desktop font:
// the first row is not cut at the top of the list; in the program's font the three columns hold every field.
TEST_F(ChooserTest, EveryCheckBoxShowsWhole) {
    for (const int pixels : {0, 18}) {
        SCOPED_TRACE(pixels);
        const testing_support::DesktopFont desktop(pixels);
        PrintFieldChooser w;
        ASSERT_TRUE(w.loaded());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_EQ(w.List1->count(), 17);
        EXPECT_EQ(testing_support::rowsCut(w.List1), QStringList());
        const QRect view = w.List1->viewport()->rect();
        for (int i = 0; i < w.List1->count() && pixels == 0; ++i)
            EXPECT_TRUE(view.intersects(w.List1->visualItemRect(w.List1->item(i))))
                << w.List1->item(i)->text().toStdString();
        testing_support::screenshot(&w, QStringLiteral("Form32_shown_%1").arg(pixels));
    }
}

TEST_F(ChooserTest, NotShownWithoutATableOrAStatement) {
    core::handOver().PrintSql = {};
    reports::ShowPrintFieldChooser(nullptr);
    core::handOver().PrintSql = {QStringLiteral("客户资料"), {}};
    core::handOver().PrintTable = QStringLiteral("  ");
    reports::ShowPrintFieldChooser(nullptr);
    EXPECT_TRUE(modals.opened().isEmpty());
}

TEST_F(ChooserTest, PreviewPaintsTheListsRowsInItsOrderWithTitleHeadingsFooterAndPageCount) {
    keepPdf = true;
    PrintFieldChooser w;
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(itemTexts(w).size(), 17);
    EXPECT_EQ(ticked(w), 0);
    testing_support::screenshot(&w, QStringLiteral("Form32"));
    w.tick({QStringLiteral("单位名称"), QStringLiteral("电话号码"), QStringLiteral("登记日期")});
    modals.on(QStringLiteral("Form33"), [](QDialog& d) {
        auto& setup = static_cast<PrintSetupDialog&>(d);
        EXPECT_EQ(setup.Text1[0]->text(), QStringLiteral("客户资料"));
        EXPECT_TRUE(reports::ReportRs().isOpen());
        testing_support::screenshot(&setup, QStringLiteral("Form33"));
        setup.Text1[1]->setText(QStringLiteral("制表：张三"));
        QTest::keyClick(setup.Check2, Qt::Key_Return); // Enter prints with what the dialog holds
    });
    w.Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(modals.opened(), (QStringList{QStringLiteral("Form33"), QStringLiteral("DataReport3")}));
    EXPECT_TRUE(rsOpenDuringPreview);
    EXPECT_FALSE(reports::ReportRs().isOpen()) << "closed when the preview closes";

    ASSERT_EQ(pages.pages.size(), 1u);
    const report::Page& p = pages.pages[0];
    EXPECT_EQ(p.find(QStringLiteral("Label0"))->text, QStringLiteral("客户资料"));
    EXPECT_EQ(p.find(QStringLiteral("Label0"))->alignment, report::AlignCentre);
    // Widths: 单位名称 max(6, 10) = 10; 电话号码 max(12, 10) + 2 = 14; 登记日期 max(10, 10) + 2 = 12.
    EXPECT_EQ(p.find(QStringLiteral("Label1"))->rect.width(), 1040);
    EXPECT_EQ(p.find(QStringLiteral("Text2"))->rect.width(), 1456);
    EXPECT_EQ(p.find(QStringLiteral("Text3"))->rect.width(), 1248);
    EXPECT_EQ(p.find(QStringLiteral("Text3"))->alignment, report::AlignLeft);
    EXPECT_EQ(p.count(QStringLiteral("Text4")), 0);
    EXPECT_EQ(p.count(QStringLiteral("Line2")), 1);
    EXPECT_EQ(p.count(QStringLiteral("Line3")), 0) << "no separator after the last column";
    EXPECT_EQ(rowTexts(p, QStringLiteral("Text1")),
              (QStringList{QStringLiteral("甲方"), QStringLiteral("乙'方商贸")}));
    EXPECT_EQ(rowTexts(p, QStringLiteral("Text3")),
              (QStringList{QStringLiteral("2026-01-02"), QStringLiteral("2026-03-01")}));
    const QString pageLine =
        p.find(QStringLiteral("Label41"))->text + p.find(QStringLiteral("Label42"))->text +
        p.find(QStringLiteral("Label43"))->text + p.find(QStringLiteral("Label44"))->text +
        p.find(QStringLiteral("Label45"))->text;
    EXPECT_EQ(pageLine, QStringLiteral("第：1页 共：1页"));
    EXPECT_EQ(p.find(QStringLiteral("Label15"))->text, QStringLiteral("制表：张三"));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();

    // The chooser stays open with its ticks; the next preview starts again from the stored design.
    EXPECT_EQ(ticked(w), 3);
    w.Command2_Click();
    w.tick({QStringLiteral("单位简名")}); // already ticked by the reversal
    w.Command1_Click();
    EXPECT_EQ(ticked(w), 17);
}

TEST_F(ChooserTest, ALongReportHasItsFooterOnceAfterTheLastRow) {
    for (int i = 0; i < 95; ++i)
        addPartner(QStringLiteral("供货商%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral(" "),
                   QDate(2026, 1, 1), QStringLiteral("供货单位"));
    core::handOver().PrintSql = {QStringLiteral("客户资料"), {}};
    PrintFieldChooser w;
    w.tick({QStringLiteral("单位名称")});
    modals.on(QStringLiteral("Form33"), [](QDialog& d) {
        auto& setup = static_cast<PrintSetupDialog&>(d);
        setup.Text1[1]->setText(QStringLiteral("合计完"));
        setup.Toolbar1->press(QStringLiteral("OK"));
    });
    w.Toolbar1->press(QStringLiteral("OK"));
    const int n = static_cast<int>(pages.pages.size());
    ASSERT_GE(n, 3);
    int rows = 0, footers = 0;
    for (int i = 0; i < n; ++i) {
        const auto& p = pages.pages[i];
        EXPECT_EQ(p.find(QStringLiteral("Label42"))->text, QString::number(i + 1));
        EXPECT_EQ(p.find(QStringLiteral("Label44"))->text, QString::number(n));
        EXPECT_EQ(p.count(QStringLiteral("Label0")), 1) << "the title heads every page";
        rows += p.count(QStringLiteral("Text1"));
        footers += p.count(QStringLiteral("Label15"));
    }
    EXPECT_EQ(rows, 98);
    EXPECT_EQ(footers, 1);
    EXPECT_EQ(pages.pages.back().count(QStringLiteral("Label15")), 1);
}

// A list of more than a hundred pages prints its page numbers and page count whole, each on one line.
TEST_F(ChooserTest, ALongListPrintsItsPageNumbersOnOneLine) {
    printSuppliers(4100);
    const int n = static_cast<int>(pages.pages.size());
    ASSERT_GE(n, 100);
    EXPECT_EQ(testing_support::cutTexts(pages), QStringList());
    for (int i = 0; i < n; ++i) {
        const report::Page& p = pages.pages[i];
        for (const char* label : {"Label41", "Label42", "Label43", "Label44", "Label45"})
            EXPECT_EQ(p.find(QString::fromLatin1(label))->printedLines().size(), 1)
                << label << " page " << i + 1;
        EXPECT_EQ(p.find(QStringLiteral("Label44"))->text, QString::number(n));
    }
    const QString pdf = testing_support::screenshotPath(QStringLiteral("DataReport3_长列表.pdf"));
    if (!pdf.isEmpty()) {
        EXPECT_TRUE(report::writePdf(pages, pdf));
    }
}

// The page line of a page of the table report, left to right: "第：", the page's number, "页 共：", the
// count, "页". Each number prints whole on one line, every label in the page line's type, on its designed
// line, at its designed distance from the right edge of the number before it, and no text of the page lies
// over another.
void expectPageLineWhole(const report::Layout& pages, int page, const report::ReportDesign& design) {
    SCOPED_TRACE(page);
    const report::Page& p = pages.pages.at(page - 1);
    EXPECT_EQ(p.find(QStringLiteral("Label42"))->printedLines(), QStringList{QString::number(page)});
    EXPECT_EQ(p.find(QStringLiteral("Label44"))->printedLines(),
              QStringList{QString::number(pages.pages.size())});
    const QStringList line{QStringLiteral("Label41"), QStringLiteral("Label42"), QStringLiteral("Label43"),
                           QStringLiteral("Label44"), QStringLiteral("Label45")};
    auto designed = [&](const QString& name) {
        return design.element(report::ReportDesign::PageHeader, name);
    };
    const report::Item& first = *p.find(line.front());
    QString number; // the nearest number before
    for (const QString& name : line) {
        const report::Item& it = *p.find(name);
        EXPECT_EQ(it.printedLines().size(), 1) << name.toStdString();
        EXPECT_EQ(it.font.pointSize, designed(name)->font.pointSize) << name.toStdString();
        EXPECT_EQ(it.rect.top() - first.rect.top(), designed(name)->top - designed(line.front())->top)
            << name.toStdString();
        if (!number.isEmpty()) {
            const report::Item& box = *p.find(number);
            EXPECT_EQ(it.rect.left() - (box.rect.left() + box.rect.width()),
                      designed(name)->left - (designed(number)->left + designed(number)->width))
                << name.toStdString() << " after " << number.toStdString();
        }
        if (designed(name)->caption.startsWith(u'%')) number = name;
    }
    report::Layout alone;
    alone.pageSize = pages.pageSize;
    alone.pages.push_back(p);
    EXPECT_EQ(testing_support::cutTexts(alone), QStringList());
}

// Keeps a page of the report for looking at.
void keepPage(const report::Layout& pages, int page, const QString& name) {
    const QString pdf = testing_support::screenshotPath(name);
    if (pdf.isEmpty()) return;
    report::Layout one;
    one.pageSize = pages.pageSize;
    one.pages.push_back(pages.pages.at(page - 1));
    EXPECT_TRUE(report::writePdf(one, pdf));
}

// The rows a page of the list prints.
int rowsOn(const report::Page& p) {
    return p.count(QStringLiteral("Text1"));
}

// A page holds 40 rows of the list. A list that fills its last page ends there when its footer prints
// nothing (no text, blanks, or not ticked); a footer that prints goes below the last row when it fits there,
// and to a page of its own only when it does not.
TEST_F(ChooserTest, TheFooterTakesAPageOfItsOwnOnlyWhenWhatItPrintsDoesNotFit) {
    const QString longFooter = QStringLiteral("制表：张三，审核：李四。").repeated(30);
    const struct {
        int rows;
        QString footer;
        bool ticked;
        int pages, lastPageRows;
        const char* picture; // of the last page
    } cases[] = {
        {39, QString(), true, 1, 39, nullptr},
        {40, QString(), true, 1, 40, "DataReport3_40_rows.pdf"},
        {41, QString(), true, 2, 1, nullptr},
        {40, QStringLiteral("   "), true, 1, 40, nullptr},
        {40, QStringLiteral("制表：张三"), false, 1, 40, nullptr},
        {39, QStringLiteral("制表：张三"), true, 1, 39, "DataReport3_39_rows_footer.pdf"},
        {40, QStringLiteral("制表：张三"), true, 2, 0, "DataReport3_40_rows_footer.pdf"},
        {41, QStringLiteral("制表：张三"), true, 2, 1, nullptr},
        {37, longFooter, true, 2, 0, "DataReport3_37_rows_long_footer.pdf"},
        {1, longFooter, true, 1, 1, nullptr},
    };
    const report::PageSetup paper;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 rows, footer “%2”%3")
                         .arg(c.rows)
                         .arg(c.footer.left(10), c.ticked ? QString() : QStringLiteral(" not ticked"))
                         .toStdString());
        db().exec(QStringLiteral("DELETE FROM 客户资料"));
        printSuppliers(c.rows, [&c](PrintSetupDialog& setup) {
            setup.Text1[1]->setText(c.footer);
            setup.Check1[2]->setChecked(c.ticked);
        });
        ASSERT_EQ(static_cast<int>(pages.pages.size()), c.pages);
        EXPECT_EQ(rowsOn(pages.pages.front()), std::min(c.rows, 40));
        const report::Page& last = pages.pages.back();
        EXPECT_EQ(rowsOn(last), c.lastPageRows);
        EXPECT_EQ(last.find(QStringLiteral("Label42"))->text, QString::number(c.pages));
        EXPECT_EQ(last.find(QStringLiteral("Label44"))->text, QString::number(c.pages));
        EXPECT_EQ(testing_support::cutTexts(pages), QStringList());
        if (c.ticked) {
            int footers = 0;
            for (const report::Page& p : pages.pages)
                footers += p.count(QStringLiteral("Label15"));
            EXPECT_EQ(footers, 1);
            const report::Item* footer = last.find(QStringLiteral("Label15"));
            ASSERT_TRUE(footer);
            EXPECT_EQ(footer->text, c.footer);
            // Below the last row of its page, or below the headings on a page of its own; what it prints
            // within the bottom margin.
            int above = 0;
            for (const report::Item& it : last.items)
                if (it.name != footer->name && it.kind != report::ElementKind::Line)
                    above = std::max(above, it.rect.top() + it.rect.height());
            EXPECT_GE(footer->rect.top(), above);
            if (!c.footer.trimmed().isEmpty()) {
                EXPECT_LE(testing_support::printedArea(*footer).bottom(),
                          paper.pageHeight - paper.bottomMargin);
            }
        } else {
            EXPECT_EQ(last.count(QStringLiteral("Label15")), 0);
        }
        if (c.picture) keepPage(pages, c.pages, QString::fromLatin1(c.picture));
    }
}

// A long list whose last page is full ends with that page: 100 pages of 40 rows, the last numbered 100 of
// 100.
TEST_F(ChooserTest, ALongListWhoseLastPageIsFullEndsWithIt) {
    db().exec(QStringLiteral("DELETE FROM 客户资料"));
    printSuppliers(4000);
    ASSERT_EQ(pages.pages.size(), 100u);
    for (const report::Page& p : pages.pages) {
        EXPECT_EQ(rowsOn(p), 40);
        EXPECT_EQ(p.find(QStringLiteral("Label44"))->text, QStringLiteral("100"));
    }
    EXPECT_EQ(pages.pages.back().find(QStringLiteral("Label42"))->text, QStringLiteral("100"));
    EXPECT_EQ(rowTexts(pages.pages.back(), QStringLiteral("Text1")).last(), QStringLiteral("供货商4000"));
    EXPECT_EQ(testing_support::cutTexts(pages), QStringList());
    keepPage(pages, 100, QStringLiteral("DataReport3_full_last_page.pdf"));
}

// A list of more than a thousand pages through the print options: the page line of every page whole, the
// texts of the pages where the numbers gain a digit, and of the last, apart.
TEST_F(ChooserTest, PageNumbersOfFourDigitsPrintWholeBesideTheirLabels) {
    printSuppliers(42000);
    const int n = static_cast<int>(pages.pages.size());
    ASSERT_GE(n, 1000);
    for (const int page : {1, 9, 10, 99, 100, 999, 1000, n})
        expectPageLineWhole(pages, page, design);
    // Every other page's numbers whole and on one line.
    for (int i = 0; i < n; ++i) {
        const report::Page& p = pages.pages[i];
        EXPECT_EQ(p.find(QStringLiteral("Label42"))->printedLines(), QStringList{QString::number(i + 1)});
        EXPECT_EQ(p.find(QStringLiteral("Label44"))->printedLines(), QStringList{QString::number(n)});
    }
    keepPage(pages, n, QStringLiteral("DataReport3_last_page.pdf"));
}

// The table report as the print options lay it out, on a paper that holds one row a page: page 12345 of
// 12345 prints its numbers whole beside their labels.
TEST(TableReportPages, PageTwelveThousandThreeHundredFortyFiveOfAsMany) {
    report::ReportData rows;
    rows.fields = QStringList{QStringLiteral("单位名称"), QStringLiteral("电话号码")};
    for (int i = 1; i <= 12345; ++i)
        rows.rows.push_back({QStringLiteral("供货商%1").arg(i), QStringLiteral("0571-8800%1").arg(i)});
    report::ReportDesign design = reports::TableReportDesign();
    reports::ApplyPrintSetup(design, {});
    reports::LayOutTableReport(design, rows.fields, {20, 20}, rows);
    report::PageSetup paper;
    // The page header and one row; the report footer prints nothing and takes no page of its own.
    paper.pageHeight = paper.topMargin + design.section(report::ReportDesign::PageHeader).height +
                       design.section(report::ReportDesign::Detail).height + 100 + paper.bottomMargin;
    const report::Layout pages = report::paginate(design, rows, paper);
    ASSERT_EQ(pages.pages.size(), 12345u);
    for (const int page : {1, 9999, 10000, 12345})
        expectPageLineWhole(pages, page, design);
    keepPage(pages, 12345, QStringLiteral("DataReport3_page_12345.pdf"));
}

TEST_F(ChooserTest, NothingTickedAndTooManyFieldsAreRefusedOrExported) {
    PrintFieldChooser w;
    w.Toolbar1->press(QStringLiteral("OK"));
    w.Toolbar3->press(QStringLiteral("OK"));
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("请选择要打印的字段！"),
                                            QStringLiteral("请正确选择要“打印”或“导出”的字段！")}));
    EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Question);
    EXPECT_EQ(prompts.shown()[1].icon, prompts::Icon::Exclamation);
    prompts.clear();

    // Fifteen fields: No keeps the ticks, Yes hands the fifteen to the export.
    w.Command1_Click();
    w.List1->item(16)->setCheckState(Qt::Unchecked);
    w.List1->item(0)->setCheckState(Qt::Unchecked);
    prompts.no().yes();
    w.Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(ticked(w), 15);
    EXPECT_TRUE(modals.opened().isEmpty());
    w.Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(prompts.texts(),
              (QStringList(2, QStringLiteral("所选择项目大于14条不能打印！是否导出到Excel？"))));
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form41")});
    EXPECT_TRUE(core::handOver().ExportSql.sql.startsWith(QStringLiteral("Select `单位名称`,`单位地址`,")));
    EXPECT_FALSE(reports::ReportRs().isOpen());
}

TEST_F(ChooserTest, TheWidthLimitOfThePage) {
    // 100 characters + "AB" (5 units) = 105 units = 10920 twips print; 103 + "A" (2.5) = 10972 do not.
    struct Case {
        int longest;
        const char* second;
        bool prints;
    } cases[] = {{100, "AB", true}, {103, "A", false}};
    modals.on(QStringLiteral("Form33"),
              [](QDialog& d) { static_cast<PrintSetupDialog&>(d).Toolbar2->press(QStringLiteral("NO")); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longest);
        if (db().hasTable(QStringLiteral("宽表"))) db().dropTable(QStringLiteral("宽表"));
        db().createTable(QStringLiteral("宽表"), {{QStringLiteral("名"), db::FieldType::Text},
                                                  {QString::fromUtf8(c.second), db::FieldType::Text}});
        db().exec(QStringLiteral("INSERT INTO 宽表 VALUES (?, ' ')"), {QString(c.longest, u'x')});
        core::handOver().PrintTable = QStringLiteral("宽表");
        core::handOver().PrintSql = {QStringLiteral("宽表"), {}};
        prompts.clear();
        PrintFieldChooser w;
        w.Command1_Click();
        if (!c.prints) prompts.no();
        w.Toolbar1->press(QStringLiteral("OK"));
        if (c.prints) {
            EXPECT_TRUE(prompts.texts().isEmpty());
        } else {
            EXPECT_EQ(prompts.texts(),
                      QStringList{QStringLiteral("所选项目长度大于纸的宽度不能打印！是否要导出到Excel？")});
        }
    }
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form33")});
    EXPECT_FALSE(reports::ReportRs().isOpen()) << "leaving the setup closes the recordset";
}

// Columns that take the whole page leave a whole number's column narrower than its figure: the figure
// prints on one line in smaller type, and so do the other numbers and dates; a text still wraps.
TEST_F(ChooserTest, AFigureInAColumnTooNarrowForItPrintsWholeOnOneLine) {
    // 67 + 9 + (15 + 2) + (10 + 2) = 105 units, the most the page takes.
    db().createTable(QStringLiteral("宽表"), {{QStringLiteral("名"), db::FieldType::Text},
                                              {QStringLiteral("号"), db::FieldType::Long},
                                              {QStringLiteral("数"), db::FieldType::Double},
                                              {QStringLiteral("日"), db::FieldType::Date}});
    db().exec(QStringLiteral("INSERT INTO 宽表 VALUES (?, ?, ?, ?)"),
              {QString(67, u'W'), 123456789, 123456789012345.0, QDate(2026, 12, 31)});
    core::handOver().PrintTable = QStringLiteral("宽表");
    core::handOver().PrintSql = {QStringLiteral("宽表"), {}};
    PrintFieldChooser w;
    w.Command1_Click();
    modals.on(QStringLiteral("Form33"),
              [](QDialog& d) { static_cast<PrintSetupDialog&>(d).Toolbar1->press(QStringLiteral("OK")); });
    w.Toolbar1->press(QStringLiteral("OK"));
    ASSERT_EQ(pages.pages.size(), 1u);
    const report::Page& p = pages.pages[0];
    EXPECT_EQ(testing_support::cutTexts(pages), QStringList());
    const report::Item* number = p.find(QStringLiteral("Text2"));
    ASSERT_TRUE(number);
    const report::Element* designed = design.element(report::ReportDesign::Detail, QStringLiteral("Text2"));
    ASSERT_GT(report::textWidth(designed->font, number->text), report::textRoom(number->rect.width()))
        << "the column is narrower than its figure";
    for (const char* box : {"Text2", "Text3", "Text4"}) {
        const report::Item* i = p.find(QString::fromLatin1(box));
        ASSERT_TRUE(i);
        EXPECT_EQ(i->printedLines(), QStringList{i->text}) << box;
    }
    EXPECT_EQ(p.find(QStringLiteral("Text2"))->text, QStringLiteral("123456789"));
    EXPECT_EQ(p.find(QStringLiteral("Text3"))->text, QStringLiteral("123456789012345"));
    EXPECT_EQ(p.find(QStringLiteral("Text4"))->text, QStringLiteral("2026-12-31"));
    EXPECT_LT(number->font.pointSize, designed->font.pointSize);
    EXPECT_GT(p.find(QStringLiteral("Text1"))->printedLines().size(), 1) << "a text wraps";
    const QString pdf = testing_support::screenshotPath(QStringLiteral("DataReport3_窄数字列.pdf"));
    if (!pdf.isEmpty()) {
        EXPECT_TRUE(report::writePdf(pages, pdf));
    }
}

// Values of the widths real books hold, in the columns of every list the programs print (ledgers, the cash
// journal, the documents' lines, stock lists, partners, transfers): each value prints whole in its column,
// clear of the next, whatever the count of its characters made of the column.
TEST_F(ChooserTest, EveryListPrintsItsValuesWhole) {
    const QHash<QString, QStringList> texts{
        {QStringLiteral("单位名称"), {QStringLiteral("上海浦东华联商贸有限公司"), QStringLiteral("甲")}},
        {QStringLiteral("业务单号"), {QStringLiteral("XS00000001"), QStringLiteral("XS00000012")}},
        {QStringLiteral("结算方式"), {QStringLiteral("收现金货款"), QStringLiteral("银行转帐")}},
        {QStringLiteral("摘要内容"), {QStringLiteral("销售商品收回部分货款"), QStringLiteral("赊销")}},
        {QStringLiteral("经办人员"), {QStringLiteral("欧阳晓明"), QStringLiteral("王五")}},
        {QStringLiteral("产品名称"), {QStringLiteral("不锈钢内六角圆柱头螺钉"), QStringLiteral("垫圈")}},
        {QStringLiteral("规格型号"), {QStringLiteral("M6×20 A2-70"), QStringLiteral("6mm")}},
        {QStringLiteral("电话号码"), {QStringLiteral("021-58881234"), QStringLiteral("13912345678")}},
    };
    const QStringList others{QStringLiteral("华东区域销售分公司"), QStringLiteral("WWWWWWWWWW")};
    auto valueOf = [&](const db::ColumnDef& c, int row) -> QVariant {
        switch (c.type) {
        case db::FieldType::Double:
            return row == 0 ? 1234567.89 : 0.7;
        case db::FieldType::Long:
            return row == 0 ? 1234567 : 7;
        case db::FieldType::Date:
            return row == 0 ? QDate(2026, 12, 31) : QDate(2026, 1, 2);
        default:
            return texts.value(c.name, others).at(row);
        }
    };
    modals.on(QStringLiteral("Form33"),
              [](QDialog& d) { QTest::keyClick(static_cast<PrintSetupDialog&>(d).Check2, Qt::Key_Return); });
    for (const QString& table :
         {core::tables::Receivables, core::tables::Payables, core::tables::CashBank,
          core::tables::StockInLines, core::tables::StockOutLines, core::tables::Products,
          core::tables::Partners, core::tables::TransferSlips, core::tables::WarehouseStock,
          core::tables::Staff, core::tables::SalesLines, core::tables::StockDistribution}) {
        SCOPED_TRACE(table.toStdString());
        ASSERT_TRUE(db().hasTable(table));
        db().exec(QStringLiteral("DELETE FROM ") + db().checkedTable(table));
        const db::ColumnList columns = db().columns(table);
        for (int row = 0; row < 2; ++row) {
            QStringList names, marks;
            QVariantList values;
            for (const db::ColumnDef& c : columns) {
                names << db().checkedColumn(table, c.name);
                marks << QStringLiteral("?");
                values << valueOf(c, row);
            }
            db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(db().checkedTable(table), names.join(u','), marks.join(u',')),
                      values);
        }
        core::handOver().PrintTable = table;
        core::handOver().PrintSql = {table, {}};
        // The fields in table order, as many at a time as the page takes.
        const QStringList fields = reports::PrintableFields(db(), table);
        std::vector<QStringList> groups{{}};
        for (const QString& f : fields) {
            QStringList next = groups.back();
            next << f;
            if (next.size() > reports::MaxPrintFields ||
                reports::TotalTwips(reports::ColumnWidths(db(), table, next)) > reports::PaperWidthTwips)
                groups.push_back({f});
            else
                groups.back() = next;
        }
        const std::vector<QVariantList> stored = db().rows(
            QStringLiteral("SELECT * FROM ") + db().checkedTable(table) + QStringLiteral(" ORDER BY rowid"));
        for (const QStringList& group : groups) {
            SCOPED_TRACE(group.join(u',').toStdString());
            pages = {};
            PrintFieldChooser w;
            w.tick(group);
            w.Toolbar1->press(QStringLiteral("OK"));
            ASSERT_EQ(pages.pages.size(), 1u);
            EXPECT_EQ(testing_support::cutTexts(pages), QStringList());
            const QString pdf = testing_support::screenshotPath(
                QStringLiteral("DataReport3_%1_%2.pdf").arg(table).arg(&group - groups.data() + 1));
            if (!pdf.isEmpty()) {
                EXPECT_TRUE(report::writePdf(pages, pdf));
            }
            // Numbers, dates, amounts and settlement kinds are short enough for the room the page has.
            for (const report::Item& i : pages.pages[0].items) {
                if (QStringList{QStringLiteral("XS00000001"), QStringLiteral("收现金货款"),
                                QStringLiteral("2026-12-31"), QStringLiteral("1234567.89")}
                        .contains(i.text)) {
                    EXPECT_EQ(i.printedLines().size(), 1) << i.text.toStdString();
                }
            }
            for (int k = 1; k <= group.size(); ++k) {
                const int c = static_cast<int>(
                    std::find_if(columns.begin(), columns.end(),
                                 [&](const db::ColumnDef& d) { return d.name == group.at(k - 1); }) -
                    columns.begin());
                QStringList expected;
                for (const QVariantList& r : stored)
                    expected << report::displayText(r.at(c));
                EXPECT_EQ(rowTexts(pages.pages[0], QStringLiteral("Text%1").arg(k)), expected)
                    << group.at(k - 1).toStdString();
            }
        }
    }
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(ChooserTest, EnterInTheListPreviews) {
    PrintFieldChooser w;
    w.tick({QStringLiteral("单位名称")});
    QTest::keyClick(w.List1, Qt::Key_Return);
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form33")});
}

TEST_F(ChooserTest, SetupSwitchesAlignmentsAndTheFootersBlanks) {
    struct Case {
        const char* name;
        std::function<void(PrintSetupDialog&)> act;
        std::function<void(const report::Page&)> check;
    } cases[] = {
        {"page numbers off hide the whole line",
         [](PrintSetupDialog& s) {
             s.Check2->setChecked(false);
             s.Toolbar1->press(QStringLiteral("OK"));
         },
         [](const report::Page& p) {
             for (int i = 41; i <= 45; ++i)
                 EXPECT_EQ(p.count(QStringLiteral("Label%1").arg(i)), 0);
             EXPECT_EQ(p.count(QStringLiteral("Label0")), 1);
         }},
        {"title and footer off, alignments set",
         [](PrintSetupDialog& s) {
             s.Check1[0]->setChecked(false);
             s.Check1[2]->setChecked(false);
             s.Combo3->setCurrentIndex(2);
             s.Toolbar1->press(QStringLiteral("OK"));
         },
         [](const report::Page& p) {
             EXPECT_EQ(p.count(QStringLiteral("Label0")), 0);
             EXPECT_EQ(p.count(QStringLiteral("Label15")), 0);
             EXPECT_EQ(p.find(QStringLiteral("Text1"))->alignment, report::AlignCentre);
         }},
        {"the toolbar keeps the footer's blanks",
         [](PrintSetupDialog& s) {
             s.Text1[0]->setText(QStringLiteral("  标题  "));
             s.Text1[1]->setText(QStringLiteral("  脚注"));
             s.Combo1->setCurrentIndex(1);
             s.Combo2->setCurrentIndex(2);
             s.Toolbar1->press(QStringLiteral("OK"));
         },
         [](const report::Page& p) {
             EXPECT_EQ(p.find(QStringLiteral("Label0"))->text, QStringLiteral("标题"));
             EXPECT_EQ(p.find(QStringLiteral("Label0"))->alignment, report::AlignRight);
             EXPECT_EQ(p.find(QStringLiteral("Label15"))->text, QStringLiteral("  脚注"));
             EXPECT_EQ(p.find(QStringLiteral("Label15"))->alignment, report::AlignCentre);
         }},
        {"the command button trims them",
         [](PrintSetupDialog& s) {
             s.Text1[1]->setText(QStringLiteral("  脚注  "));
             s.Command1->click();
         },
         [](const report::Page& p) {
             EXPECT_EQ(p.find(QStringLiteral("Label15"))->text, QStringLiteral("脚注"));
         }},
    };
    std::function<void(PrintSetupDialog&)> setupAction;
    modals.on(QStringLiteral("Form33"), [&](QDialog& d) { setupAction(static_cast<PrintSetupDialog&>(d)); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages = {};
        setupAction = c.act;
        PrintFieldChooser w;
        w.tick({QStringLiteral("单位名称"), QStringLiteral("性质")});
        w.Toolbar1->press(QStringLiteral("OK"));
        ASSERT_EQ(pages.pages.size(), 1u);
        c.check(pages.pages[0]);
        EXPECT_FALSE(reports::ReportRs().isOpen());
    }
}

// The preview printed to a PDF file on a full disk: the user is told which disk is full, no broken file is
// left, and the preview stays for another try; printed again where there is room, the file is whole and the
// preview closes.
TEST_F(ChooserTest, PrintingThePreviewToAPdfFileOnAFullDiskIsToldAndLeavesNoFile) {
    {
        db::Transaction tx(db());
        for (int i = 0; i < 1500; ++i)
            addPartner(QStringLiteral("单位%1").arg(i), QStringLiteral("010-%1").arg(i), QDate(2026, 1, 2),
                       QStringLiteral("供货单位"));
        tx.commit();
    }
    const QString folder = programFolder() + QStringLiteral("/小盘");
    testing_support::SmallDisk disk(folder);
    const QString full = folder + QStringLiteral("/客户资料.pdf");
    const QString roomy = programFolder() + QStringLiteral("/客户资料.pdf");
    PrintFieldChooser w;
    ASSERT_TRUE(w.loaded());
    w.tick({QStringLiteral("单位名称"), QStringLiteral("电话号码"), QStringLiteral("登记日期")});
    modals.on(QStringLiteral("Form33"), [](QDialog& d) {
        auto& setup = static_cast<PrintSetupDialog&>(d);
        QTest::mouseClick(setup.Toolbar1->widgetForAction(setup.Toolbar1->button(QStringLiteral("OK"))),
                          Qt::LeftButton);
    });
    modals.off(QStringLiteral("DataReport3"));
    bool stayedAfterTheFailure = false, closedAfterTheSuccess = false;
    modals.on(QStringLiteral("DataReport3"), [&](QDialog& d) {
        auto& preview = static_cast<report::ReportPreview&>(d);
        // The disk nearly full: a few kilobytes left, as a user finds it.
        if (disk.mounted()) {
            QFile filler(folder + QStringLiteral("/其他"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            filler.write(QByteArray(std::max<qint64>(0, disk.freeBytes() - 8192), 'x'));
            filler.close();
        }
        disk.whileFull([&] { EXPECT_EQ(testing_support::printToPdfFile(preview, full), QStringList()); });
        EXPECT_EQ(prompts.texts(), QStringList{os::outputDiskFullText(full)});
        if (!prompts.shown().empty()) {
            EXPECT_EQ(prompts.shown()[0].title, core::session().AppTitle);
        }
        EXPECT_FALSE(QFileInfo::exists(full)) << "no broken file";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  disk.mounted() ? QStringList{QStringLiteral("其他")} : QStringList());
        stayedAfterTheFailure = preview.isVisible();

        prompts.clear();
        EXPECT_EQ(testing_support::printToPdfFile(preview, roomy), QStringList());
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
        closedAfterTheSuccess = !preview.isVisible();
    });
    QTest::mouseClick(w.Toolbar1->widgetForAction(w.Toolbar1->button(QStringLiteral("OK"))), Qt::LeftButton);
    EXPECT_EQ(modals.opened(), (QStringList{QStringLiteral("Form33"), QStringLiteral("DataReport3")}));
    EXPECT_TRUE(stayedAfterTheFailure) << "the preview stays after a print that failed";
    EXPECT_TRUE(closedAfterTheSuccess);
    QFile pdf(roomy);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
}

// A print of the preview that fails for another reason than a full disk is told under the program's title,
// as every message of the program is, in each edition.
TEST_F(ChooserTest, APrintThatFailsIsToldUnderTheProgramsTitle) {
    // A file the user may replace, in a folder where nothing can be written beside it.
    const QString folder = programFolder() + QStringLiteral("/只读");
    const QString path = folder + QStringLiteral("/客户资料.pdf");
    testing_support::ReadOnlyFolder readOnly(folder, testing_support::ReadOnlyFolder::Way::Rights, [&] {
        QFile old(path);
        EXPECT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    });
    ASSERT_TRUE(readOnly.ready());
    for (const QString& title : {core::Edition::hq().appTitle, core::Edition::store().appTitle,
                                 QStringLiteral("【Numora】进销存门店版！")}) {
        SCOPED_TRACE(title.toStdString());
        core::session().AppTitle = title;
        prompts.clear();
        PrintFieldChooser w;
        ASSERT_TRUE(w.loaded());
        w.tick({QStringLiteral("单位名称"), QStringLiteral("电话号码")});
        // The print setup is asked the first time only; later prints take what it was given.
        if (title == core::Edition::hq().appTitle) {
            modals.on(QStringLiteral("Form33"), [](QDialog& d) {
                auto& setup = static_cast<PrintSetupDialog&>(d);
                QTest::mouseClick(
                    setup.Toolbar1->widgetForAction(setup.Toolbar1->button(QStringLiteral("OK"))),
                    Qt::LeftButton);
            });
        }
        modals.off(QStringLiteral("DataReport3"));
        modals.on(QStringLiteral("DataReport3"), [&](QDialog& d) {
            auto& preview = static_cast<report::ReportPreview&>(d);
            EXPECT_EQ(testing_support::printToPdfFile(preview, path, true).size(), 1)
                << "the question to replace the file";
            preview.reject();
        });
        QTest::mouseClick(w.Toolbar1->widgetForAction(w.Toolbar1->button(QStringLiteral("OK"))),
                          Qt::LeftButton);
        EXPECT_EQ(prompts.texts(), QStringList{report::PdfFailedText.arg(path)});
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Error);
        EXPECT_EQ(prompts.shown()[0].title, title);
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old")) << "the file is left as it was";
    }
}

} // namespace
} // namespace reports_tests
