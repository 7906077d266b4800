#pragma once
// "DataReport2": the printed stock-out document, the stock-in document's design under its own name and
// captions. Title, footer and what is shown come from 出库报表设置 (领料报表设置 for an industrial
// company's requisitions), read by column position.
#include "platform/report/report_design.h"

#include <QDate>
#include <QString>

namespace reports {
struct PrintLayout;
}

namespace documents {

report::ReportDesign StockOutReportDesign();

// The page header: captions from the table's field names (number, party, date) followed by "：", the
// values trimmed, the date as "yyyy年MM月dd日".
struct StockOutReportHeader {
    QString numberField, partyField, dateField;
    QString number, party, person;
    QDate date;
};
void FillStockOutReportHeader(report::ReportDesign& design, const StockOutReportHeader& header);
// Title and footer from the first settings row; the switches of the last row, by position, each showing or
// hiding its caption and value.
void ApplyStockOutReportSettings(report::ReportDesign& design, const reports::PrintLayout& layout);

} // namespace documents
