// The banded report engine: pagination, page numbers with the page count, sums, PDF output.
#include "platform/os/files.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_painter.h"
#include "platform/report/report_preview.h"
#include "platform/ui/scripted_prompts.h"
#include "tests/support/qt_printers.h"
#include "tests/support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace report;

ReportDesign smallDesign() {
    ReportDesign d;
    d.name = QStringLiteral("TestReport");
    d.width = 9000;
    d.section(ReportDesign::ReportHeader) = {
        QStringLiteral("Head"),
        400,
        {label(QStringLiteral("Title"), 0, 0, 9000, 400, QStringLiteral("标题"))}};
    d.section(ReportDesign::PageHeader) = {
        QStringLiteral("PageHead"),
        300,
        {label(QStringLiteral("PageNo"), 0, 0, 3000, 300, QStringLiteral("第：%p页 共：%P页"))}};
    d.section(ReportDesign::Detail) = {
        QStringLiteral("Detail"),
        300,
        {textBox(QStringLiteral("Name"), 0, 0, 3000, 300, QStringLiteral("名称")),
         textBox(QStringLiteral("Amount"), 3000, 0, 2000, 300, QStringLiteral("金额")),
         line(QStringLiteral("Sep"), 3000, 0, 0, 300)}};
    Element pageSum = textBox(QStringLiteral("PageSum"), 3000, 0, 2000, 300, QStringLiteral("金额"));
    pageSum.aggregate = Aggregate::Sum;
    d.section(ReportDesign::PageFooter) = {QStringLiteral("PageFoot"), 300, {pageSum}};
    Element total = textBox(QStringLiteral("Total"), 3000, 0, 2000, 300, QStringLiteral("金额"));
    total.aggregate = Aggregate::Sum;
    total.format = QStringLiteral("0.00");
    d.section(ReportDesign::ReportFooter) = {QStringLiteral("Foot"), 300, {total}};
    return d;
}

ReportData rowsOf(int n) {
    ReportData data;
    data.fields = QStringList{QStringLiteral("名称"), QStringLiteral("金额")};
    for (int i = 1; i <= n; ++i)
        data.rows.push_back({QStringLiteral("行%1").arg(i), double(i)});
    return data;
}

// Page 16838 high, margins 567: 15704 usable, the page footer 300 leaves 15404 for bands.
TEST(ReportLayout, PagesCarryTheirNumberAndTheCountAndTheReportFooterOnce) {
    const ReportData data = rowsOf(120);
    const Layout l = paginate(smallDesign(), data);
    // First page: report header 400 + page header 300, then 49 rows of 300; later pages 50 rows.
    ASSERT_EQ(l.pages.size(), 3u);
    EXPECT_EQ(l.pages[0].count(QStringLiteral("Name")), 49);
    EXPECT_EQ(l.pages[1].count(QStringLiteral("Name")), 50);
    EXPECT_EQ(l.pages[2].count(QStringLiteral("Name")), 21);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(l.pages[p].find(QStringLiteral("PageNo"))->text,
                  QStringLiteral("第：%1页 共：3页").arg(p + 1));
    EXPECT_EQ(l.pages[0].count(QStringLiteral("Title")), 1);
    EXPECT_EQ(l.pages[1].count(QStringLiteral("Title")), 0);

    // Rows in order across pages; the page sums are of each page's rows; the total once, at the end.
    QStringList names;
    for (const Page& p : l.pages)
        for (const Item& i : p.items)
            if (i.name == QLatin1String("Name")) names << i.text;
    ASSERT_EQ(names.size(), 120);
    EXPECT_EQ(names.first(), QStringLiteral("行1"));
    EXPECT_EQ(names.at(49), QStringLiteral("行50"));
    EXPECT_EQ(names.last(), QStringLiteral("行120"));
    EXPECT_EQ(l.pages[0].find(QStringLiteral("PageSum"))->text, QStringLiteral("1225")); // 1..49
    EXPECT_EQ(l.pages[0].count(QStringLiteral("Total")) + l.pages[1].count(QStringLiteral("Total")), 0);
    EXPECT_EQ(l.pages[2].find(QStringLiteral("Total"))->text, QStringLiteral("7260.00"));
}

