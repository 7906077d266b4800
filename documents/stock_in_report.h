#pragma once
// "DataReport1", "打印预览": the printed stock-in document. One line per row of the document, the header
// values and page numbers on every page, the sums of 数量 and 总价 after the last line; title, footer and
// what is shown come from 入库报表设置. Figures, the date, the document number and the page numbers are
// whole texts (report::Element::whole): never broken across lines.
#include "core/schema_names.h"
#include "platform/report/report_design.h"

#include <QDate>
#include <QString>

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
