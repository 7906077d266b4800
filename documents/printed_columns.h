#pragma once
// The columns of the printed stock-in and stock-out documents (the stock-out form is the stock-in form
// under its own captions): where each lies as designed, and their fitting to the figures a print holds.
#include "platform/report/report_design.h"

#include <QByteArray>
#include <span>

namespace report {
struct ReportData;
}

namespace documents {

// One column of the lines: its heading, the box of its values and the rule that closes it, in twips.
struct PrintedColumn {
    const char* heading;
    const char* headingName;
    int from, to;
    const char* boxName;
    const char* field;
    int boxLeft, boxWidth;
    bool figure; // right-aligned and never broken; a text column wraps
};
// 产品名称, 规格型号, 单位, 数量, 单价, 总价, 备注, left to right.
std::span<const PrintedColumn> PrintedColumns();
// The columns the report footer's rules close: the sum of 数量 ends with the first, the sum of 总价 with
// the second.
inline constexpr int QuantityColumn = 3, TotalColumn = 5;
// The frame the columns fill: its left edge, its width and the height of a line's row.
struct PrintedFrame {
    static constexpr int Left = 390, Width = 10875, RowHeight = 345;
};
// The rule that closes a column (every column but the last): kind and the column's number from 1.
QByteArray RuleName(const char* kind, int column);

// Makes the figure columns (数量, 单价, 总价) as wide as their widest printed value, and the sums below
// them, need on one line. The room comes from the text columns: first what their texts leave unused, then,
// the widest first, down to the width of their headings, their texts wrapping the more. Headings, boxes,
// rules and the totals' row follow the columns; with figures that fit, the design stays as it is. When the
// text columns have no more to give, the figure columns keep what there is and a figure wider than its box
// prints in smaller type. For a design as StockInReportDesign or StockOutReportDesign make it.
void FitColumnsToFigures(report::ReportDesign& design, const report::ReportData& rows);

} // namespace documents
