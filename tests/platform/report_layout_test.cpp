// The banded report engine: pagination, page numbers with the page count, sums, PDF output.
#include "platform/os/files.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_painter.h"
#include "platform/report/report_preview.h"
#include "platform/ui/scripted_prompts.h"
#include "tests/support/printed_whole.h"
#include "tests/support/qt_printers.h"
#include "tests/support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace report;

// Builds a 9000-wide design with all five sections. Each detail row is 300 high and holds a name
// box, an amount box and a zero-width separator line. Both footers sum the amount column, and only
// the report total carries a "0.00" format.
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

// Row i has the name "行i" and the amount i, for i from 1 to n, so a run of rows sums to a
// triangular number. With n of 0 the data has its columns but no rows.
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
    // Index 49 is the 50th row, the first one on page two, so no row is skipped or repeated at the
    // break.
    EXPECT_EQ(names.at(49), QStringLiteral("行50"));
    EXPECT_EQ(names.last(), QStringLiteral("行120"));
    EXPECT_EQ(l.pages[0].find(QStringLiteral("PageSum"))->text, QStringLiteral("1225")); // 1..49
    // The report footer appears only after the last row, so pages one and two carry no total.
    EXPECT_EQ(l.pages[0].count(QStringLiteral("Total")) + l.pages[1].count(QStringLiteral("Total")), 0);
    // The total is 1 + 2 + … + 120 = 7260, printed with the element's "0.00" format.
    EXPECT_EQ(l.pages[2].find(QStringLiteral("Total"))->text, QStringLiteral("7260.00"));
}

TEST(ReportLayout, HiddenElementsAndEmptyDataAndAFullLastPage) {
    ReportDesign d = smallDesign();
    // The separator is hidden, so it should be laid out on no page.
    d.element(ReportDesign::Detail, QStringLiteral("Sep"))->visible = false;
    const Layout empty = paginate(d, rowsOf(0));
    ASSERT_EQ(empty.pages.size(), 1u);
    EXPECT_EQ(empty.pages[0].count(QStringLiteral("Sep")), 0);
    // With no rows the sum is zero but still formatted, and the report still gets one page with
    // its headers and footer.
    EXPECT_EQ(empty.pages[0].find(QStringLiteral("Total"))->text, QStringLiteral("0.00"));
    EXPECT_EQ(empty.pages[0].find(QStringLiteral("PageNo"))->text, QStringLiteral("第：1页 共：1页"));

    // 49 rows fill the first page: the report footer goes to a page of its own.
    const Layout full = paginate(d, rowsOf(49));
    // The first page ends at 700 + 49 × 300 = 15400, leaving 4 units, so the 300-high report
    // footer starts a second page. That second page carries no rows.
    ASSERT_EQ(full.pages.size(), 2u);
    EXPECT_EQ(full.pages[1].count(QStringLiteral("Name")), 0);
    EXPECT_EQ(full.pages[1].count(QStringLiteral("Total")), 1);
}

TEST(ReportLayout, AShownBoxOnAMissingColumnIsRefused) {
    ReportDesign d = smallDesign();
    // The name box now reads a column the data does not have. Laying out a visible box bound to it
    // throws invalid_argument.
    d.element(ReportDesign::Detail, QStringLiteral("Name"))->dataField = QStringLiteral("没有");
    EXPECT_THROW(paginate(d, rowsOf(1)), std::invalid_argument);
    // Once hidden, the same box is not checked against the columns, so layout succeeds.
    d.element(ReportDesign::Detail, QStringLiteral("Name"))->visible = false;
    EXPECT_NO_THROW(paginate(d, rowsOf(1)));
}

TEST(ReportLayout, ValuesShowAsTheListShowsThem) {
    // Doubles print in their shortest form and dates as yyyy-MM-dd, with the year padded to four
    // digits. A null value gives an empty string, and a "0.00" format rounds 3.14159 to 3.14.
    EXPECT_EQ(displayText(QVariant(12.5)), QStringLiteral("12.5"));
    EXPECT_EQ(displayText(QVariant(QDate(2026, 1, 2))), QStringLiteral("2026-01-02"));
    EXPECT_EQ(displayText(QVariant(QDate(999, 12, 31))), QStringLiteral("0999-12-31"));
    EXPECT_EQ(displayText(QVariant(QDate(9999, 10, 9))), QStringLiteral("9999-10-09"));
    EXPECT_EQ(displayText(QVariant()), QString());
    EXPECT_EQ(displayText(QVariant(3.14159), QStringLiteral("0.00")), QStringLiteral("3.14"));
}

