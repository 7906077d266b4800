#include "reports/table_report.h"

#include "platform/vb/vb.h"
#include "reports/table_print.h"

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
    for (int k = 1; k <= MaxPrintFields; ++k)
        header.elements.push_back(label(QStringLiteral("Label%1").arg(k), 0, 1320, 0, 255, QString::number(k),
                                        heading, AlignCentre, false));
    for (int k = 1; k <= MaxPrintFields - 1; ++k)
        header.elements.push_back(line(QStringLiteral("Line%1").arg(k), 0, 1245, 0, 345, false));
    d.section(ReportDesign::PageHeader) = header;

    Section detail{QStringLiteral("Section1"), 345, {}};
    detail.elements.push_back(shape(QStringLiteral("Shape1"), 165, 0, 11175, 345));
    for (int k = 1; k <= MaxPrintFields; ++k)
        detail.elements.push_back(textBox(QStringLiteral("Text%1").arg(k), 0, 75, 0, 270, QString::number(k),
                                          cell, AlignCentre, false));
    for (int k = 21; k <= 20 + MaxPrintFields; ++k)
        detail.elements.push_back(line(QStringLiteral("Line%1").arg(k), 0, 0, 0, 345, false));
    d.section(ReportDesign::Detail) = detail;

    d.section(ReportDesign::PageFooter) = {QStringLiteral("Section3"), 0, {}};

    Section footer{QStringLiteral("Section5"), 465, {}};
    footer.elements.push_back(label(QStringLiteral("Label15"), 165, 165, 11160, 240, QString(), cell));
    d.section(ReportDesign::ReportFooter) = footer;
    return d;
}

void LayOutTableReport(report::ReportDesign& design, const QStringList& fields,
                       const std::vector<double>& widths) {
    const int chosen = static_cast<int>(fields.size());
    if (chosen == 0) return;
    int x = 190;
    int k = 0;
    for (report::Element& box : design.section(ReportDesign::Detail).elements) {
        if (box.typeName() != QLatin1String("RptTextBox")) continue;
        ++k;
        if (k > chosen) {
            box.dataField = fields.at(chosen - 1);
            continue;
        }
        const int width = static_cast<int>(std::lround(widths.at(k - 1) * TwipsPerWidthUnit));
        box.dataField = fields.at(k - 1);
        box.width = width;
        box.left = x;
        box.visible = true;
        if (report::Element* heading =
                design.element(ReportDesign::PageHeader, QStringLiteral("Label%1").arg(k))) {
            heading->caption = fields.at(k - 1);
            heading->width = width;
            heading->left = x;
            heading->visible = true;
        }
        if (k != chosen) {
            for (report::Element* separator :
                 {design.element(ReportDesign::Detail, QStringLiteral("Line%1").arg(k + 20)),
                  design.element(ReportDesign::PageHeader, QStringLiteral("Line%1").arg(k))})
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
        title->caption = vb::Trim(setup.title);
        title->alignment = setup.titleAlignment;
        if (!setup.printTitle) title->visible = false;
    }
    if (report::Element* footer = design.element(ReportDesign::ReportFooter, QStringLiteral("Label15"))) {
        footer->caption = setup.footer;
        footer->alignment = setup.footerAlignment;
        if (!setup.printFooter) footer->visible = false;
    }
    if (!setup.printPageNumbers)
        for (int i = 1; i <= 5; ++i)
            if (report::Element* e =
                    design.element(ReportDesign::PageHeader, QStringLiteral("Label%1").arg(i + 40)))
                e->visible = false;
    for (int i = 1; i <= MaxPrintFields; ++i)
        if (report::Element* box = design.element(ReportDesign::Detail, QStringLiteral("Text%1").arg(i)))
            box->alignment = setup.contentsAlignment;
}

} // namespace reports
