/*
 * Builds the stored design of the table report and fills it in for one print run.
 * TableReportDesign makes the five bands: fourteen column headings, fourteen field boxes and their
 * separator lines, all placed at left 0 with width 0. LayOutTableReport binds the chosen fields to
 * the first boxes in detail-band order. It sizes each column from the given widths, widened to fit
 * its heading and values, and places the columns left to right with separators. ApplyPrintSetup
 * writes the print dialog's choices into elements looked up by name. Both functions find elements
 * by the names given here, and they skip any name they cannot find.
 */
#include "reports/table_report.h"

#include "platform/report/column_fit.h"
#include "platform/report/report_layout.h"
#include "platform/vb/vb.h"
#include "reports/table_print.h"

#include <algorithm>
#include <cmath>

namespace reports {

using report::ReportDesign;

report::ReportDesign TableReportDesign() {
    using namespace report;
    ReportDesign d;
    d.name = QStringLiteral("DataReport3");
    d.caption = QStringLiteral("打印预览");
    d.width = 11535;
    const Font title{QStringLiteral("宋体"), 18, true};
    const Font pageLine{QStringLiteral("宋体"), 9, true};
    const Font heading{QStringLiteral("宋体"), 10.5, true};
    const Font cell{QStringLiteral("宋体"), 10.5, false};

    d.section(ReportDesign::ReportHeader) = {QStringLiteral("Section4"), 0, {}};

    Section header{QStringLiteral("Section2"), 1590, {}};
    header.elements.push_back(label(QStringLiteral("Label0"), 165, 420, 11130, 405,
                                    QStringLiteral("客户资料"), title, AlignCentre));
    header.elements.push_back(
        label(QStringLiteral("Label41"), 8715, 1035, 480, 225, QStringLiteral("第："), pageLine));
    header.elements.push_back(
        label(QStringLiteral("Label42"), 9090, 1020, 435, 240, QStringLiteral("%p"), pageLine));
    header.elements.push_back(
        label(QStringLiteral("Label43"), 9405, 1035, 840, 225, QStringLiteral("页 共："), pageLine));
    header.elements.push_back(
        label(QStringLiteral("Label44"), 10035, 1035, 345, 225, QStringLiteral("%P"), pageLine));
    header.elements.push_back(
        label(QStringLiteral("Label45"), 10380, 1050, 330, 225, QStringLiteral("页"), pageLine));
    header.elements.push_back(shape(QStringLiteral("Shape2"), 165, 1245, 11175, 345));
    // Headings "Label1" to "Label14" start out hidden with their number as caption;
    // LayOutTableReport replaces the caption with the field name.
    for (int k = 1; k <= MaxPrintFields; ++k)
        header.elements.push_back(label(QStringLiteral("Label%1").arg(k), 0, 1320, 0, 255, QString::number(k),
                                        heading, AlignCentre, false));
    // There is one line fewer than columns, because a separator follows every column except the
    // last.
    for (int k = 1; k <= MaxPrintFields - 1; ++k)
        header.elements.push_back(line(QStringLiteral("Line%1").arg(k), 0, 1245, 0, 345, false));
    d.section(ReportDesign::PageHeader) = header;

    Section detail{QStringLiteral("Section1"), 345, {}};
    detail.elements.push_back(shape(QStringLiteral("Shape1"), 165, 0, 11175, 345));
    for (int k = 1; k <= MaxPrintFields; ++k)
        detail.elements.push_back(textBox(QStringLiteral("Text%1").arg(k), 0, 75, 0, 270, QString::number(k),
                                          cell, AlignCentre, false));
    // The detail separators are numbered from 21 ("Line21" to "Line34"), so LayOutTableReport
    // finds the one after column i as "Line" plus i + 20.
    for (int k = 21; k <= 20 + MaxPrintFields; ++k)
        detail.elements.push_back(line(QStringLiteral("Line%1").arg(k), 0, 0, 0, 345, false));
    d.section(ReportDesign::Detail) = detail;

    d.section(ReportDesign::PageFooter) = {QStringLiteral("Section3"), 0, {}};

    Section footer{QStringLiteral("Section5"), 465, {}};
    // The footer label starts empty; ApplyPrintSetup writes its text.
    footer.elements.push_back(label(QStringLiteral("Label15"), 165, 165, 11160, 240, QString(), cell));
    d.section(ReportDesign::ReportFooter) = footer;
    return d;
}

namespace {

// The left edge of the first column in twips. It also fixes the right edge when the detail frame
// is missing: 190 + 10940.
constexpr int FirstColumnLeft = 190;

// Whether a column prints numbers or dates: a value of its own and no text among them.
bool FiguresOrDates(const report::ReportData& rows, int column) {
    bool any = false;
    // A negative column, meaning the field is not in the rows, skips the loop and gives false.
    // Empty values are passed over, so Int, empty, Double gives true, and Int then a string
    // returns false at the string.
    for (size_t r = 0; column >= 0 && r < rows.rows.size(); ++r) {
        switch (rows.rows[r].at(column).typeId()) {
        case QMetaType::UnknownType:
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            any = true;
            break;
        default:
            return false;
        }
    }
    return any;
}

} // namespace

void LayOutTableReport(report::ReportDesign& design, const QStringList& fields,
                       const std::vector<double>& widths, const report::ReportData& rows) {
    const int chosen = static_cast<int>(fields.size());
    if (chosen == 0) return;
    // The chosen columns' elements, in the order of the detail band.
    std::vector<report::Element*> boxes;
    int k = 0;
    // Boxes are matched to fields by their order among the "RptTextBox" elements, not by their
    // names.
    for (report::Element& box : design.section(ReportDesign::Detail).elements) {
        if (box.typeName() != QLatin1String("RptTextBox")) continue;
        ++k;
        // Boxes past the chosen count stay hidden but name the last chosen field; with 3 chosen,
        // boxes 4 to 14 all name the third field.
        if (k > chosen) {
            box.dataField = fields.at(chosen - 1);
            continue;
        }
        box.dataField = fields.at(k - 1);
        box.whole = FiguresOrDates(rows, rows.fieldIndex(box.dataField));
        boxes.push_back(&box);
    }
    std::vector<int> twips, needed;
    std::vector<report::Element*> headings;
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Width units become twips by rounding; for example, 12.5 units × 104 gives 1300 twips.
        twips.push_back(static_cast<int>(std::lround(widths.at(i) * TwipsPerWidthUnit)));
        report::Element* heading =
            design.element(ReportDesign::PageHeader, QStringLiteral("Label%1").arg(i + 1));
        if (heading) heading->caption = fields.at(static_cast<int>(i));
        // A column needs to print its heading and its longest value on one line.
        needed.push_back(heading ? std::max(report::neededWidth(heading->font, heading->caption),
                                            report::valuesWidth(*boxes[i], rows))
                                 : 0);
        headings.push_back(heading);
    }
    // The rows' frame closes the last column.
    const report::Element* frame = design.element(ReportDesign::Detail, QStringLiteral("Shape1"));
    // With the stored frame, the right edge is 165 + 11175 = 11340, which leaves a span of 11340 −
    // 190 = 11150 twips for the columns.
    const int right = frame ? frame->left + frame->width : FirstColumnLeft + PaperWidthTwips;
    int used = 0;
    for (int w : twips)
        used += w;
    // The room passed on is the span minus the columns' sum; columns of 5000 and 4000 twips leave
    // 11150 − 9000 = 2150.
    report::widen(twips, needed, right - FirstColumnLeft - used);