// The widths of real values: a document number, a settlement kind, a name of 200 characters, words.
TEST(ReportLayout, ATextWiderThanItsBoxWrapsWholeAndItsRowGrows) {
    ReportDesign d = smallDesign();
    Section& detail = d.section(ReportDesign::Detail);
    // The frame spans the name and amount boxes, and the name box is narrowed to 1200. This makes
    // the longer values wrap and shows that the frame grows with its row.
    detail.elements.push_back(shape(QStringLiteral("Frame"), 0, 0, 5000, 300));
    for (Element& e : detail.elements)
        if (e.name == QLatin1String("Name")) e.width = 1200;
    // The name is 200 identical characters with a different one at index 50. If a line were
    // dropped or repeated in wrapping, the joined lines would no longer equal the value.
    const QString longName = QString(200, QChar(0x4E2D)).replace(50, 1, QStringLiteral("末"));
    const QStringList values{QStringLiteral("XS00000001"), QStringLiteral("收现金货款"), longName,
                             QStringLiteral("Hex socket head cap screw M6 x 20 stainless"),
                             QStringLiteral("甲")};
    ReportData data;
    data.fields = QStringList{QStringLiteral("名称"), QStringLiteral("金额")};
    // Twelve copies of the five values make 60 rows, enough to spill onto at least two pages.
    for (int copy = 0; copy < 12; ++copy)
        for (const QString& v : values)
            data.rows.push_back({v, 1234567.89});
    const Layout l = paginate(d, data);
    EXPECT_EQ(testing_support::cutTexts(l), QStringList());
    ASSERT_GE(l.pages.size(), 2u);

    // Each printed line beyond the first adds one step of the default font's line height to a row.
    const int step = lineHeight(Font{});
    // This is the lowest point a detail item may reach: the page height minus the bottom margin
    // minus the 300-high page footer.
    const int bottom = l.pageSize.height() - PageSetup{}.bottomMargin - 300;
    QStringList printed;
    for (const Page& p : l.pages) {
        std::vector<const Item*> names, seps, frames;
        for (const Item& i : p.items) {
            if (i.name == QLatin1String("Name")) names.push_back(&i);
            if (i.name == QLatin1String("Sep")) seps.push_back(&i);
            if (i.name == QLatin1String("Frame")) frames.push_back(&i);
            if (i.section == ReportDesign::Detail) {
                EXPECT_LE(i.rect.bottom(), bottom) << "a row that does not fit goes to the next page";
            }
        }
        // Names and separators are paired by their order on the page, so row r's separator is
        // seps[r].
        ASSERT_EQ(names.size(), seps.size());
        for (size_t r = 0; r < names.size(); ++r) {
            const Item& name = *names[r];
            printed << name.text;
            EXPECT_EQ(name.printedLines().join(QString()), name.text);
            // The row is as high as its lines; its separator and frame reach its bottom.
            const int high = 300 + static_cast<int>(name.printedLines().size() - 1) * step;
            EXPECT_EQ(seps[r]->rect.height(), high) << name.text.toStdString();
            EXPECT_EQ(frames[r]->rect.height(), high);
            EXPECT_EQ(name.rect.height(), high);
            if (r + 1 < names.size()) {
                // The next row starts exactly where this grown row ends, with no gap or overlap.
                EXPECT_EQ(names[r + 1]->rect.top(), name.rect.top() + high);
            }
        }
    }
    QStringList expected;
    for (const auto& row : data.rows)
        expected << row.at(0).toString();
    // Collecting the names across all pages must give back the data's first column unchanged and
    // in order.
    EXPECT_EQ(printed, expected) << "every value printed whole, in order";
    const Item* wrapped = nullptr;
    for (const Item& i : l.pages[0].items)
        if (i.text == longName) wrapped = &i;
    ASSERT_TRUE(wrapped);
    EXPECT_GT(wrapped->printedLines().size(), 10);
    // A value that fits stays on one line.
    EXPECT_EQ(l.pages[0].find(QStringLiteral("Name"))->printedLines(), QStringList{QStringLiteral("XS00000001")});
}

