#pragma once
// "DataReport1", "打印预览": the printed stock-in document. One line per row of the document, the header
// values and page numbers on every page, the sums of 数量 and 总价 after the last line; title, footer and
// what is shown come from 入库报表设置. Figures, the date, the document number and the page numbers are
// whole texts (report::Element::whole): never broken across lines.
#include "core/schema_names.h"
#include "platform/report/report_design.h"

#include <QDate>
#include <QString>

namespace report {
struct ReportData;
}
namespace reports {
struct PrintLayout;
}

namespace documents {

inline const QString& PrintSettingsTable = core::tables::StockInPrintLayout;

// Sets the caption, or shows or hides, every element of that name in the design's sections.
void setCaption(report::ReportDesign& d, const QString& name, const QString& text);
void setVisible(report::ReportDesign& d, const QString& name, bool visible);

// The design as it is before a print fills it.
report::ReportDesign StockInReportDesign();

// Makes the figure columns (数量, 单价, 总价) as wide as their widest printed value, and the sums below
// them, need on one line. The room comes from the text columns: first what their texts leave unused, then,
// the widest first, down to the width of their headings, their texts wrapping the more. Headings, boxes,
// rules and the totals' row follow the columns; with figures that fit, the design stays as it is. When the
// text columns have no more to give, the figure columns keep what there is and a figure wider than its box
// prints in smaller type. For a design as StockInReportDesign or StockOutReportDesign make it.
void FitColumnsToFigures(report::ReportDesign& design, const report::ReportData& rows);

// The four values of the page header.
struct StockInReportHeader {
    QString supplier, number, person;
    QDate date;
};
// Fills the page header values (trimmed; the date as "yyyy年MM月dd日").
void FillStockInReportHeader(report::ReportDesign& design, const StockInReportHeader& header);
// Title and footer texts from the first settings row, each switch of the last row showing or hiding its
// caption and value.
void ApplyStockInReportSettings(report::ReportDesign& design, const reports::PrintLayout& layout);

} // namespace documents
