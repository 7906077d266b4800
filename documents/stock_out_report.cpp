/*
 * Derives the printed stock-out document from the stock-in design. It keeps the same elements,
 * gives the design its own name and changes four captions, then fills and switches it in the same
 * way. The header filler rewrites the three captions again from the source table's field names, so
 * the printed captions follow whichever table a print comes from. Settings switches are matched to
 * items by position through a fixed list, not by switch column name.
 */
#include "documents/stock_out_report.h"

#include "documents/stock_in_report.h"
#include "platform/vb/vb.h"
#include "reports/settings_tables.h"

namespace documents {
using report::ReportDesign;

ReportDesign StockOutReportDesign() {
    // Every change to the stock-in design carries over here; only the name and the captions of
    // Label4 and Label8 to Label10 differ.
    ReportDesign d = StockInReportDesign();
    d.name = QStringLiteral("DataReport2");
    setCaption(d, QStringLiteral("Label4"), QStringLiteral("出 库 单"));
    setCaption(d, QStringLiteral("Label9"), QStringLiteral("购货单位："));
    setCaption(d, QStringLiteral("Label8"), QStringLiteral("出货单号："));
    setCaption(d, QStringLiteral("Label10"), QStringLiteral("供货日期："));
    return d;
}

void FillStockOutReportHeader(ReportDesign& design, const StockOutReportHeader& h) {
    const QString colon = QStringLiteral("：");
    // The captions set by StockOutReportDesign are replaced on every fill: a numberField of " 出货单号
    // " is trimmed and prints as "出货单号：".
    setCaption(design, QStringLiteral("Label9"), vb::Trim(h.partyField) + colon);
    setCaption(design, QStringLiteral("Label8"), vb::Trim(h.numberField) + colon);
    setCaption(design, QStringLiteral("Label10"), vb::Trim(h.dateField) + colon);
    setCaption(design, QStringLiteral("Label17"), vb::Trim(h.party));
    setCaption(design, QStringLiteral("Label18"), vb::Trim(h.number));
    setCaption(design, QStringLiteral("Label19"), h.date.toString(QStringLiteral("yyyy年MM月dd日")));
    setCaption(design, QStringLiteral("Label20"), vb::Trim(h.person));
}

void ApplyStockOutReportSettings(ReportDesign& design, const reports::PrintLayout& layout) {
    // Column positions of both settings tables: title, footer, party, number, date, person, mark.
    static const QStringList items[] = {{QStringLiteral("Label4")},
                                        {QStringLiteral("Label24")},
                                        {QStringLiteral("Label9"), QStringLiteral("Label17")},
                                        {QStringLiteral("Label8"), QStringLiteral("Label18")},
                                        {QStringLiteral("Label10"), QStringLiteral("Label19")},
                                        {QStringLiteral("Label11"), QStringLiteral("Label20")},
                                        {QStringLiteral("Label23")}};
    setCaption(design, QStringLiteral("Label4"), layout.title);
    setCaption(design, QStringLiteral("Label24"), layout.footer);
    // Switch i maps to items[i]. Switches beyond the seventh are ignored, and a shorter switch
    // list applies only its first entries.
    for (size_t i = 0; i < layout.switches.size() && i < std::size(items); ++i)
        for (const QString& item : items[i])
            setVisible(design, item, layout.switches[i]);
}

} // namespace documents