// A whole text (a figure, a date, a document number) is never broken: too wide for its box, it prints on
// one line in the largest smaller type that fits; its row keeps its height. A plain text of the same
// width wraps.
TEST(ReportLayout, AWholeTextKeepsOneLineInSmallerTypeWhenItMust) {
    ReportDesign d = smallDesign();
    // A whole amount box only 1000 wide cannot hold the widest value at 9 points. The name box
    // gets the same width, so the same text can be compared as wrapped plain text.
    d.element(ReportDesign::Detail, QStringLiteral("Amount"))->whole = true;
    d.element(ReportDesign::Detail, QStringLiteral("Amount"))->width = 1000;
    d.element(ReportDesign::Detail, QStringLiteral("Name"))->width = 1000;
    const QString widest = QStringLiteral("-9.99999999999998e+19");
    ReportData data;
    data.fields = QStringList{QStringLiteral("名称"), QStringLiteral("金额")};
    // The second row puts the same long text in both columns: as a string in the name and as a
    // double in the amount.
    data.rows = {{QStringLiteral("螺丝"), 0.7}, {widest, -9.99999999999998e+19}};
    const Layout l = paginate(d, data);
    EXPECT_EQ(testing_support::cutTexts(l), QStringList());
    std::vector<const Item*> amounts, names;
    for (const Item& i : l.pages.at(0).items) {
        if (i.name == QLatin1String("Amount")) amounts.push_back(&i);
        if (i.name == QLatin1String("Name")) names.push_back(&i);
    }
    ASSERT_EQ(amounts.size(), 2u);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(amounts[0]->printedLines(), QStringList{QStringLiteral("0.7")});
    EXPECT_EQ(amounts[0]->font.pointSize, 9) << "a figure that fits keeps its type";
    EXPECT_EQ(amounts[1]->printedLines(), QStringList{widest});
    EXPECT_LT(amounts[1]->font.pointSize, 9);
    // The shrunken font fits within the room textRoom gives a 1000-wide box.
    EXPECT_LE(textWidth(amounts[1]->font, widest), textRoom(1000));
    Font larger = amounts[1]->font;
    larger.pointSize += 0.25;
    // Adding a quarter point makes the text overflow, so the chosen size is the largest within a
    // quarter point that still fits.
    EXPECT_GT(textWidth(larger, widest), textRoom(1000)) << "the largest type that fits";
    // Shrinking the type instead of wrapping leaves the row at its designed 300.
    EXPECT_EQ(amounts[1]->rect.height(), 300);
    EXPECT_GT(names[1]->printedLines().size(), 1) << "the same text in a plain box wraps";
}

// A page header whose text wraps is as much taller on every page, and the rows start below it.
TEST(ReportLayout, AWrappedHeaderPushesTheRowsDown) {
    ReportDesign d = smallDesign();
    // A 200-character prefix forces the page header onto several lines, while the page number
    // placeholders stay at the end.
    d.element(ReportDesign::PageHeader, QStringLiteral("PageNo"))->caption =
        QStringLiteral("供货单位：") + QString(200, QChar(0x5546)) + QStringLiteral(" 第：%p页 共：%P页");
    const Layout l = paginate(d, rowsOf(120));
    EXPECT_EQ(testing_support::cutTexts(l), QStringList());
    ASSERT_GE(l.pages.size(), 3u);
    for (size_t p = 0; p < l.pages.size(); ++p) {
        const Item* head = l.pages[p].find(QStringLiteral("PageNo"));
        ASSERT_TRUE(head);
        // Only the tail is compared, because the long prefix comes before the page number and
        // count.
        EXPECT_TRUE(head->text.endsWith(QStringLiteral("第：%1页 共：%2页").arg(p + 1).arg(l.pages.size())));
        EXPECT_GT(head->printedLines().size(), 2);
        // The first row on each page starts at or below the grown header's bottom.
        EXPECT_GE(l.pages[p].find(QStringLiteral("Name"))->rect.top(), head->rect.bottom());
    }
}