TEST(ReportLayout, HiddenElementsAndEmptyDataAndAFullLastPage) {
    ReportDesign d = smallDesign();
    d.element(ReportDesign::Detail, QStringLiteral("Sep"))->visible = false;
    const Layout empty = paginate(d, rowsOf(0));
    ASSERT_EQ(empty.pages.size(), 1u);
    EXPECT_EQ(empty.pages[0].count(QStringLiteral("Sep")), 0);
    EXPECT_EQ(empty.pages[0].find(QStringLiteral("Total"))->text, QStringLiteral("0.00"));
    EXPECT_EQ(empty.pages[0].find(QStringLiteral("PageNo"))->text, QStringLiteral("第：1页 共：1页"));

    // 49 rows fill the first page: the report footer goes to a page of its own.
    const Layout full = paginate(d, rowsOf(49));
    ASSERT_EQ(full.pages.size(), 2u);
    EXPECT_EQ(full.pages[1].count(QStringLiteral("Name")), 0);
    EXPECT_EQ(full.pages[1].count(QStringLiteral("Total")), 1);
}

TEST(ReportLayout, AShownBoxOnAMissingColumnIsRefused) {
    ReportDesign d = smallDesign();
    d.element(ReportDesign::Detail, QStringLiteral("Name"))->dataField = QStringLiteral("没有");
    EXPECT_THROW(paginate(d, rowsOf(1)), std::invalid_argument);
    d.element(ReportDesign::Detail, QStringLiteral("Name"))->visible = false;
    EXPECT_NO_THROW(paginate(d, rowsOf(1)));
}

TEST(ReportLayout, ValuesShowAsTheListShowsThem) {
    EXPECT_EQ(displayText(QVariant(12.5)), QStringLiteral("12.5"));
    EXPECT_EQ(displayText(QVariant(QDate(2026, 1, 2))), QStringLiteral("2026-01-02"));
    EXPECT_EQ(displayText(QVariant()), QString());
    EXPECT_EQ(displayText(QVariant(3.14159), QStringLiteral("0.00")), QStringLiteral("3.14"));
}

TEST(ReportLayout, WritesOnePdfPagePerPage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(writePdf(paginate(smallDesign(), rowsOf(120)), path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), 3);
}

// A PDF file cut short, as a full disk leaves it, is not taken for a whole one.
TEST(ReportLayout, APdfCutShortIsNotWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(writePdf(paginate(smallDesign(), rowsOf(120)), path));
    EXPECT_TRUE(isWholePdf(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    ASSERT_GT(whole.size(), 8192);
    const struct {
        QByteArray bytes;
        bool wholeFile;
    } cases[] = {{whole + "\n", true},
                 {whole.left(8192), false},
                 {whole.left(whole.size() - 7), false},
                 {QByteArray(), false},
                 {QByteArray(8192, '\0'), false}};
    for (const auto& c : cases) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        EXPECT_EQ(isWholePdf(path), c.wholeFile) << c.bytes.size();
    }
    EXPECT_FALSE(isWholePdf(dir.filePath(QStringLiteral("没有.pdf"))));
}

// Printing the preview to a PDF file on a full disk leaves no broken file, and the user is told which
// disk is full.
TEST(ReportLayout, PrintingToAPdfFileOnAFullDiskLeavesNoFileAndSaysSo) {
    ui::ScriptedPrompts prompts;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("小盘"));
    testing_support::SmallDisk disk(folder);
    ReportPreview preview(smallDesign(), rowsOf(10000), nullptr);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    const QString path = folder + QStringLiteral("/报表.pdf");
    printer.setOutputFileName(path);
    disk.whileFull([&] { emit preview.paintRequested(&printer); });
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(prompts.texts(), QStringList{os::outputDiskFullText(path)});
    EXPECT_EQ(prompts.shown().at(0).icon, prompts::Icon::Error);

    // With room, the same print writes the whole file.
    prompts.clear();
    const QString roomy = dir.filePath(QStringLiteral("报表.pdf"));
    printer.setOutputFileName(roomy);
    ReportPreview small(smallDesign(), rowsOf(120), nullptr);
    emit small.paintRequested(&printer);
    EXPECT_TRUE(prompts.texts().isEmpty());
    QFile f(roomy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().trimmed().endsWith("%%EOF"));
}

} // namespace