    // Each column starts where the previous one ended, and its heading takes the same left edge
    // and width, so the header and the rows line up.
    int x = FirstColumnLeft;
    for (int i = 1; i <= static_cast<int>(boxes.size()); ++i) {
        const int width = twips[i - 1];
        report::Element& box = *boxes[i - 1];
        box.width = width;
        box.left = x;
        box.visible = true;
        if (report::Element* heading = headings[i - 1]) {
            heading->width = width;
            heading->left = x;
            heading->visible = true;
        }
        // The separator after column i sits at its right edge, in both the detail band ("Line" i +
        // 20) and the header ("Line" i); the last chosen column gets none.
        if (i != chosen) {
            for (report::Element* separator :
                 {design.element(ReportDesign::Detail, QStringLiteral("Line%1").arg(i + 20)),
                  design.element(ReportDesign::PageHeader, QStringLiteral("Line%1").arg(i))})
                if (separator) {
                    separator->left = x + width;
                    separator->visible = true;
                }
        }
        x += width;
    }
}

void ApplyPrintSetup(report::ReportDesign& design, const PrintSetup& setup) {
    if (report::Element* title = design.element(ReportDesign::PageHeader, QStringLiteral("Label0"))) {
        // The title is trimmed; the footer text is written as given.
        title->caption = vb::Trim(setup.title);
        title->alignment = setup.titleAlignment;
        // The flags only hide: when a flag is true, the element keeps the visibility the design
        // gave it.
        if (!setup.printTitle) title->visible = false;
    }
    if (report::Element* footer = design.element(ReportDesign::ReportFooter, QStringLiteral("Label15"))) {
        footer->caption = setup.footer;
        footer->alignment = setup.footerAlignment;
        if (!setup.printFooter) footer->visible = false;
    }
    // The page-number line is the five labels "Label41" to "Label45", that is "第：", "%p", "页 共：",
    // "%P" and "页".
    if (!setup.printPageNumbers)
        for (int i = 1; i <= 5; ++i)
            if (report::Element* e =
                    design.element(ReportDesign::PageHeader, QStringLiteral("Label%1").arg(i + 40)))
                e->visible = false;
    // The alignment goes to all fourteen boxes, shown or hidden.
    for (int i = 1; i <= MaxPrintFields; ++i)
        if (report::Element* box = design.element(ReportDesign::Detail, QStringLiteral("Text%1").arg(i)))
            box->alignment = setup.contentsAlignment;
}

} // namespace reports
