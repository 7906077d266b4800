// The columns of the printed stock-in and stock-out documents fitted to the figures they print.
#include "documents/printed_columns.h"
#include "documents/stock_in_report.h"
#include "documents/stock_out_report.h"
#include "platform/report/report_layout.h"
#include "tests/support/printed_whole.h"

#include <gtest/gtest.h>

namespace {

using report::ReportDesign;

// Lines of 产品名称, 规格型号, 单位, 数量, 单价, 总价, 备注.
report::ReportData linesOf(const std::vector<QVariantList>& rows) {
    report::ReportData data;
    data.fields = QStringList{"产品名称", "规格型号", "单位", "数量", "单价", "总价", "备注"};
    data.rows = rows;
    return data;
}

const report::Item& itemOf(const report::Layout& l, const char* name) {
    const report::Item* i = l.pages.at(0).find(QString::fromUtf8(name));
    if (!i) throw std::runtime_error(std::string("no printed ") + name);
    return *i;
}

// The column headings' lefts and widths, left to right.
std::vector<std::pair<int, int>> headings(const ReportDesign& d) {
    std::vector<std::pair<int, int>> out;
    for (const char* name : {"Label1", "Label12", "Label13", "Label14", "Label22", "Label15", "Label16"}) {
        const report::Element* e = d.element(ReportDesign::PageHeader, QString::fromUtf8(name));
        out.emplace_back(e->left, e->width);
    }
    return out;
}

TEST(PrintedDocumentColumns, FiguresThatFitLeaveTheDesignAsItIs) {
    const auto rows =
        linesOf({{"螺丝", "M6", "个", 0.7, 12345.5, 8641.85, "月底前付清余款，到货后验收合格再付。"},
                 {"垫圈", "6mm", "包", 2.35, 0.1, 0.235, " "}});
    for (const ReportDesign& designed :
         {documents::StockInReportDesign(), documents::StockOutReportDesign()}) {
        SCOPED_TRACE(designed.name.toStdString());
        ReportDesign fitted = designed;
        documents::FitColumnsToFigures(fitted, rows);
        for (int s = ReportDesign::ReportHeader; s <= ReportDesign::ReportFooter; ++s) {
            ASSERT_EQ(fitted.section(s).elements.size(), designed.section(s).elements.size());
            for (size_t i = 0; i < designed.section(s).elements.size(); ++i) {
                const report::Element &a = designed.section(s).elements[i],
                                      &b = fitted.section(s).elements[i];
                EXPECT_EQ(std::tie(b.left, b.width), std::tie(a.left, a.width)) << a.name.toStdString();
            }
        }
    }
}

// The figure columns widen by the room the short names, models and units leave unused: these stay on one
// line, and the long remark keeps its column.
TEST(PrintedDocumentColumns, TheRoomTextsLeaveUnusedGoesFirst) {
    const QString remark = "月底前付清余款，到货后验收合格再付。";
    const auto rows = linesOf({{"螺丝", "M6", "个", -1234567.89, 12345678.9, -15241578753238.8, remark}});
    ReportDesign d = documents::StockInReportDesign();
    const auto designed = headings(d);
    documents::FitColumnsToFigures(d, rows);
    const auto fitted = headings(d);
    EXPECT_EQ(fitted.back(), designed.back()) << "the remark's column";
    EXPECT_LT(fitted[0].second, designed[0].second);
    EXPECT_LT(fitted[1].second, designed[1].second);
    // Side by side, across the designed frame.
    for (size_t i = 1; i < fitted.size(); ++i)
        EXPECT_EQ(fitted[i].first, fitted[i - 1].first + fitted[i - 1].second);
    const report::Layout l = report::paginate(d, rows);
    EXPECT_EQ(testing_support::cutTexts(l), QStringList());
    for (const char* figure : {"Text4", "Text7", "Text5", "Function1", "Function2"})
        EXPECT_EQ(itemOf(l, figure).printedLines().size(), 1) << figure;
    for (const char* text : {"Text1", "Text2", "Text3"})
        EXPECT_EQ(itemOf(l, text).printedLines().size(), 1) << text;
    EXPECT_EQ(itemOf(l, "Text6").printedLines(),
              itemOf(report::paginate(documents::StockInReportDesign(), rows), "Text6").printedLines())
        << "the remark wraps as designed";
}

// Figures wider than all the room the text columns can give (no window takes them): the text columns keep
// their headings on one line, the figures share what is left and print on one line in smaller type.
TEST(PrintedDocumentColumns, FiguresBeyondAllTheRoomPrintOnOneLineInSmallerType) {
    const QString forty = QString("1234567890").repeated(4);
    const QString name = QString("不锈钢内六角圆柱头螺钉").repeated(3);
    const auto rows = linesOf({{name, "M6×20 A2-70 DIN912", "千克", forty, forty, forty, name}});
    ReportDesign d = documents::StockOutReportDesign();
    documents::FitColumnsToFigures(d, rows);
    const auto fitted = headings(d);
    EXPECT_EQ(fitted.back().first + fitted.back().second, 390 + 10875);
    const report::Layout l = report::paginate(d, rows);
    EXPECT_EQ(testing_support::cutTexts(l), QStringList());
    for (const char* heading : {"Label1", "Label12", "Label13", "Label14", "Label22", "Label15", "Label16"})
        EXPECT_EQ(itemOf(l, heading).printedLines().size(), 1) << heading;
    for (const char* figure : {"Text4", "Text7", "Text5"}) {
        EXPECT_EQ(itemOf(l, figure).printedLines(), QStringList{forty}) << figure;
        EXPECT_LT(itemOf(l, figure).font.pointSize, 10.5) << figure;
    }
    EXPECT_GT(itemOf(l, "Text1").printedLines().size(), 5);
}

} // namespace
