/*
 * Builds the design of the printed stock-in document and the two steps that fill it before a
 * print. FillStockInReportHeader writes the header values into Label17 to Label20.
 * ApplyStockInReportSettings writes the title and footer and shows or hides caption and value
 * pairs by switch. Both go through setCaption and setVisible, which find elements by name in every
 * section, so an element's name is the only link between the design and its fillers. Column
 * headings, detail boxes and rules come from PrintedColumns, one of each per column.
 */
#include "documents/stock_in_report.h"

#include "documents/printed_columns.h"
#include "platform/vb/vb.h"
#include "reports/settings_tables.h"

namespace documents {

using report::Font;
using report::ReportDesign;

namespace {

// Every text of the design uses this face. The four fonts differ only in size and weight: title,
// captions and page numbers are bold, values are plain.
const QString Song = QStringLiteral("宋体");
const Font Title{Song, 21.75, true};
const Font Caption{Song, 10.5, true};
const Font Value{Song, 10.5, false};
const Font PageNumber{Song, 9, true};

// The heading box, each detail line and the totals row share the printed frame's left edge, width
// and row height, so their outlines line up.
constexpr int BoxLeft = PrintedFrame::Left, BoxWidth = PrintedFrame::Width,
              BandHeight = PrintedFrame::RowHeight;

// Element names and captions are written as UTF-8 char literals and go through this to become
// QStrings.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The items each switch column shows or hides.
const QStringList& ItemsOfSwitch(const QString& column) {
    // The keys are switch column names of the settings table. A column name is trimmed before the
    // lookup, so surrounding spaces in the stored name still match.
    static const QHash<QString, QStringList> items{
        {QStringLiteral("报表头"), {QStringLiteral("Label4")}},
        {QStringLiteral("报表脚"), {QStringLiteral("Label24")}},
        {QStringLiteral("供货单位"), {QStringLiteral("Label9"), QStringLiteral("Label17")}},
        {QStringLiteral("入库单号"), {QStringLiteral("Label8"), QStringLiteral("Label18")}},
        {QStringLiteral("供货日期"), {QStringLiteral("Label10"), QStringLiteral("Label19")}},
        {QStringLiteral("经办人员"), {QStringLiteral("Label11"), QStringLiteral("Label20")}},
        {QStringLiteral("软件商标"), {QStringLiteral("Label23")}},
    };
    // A switch column not listed above finds this empty list, so its switch changes nothing.
    static const QStringList none;
    const auto it = items.find(vb::Trim(column));
    return it == items.end() ? none : *it;
}

} // namespace

// Walks every section index from ReportHeader to ReportFooter and changes every element of that
// name. A name used in two sections is changed in both; an unknown name changes nothing.
void setCaption(report::ReportDesign& d, const QString& name, const QString& text) {
    for (int s = ReportDesign::ReportHeader; s <= ReportDesign::ReportFooter; ++s)
        if (report::Element* e = d.element(s, name)) e->caption = text;
}

void setVisible(report::ReportDesign& d, const QString& name, bool visible) {
    for (int s = ReportDesign::ReportHeader; s <= ReportDesign::ReportFooter; ++s)
        if (report::Element* e = d.element(s, name)) e->visible = visible;
}

ReportDesign StockInReportDesign() {
    ReportDesign d;
    d.name = QStringLiteral("DataReport1");
    d.caption = QStringLiteral("打印预览");
    // The page is the frame with a margin of BoxLeft on each side.
    d.width = BoxLeft + BoxWidth + BoxLeft;
    const char* names[5] = {"Section2", "Section6", "Section1", "Section7", "Section3"};
    // Heights are set by section index; a section of height 0 takes no space on the page.
    const int heights[5] = {0, 2355, BandHeight, 0, 1020};
    for (int i = 0; i < 5; ++i) {
        d.sections[i].name = u(names[i]);
        d.sections[i].height = heights[i];
    }

    auto& page = d.section(ReportDesign::PageHeader).elements;
    using report::label;
    page.push_back(label("Label4", 435, 510, 10740, 555, u("入 库 单"), Title, report::AlignCentre));
    page.push_back(label("Label9", 435, 1140, 1275, 240, u("供货单位："), Caption));
    // FillStockInReportHeader overwrites the captions of Label17 to Label20 with the document's
    // values before a print.
    page.push_back(label("Label17", 1515, 1140, 8130, 240, u("供货单位：1"), Value));
    page.push_back(label("Label8", 435, 1605, 1275, 240, u("入库单号："), Caption));
    page.push_back(label("Label18", 1500, 1605, 1890, 240, u("供货单位：2"), Value));
    page.back().whole = true;
    page.push_back(label("Label10", 3465, 1590, 1275, 240, u("供货日期："), Caption));
    page.push_back(label("Label19", 4515, 1590, 2160, 240, u("供货单位：3"), Value));
    page.back().whole = true;
    page.push_back(label("Label11", 6840, 1575, 1275, 240, u("经办人员："), Caption));
    page.push_back(label("Label20", 7905, 1575, 1125, 240, u("供货单位：4"), Value));
    // The page line holds its captions and page numbers of three digits on one line each.
    page.push_back(label("Label2", 9105, 1740, 420, 180, u("第："), PageNumber));
    page.push_back(
        label("Label3", 9525, 1740, 360, 180, QStringLiteral("%p"), PageNumber, report::AlignCentre));
    page.back().whole = true;
    page.push_back(label("Label5", 9885, 1740, 660, 180, u("页 共："), PageNumber));
    page.push_back(
        label("Label6", 10545, 1740, 360, 180, QStringLiteral("%P"), PageNumber, report::AlignCentre));
    page.back().whole = true;
    page.push_back(label("Label7", 10905, 1740, 360, 180, u("页"), PageNumber));
    // Two rules 15 units apart form a double line under the header values, from x 405 to the
    // frame's right edge.
    page.push_back(report::line("Line1", 405, 1920, BoxLeft + BoxWidth - 405, 0));
    page.push_back(report::line("Line2", 405, 1935, BoxLeft + BoxWidth - 405, 0));
    // Shape1 outlines the heading row: it starts at 2010, the headings sit at 2085 inside it, and
    // the heading rules below span the same BandHeight from 2010.
    page.push_back(report::shape("Shape1", BoxLeft, 2010, BoxWidth, BandHeight));

    auto& detail = d.section(ReportDesign::Detail).elements;
    detail.push_back(report::shape("Shape2", BoxLeft, 0, BoxWidth, BandHeight));
    // Each printed column adds a heading to the page header and a text box bound to its field to
    // the detail. Figures are aligned right and kept whole. A rule goes at each column's right
    // edge in both bands, except after the last column, so 6 columns give 5 rules per band.
    const auto columns = PrintedColumns();
    for (int i = 0; i < int(columns.size()); ++i) {
        const PrintedColumn& c = columns[i];
        page.push_back(label(u(c.headingName), c.from, 2085, c.to - c.from, 255, u(c.heading), Caption,
                             report::AlignCentre));
        detail.push_back(report::textBox(u(c.boxName), c.boxLeft, 90, c.boxWidth, 255, u(c.field), Value,
                                         c.figure ? report::AlignRight : report::AlignLeft));
        detail.back().whole = c.figure;
        if (i + 1 == int(columns.size())) continue;
        page.push_back(report::line(u(RuleName("HeadRule", i).constData()), c.to, 2010, 0, BandHeight));
        detail.push_back(report::line(u(RuleName("LineRule", i).constData()), c.to, 0, 0, BandHeight));
    }

    auto& footer = d.section(ReportDesign::ReportFooter).elements;
    footer.push_back(report::shape("Shape3", BoxLeft, 0, BoxWidth, BandHeight));
    // In the totals row only the quantity and total columns keep a rule at their right edges, so
    // their sums sit in their own cells.
    footer.push_back(report::line("Line3", columns[QuantityColumn].to, 0, 0, BandHeight));
    footer.push_back(report::line("Line4", columns[TotalColumn].to, 0, 0, BandHeight));
    footer.push_back(label("Label21", 2265, 75, 1935, 240, u("合       计："), Font{Song, 12, true}));
    // Function1 and Function2 sum 数量 and 总价 over all detail lines. Their positions are fixed
    // numbers, not taken from the printed columns.
    report::Element quantity =
        report::textBox("Function1", 4545, 90, 2085, 255, u("数量"), Caption, report::AlignRight);
    quantity.aggregate = report::Aggregate::Sum;
    quantity.whole = true;
    footer.push_back(quantity);
    report::Element total =
        report::textBox("Function2", 6795, 75, 2220, 255, u("总价"), Caption, report::AlignRight);
    total.aggregate = report::Aggregate::Sum;
    total.whole = true;
    footer.push_back(total);
    // The footer text starts empty; ApplyStockInReportSettings gives it the layout's footer.
    footer.push_back(label("Label24", BoxLeft, 495, 10860, 225, QString(), Value));
    footer.push_back(label("Label23", 9255, 810, 2025, 210, u("【Numora】进销存软件"), PageNumber));
    return d;
}

void FillStockInReportHeader(ReportDesign& design, const StockInReportHeader& header) {
    setCaption(design, QStringLiteral("Label17"), vb::Trim(header.supplier));
    setCaption(design, QStringLiteral("Label18"), vb::Trim(header.number));
    // An invalid date gives an empty text here.
    setCaption(design, QStringLiteral("Label19"), header.date.toString(QStringLiteral("yyyy年MM月dd日")));
    setCaption(design, QStringLiteral("Label20"), vb::Trim(header.person));
}

void ApplyStockInReportSettings(ReportDesign& design, const reports::PrintLayout& layout) {
    setCaption(design, QStringLiteral("Label4"), layout.title);
    setCaption(design, QStringLiteral("Label24"), layout.footer);
    // The column name at position i picks the items and the switch at position i sets their
    // visibility. The loop stops at the shorter list, so 7 names with 5 switches apply only the
    // first 5.
    for (int i = 0; i < layout.columns.size() && i < static_cast<int>(layout.switches.size()); ++i)
        for (const QString& item : ItemsOfSwitch(layout.columns.at(i)))
            setVisible(design, item, layout.switches[i]);
}

} // namespace documents
