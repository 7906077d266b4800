#include "documents/printed_columns.h"

#include "platform/report/column_fit.h"
#include "platform/report/report_data.h"
#include "platform/report/report_layout.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace documents {

using report::ReportDesign;

namespace {

const PrintedColumn Columns[] = {
    {"产品名称", "Label1", 390, 2835, "Text1", "产品名称", 465, 2310, false},
    {"规格型号", "Label12", 2835, 4890, "Text2", "规格型号", 2925, 1905, false},
    {"单位", "Label13", 4890, 5640, "Text3", "单位", 4935, 660, false},
    {"数量", "Label14", 5640, 6645, "Text4", "数量", 5700, 900, true},
    {"单价", "Label22", 6645, 7635, "Text7", "单价", 6720, 870, true},
    {"总价", "Label15", 7635, 9030, "Text5", "总价", 7695, 1305, true},
    {"备    注", "Label16", 9030, 11265, "Text6", "备注", 9105, 2130, false},
};

QString u(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

std::span<const PrintedColumn> PrintedColumns() {
    return Columns;
}

QByteArray RuleName(const char* kind, int column) {
    return QByteArray(kind) + QByteArray::number(column + 1);
}

void FitColumnsToFigures(ReportDesign& d, const report::ReportData& rows) {
    auto element = [&](int section, const char* name) {
        report::Element* e = d.element(section, u(name));
        if (!e) throw std::logic_error(std::string("printed document without ") + name);
        return e;
    };
    auto sumText = [&](const report::Element& e) {
        const int field = rows.fieldIndex(e.dataField);
        return field < 0 ? QString() : report::displayText(rows.sum(field), e.format);
    };
    // Each column's width, and the least it keeps: a text column its heading's width (and before that the
    // width of its widest text), a figure column its designed width.
    const auto columns = PrintedColumns();
    const int count = int(columns.size());
    std::vector<int> width(count), least(count), used(count);
    std::vector<int> texts, figures;
    for (int i = 0; i < count; ++i) {
        const PrintedColumn& c = columns[i];
        width[i] = c.to - c.from;
        const report::Element* heading = element(ReportDesign::PageHeader, c.headingName);
        const report::Element* box = element(ReportDesign::Detail, c.boxName);
        least[i] =
            c.figure ? width[i] : std::min(width[i], report::neededWidth(heading->font, heading->caption));
        (c.figure ? figures : texts).push_back(i);
        int widest = least[i];
        const int beside = width[i] - box->width; // the column's room outside its box
        // No rows, or no such field (which the layout names), leave the column as designed.
        if (const int values = report::valuesWidth(*box, rows)) widest = std::max(widest, values + beside);
        if (c.figure)
            width[i] = widest;
        else
            used[i] = std::min(width[i], widest);
    }

    // The report footer as designed: the sum of 总价 between the rules closing 数量 and 总价, the sum of
    // 数量 ending at the first rule, its caption before it.
    report::Element* quantityRule = element(ReportDesign::ReportFooter, "Line3");
    report::Element* totalRule = element(ReportDesign::ReportFooter, "Line4");
    report::Element* quantitySum = element(ReportDesign::ReportFooter, "Function1");
    report::Element* totalSum = element(ReportDesign::ReportFooter, "Function2");
    report::Element* caption = element(ReportDesign::ReportFooter, "Label21");
    const int quantityGap = quantityRule->left - (quantitySum->left + quantitySum->width);
    const int totalBefore = totalSum->left - quantityRule->left;
    const int totalAfter = totalRule->left - (totalSum->left + totalSum->width);
    const int totalNeeds = report::neededWidth(totalSum->font, sumText(*totalSum)) + totalBefore + totalAfter;
    int between = 0;
    for (int i = QuantityColumn + 1; i <= TotalColumn; ++i)
        between += width[i];
    if (totalNeeds > between) width[TotalColumn] += totalNeeds - between;

    // The text columns give the room, first what their texts leave unused, then what makes them wrap;
    // what they cannot give the figure columns give back.
    int wanted = -PrintedFrame::Width;
    for (int w : width)
        wanted += w;
    wanted = report::giveUpRoom(width, used, texts, wanted);
    wanted = report::giveUpRoom(width, least, texts, wanted);
    // What the figure columns still lack prints in smaller type.
    (void)report::giveUpRoom(width, least, figures, wanted);

    int x = PrintedFrame::Left;
    for (int i = 0; i < count; ++i) {
        const PrintedColumn& c = columns[i];
        report::Element* heading = element(ReportDesign::PageHeader, c.headingName);
        heading->left = x;
        heading->width = width[i];
        report::Element* box = element(ReportDesign::Detail, c.boxName);
        box->left = x + (c.boxLeft - c.from);
        box->width = width[i] - (c.to - c.from - c.boxWidth);
        x += width[i];
        if (i + 1 < count) {
            element(ReportDesign::PageHeader, RuleName("HeadRule", i).constData())->left = x;
            element(ReportDesign::Detail, RuleName("LineRule", i).constData())->left = x;
        }
        if (i == QuantityColumn) quantityRule->left = x;
        if (i == TotalColumn) totalRule->left = x;
    }
    totalSum->left = quantityRule->left + totalBefore;
    totalSum->width = totalRule->left - totalAfter - totalSum->left;
    // The sum of 数量 reaches left as far as it needs, its caption moving before it.
    const int quantityEnd = quantityRule->left - quantityGap;
    quantitySum->width =
        std::min(std::max(quantitySum->width, report::neededWidth(quantitySum->font, sumText(*quantitySum))),
                 quantityEnd - PrintedFrame::Left);
    quantitySum->left = quantityEnd - quantitySum->width;
    if (caption->left + caption->width > quantitySum->left) {
        caption->width = std::min(caption->width, quantitySum->left - PrintedFrame::Left);
        caption->left = quantitySum->left - caption->width;
    }
}

} // namespace documents
