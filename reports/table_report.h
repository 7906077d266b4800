#pragma once
// The table report "DataReport3": its stored design (fourteen hidden columns), the layout of the chosen
// fields onto it, and the settings of the print setup dialog written into its elements.
#include "platform/report/report_data.h"
#include "platform/report/report_design.h"

#include <QStringList>
#include <vector>

namespace reports {

report::ReportDesign TableReportDesign();

// Shows the chosen fields as the first columns, left to right from 190 twips, with a separator after every
// column but the last; the other field boxes stay hidden and name the last chosen field. A column is
// `widths` units wide, and wider when its heading or the longest of the `rows` it prints needs more in
// the printing font: the room left on the page goes to the columns short of it, evenly, and a text that
// still does not fit wraps in its cell. A column of numbers or dates prints each whole, on one line, in
// smaller type where it must.
void LayOutTableReport(report::ReportDesign& design, const QStringList& fields,
                       const std::vector<double>& widths, const report::ReportData& rows);

// What the print setup dialog chose.
struct PrintSetup {
    QString title;
    int titleAlignment = report::AlignCentre;
    bool printTitle = true;
    QString footer;
    int footerAlignment = report::AlignLeft;
    bool printFooter = true;
    bool printPageNumbers = true;
    int contentsAlignment = report::AlignLeft;
};

// Writes the settings into the title, the footer, the page-number line and the fourteen field boxes.
void ApplyPrintSetup(report::ReportDesign& design, const PrintSetup& setup);

} // namespace reports