// A box of no height grows like any other; forty boxes stacked one under another each move down by the
// growth of all those above.
TEST(ReportLayout, ABoxOfNoHeightAndFortyStackedBoxesGrow) {
    ReportData data;
    data.fields = QStringList{QStringLiteral("名称"), QStringLiteral("金额")};
    // A single row whose eight characters are too wide for a 1200 box, so the name prints on two
    // lines.
    data.rows.push_back({QString(8, QChar(0x4E2D)), 1.0});

    ReportDesign flat = smallDesign();
    // The name box is designed with height 0, and the label sits 300 below its top.
    flat.section(ReportDesign::Detail) = {
        QStringLiteral("Detail"),
        300,
        {textBox(QStringLiteral("Name"), 0, 0, 1200, 0, QStringLiteral("名称")),
         label(QStringLiteral("Below"), 0, 300, 1200, 300, QStringLiteral("下"))}};
    const Layout f = paginate(flat, data);
    EXPECT_EQ(testing_support::cutTexts(f), QStringList());
    const Item* name = f.pages[0].find(QStringLiteral("Name"));
    ASSERT_TRUE(name);
    ASSERT_EQ(name->printedLines().size(), 2);
    // A zero-high box with two lines grows by one line step, so its height becomes exactly that
    // step.
    EXPECT_EQ(name->rect.height(), lineHeight(Font{}));
    // The label moves down by the name box's growth: its designed offset of 300 plus one step.
    EXPECT_EQ(f.pages[0].find(QStringLiteral("Below"))->rect.top(), name->rect.top() + 300 + lineHeight(Font{}));

    const Font small{QStringLiteral("宋体"), 6, false};
    const int step = lineHeight(small);
    ReportDesign stacked = smallDesign();
    Section& detail = stacked.section(ReportDesign::Detail);
    detail.elements.clear();
    // Forty 150-high boxes stacked from the top fill a 6000-high detail section.
    detail.height = 40 * 150;
    for (int k = 0; k < 40; ++k)
        detail.elements.push_back(
            textBox(QStringLiteral("Box%1").arg(k), 0, k * 150, 900, 150, QStringLiteral("名称"), small));
    const Layout l = paginate(stacked, data);
    EXPECT_EQ(testing_support::cutTexts(l), QStringList());
    ASSERT_EQ(l.pages.size(), 1u);
    const int top = l.pages[0].find(QStringLiteral("Box0"))->rect.top();
    for (int k = 0; k < 40; ++k) {
        const Item* box = l.pages[0].find(QStringLiteral("Box%1").arg(k));
        ASSERT_TRUE(box);
        ASSERT_EQ(box->printedLines().size(), 2);
        // Each box is pushed down by the growth of every box above it. For example, box 3 starts
        // at top + 3 × (150 + step).
        EXPECT_EQ(box->rect.top(), top + k * (150 + step)) << k;
        EXPECT_EQ(box->rect.height(), 150 + step) << k;
    }
}

TEST(ReportLayout, WritesOnePdfPagePerPage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(writePdf(paginate(smallDesign(), rowsOf(120)), path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Matching "/Type /Page" followed by a line end skips "/Type /Pages". That leaves one match
    // per page: three for 120 rows.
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
    // The file must be longer than 8192 bytes so that its first 8192 bytes really cut it short.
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
    // A file that does not exist is not whole.
    EXPECT_FALSE(isWholePdf(dir.filePath(QStringLiteral("没有.pdf"))));
}

// Printing the preview to a PDF file on a full disk leaves no broken file, and the user is told which
// disk is full.
TEST(ReportLayout, PrintingToAPdfFileOnAFullDiskLeavesNoFileAndSaysSo) {
    ui::ScriptedPrompts prompts;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("小盘"));
    testing_support::SmallDisk disk(folder);
    // 10000 rows make output large enough to run out of room on the small disk while printing.
    ReportPreview preview(smallDesign(), rowsOf(10000), nullptr);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Full-page mode on QPrinter measures from the paper's edge rather than from the printable
    // area.
    printer.setFullPage(true);
    const QString path = folder + QStringLiteral("/报表.pdf");
    printer.setOutputFileName(path);
    // Emitting paintRequested drives the preview's printing, here while the disk has no room.
    disk.whileFull([&] { emit preview.paintRequested(&printer); });
    EXPECT_FALSE(QFile::exists(path));
    // Hidden files are listed too, so no temporary file can be left behind in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Exactly one prompt is shown, and its text names the path whose disk is full.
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
    // Trailing whitespace is trimmed before checking that the file ends with the PDF end marker.
    EXPECT_TRUE(f.readAll().trimmed().endsWith("%%EOF"));
}

} // namespace
