#include "documents/stock_in_report.h"

#include "platform/report/column_fit.h"
#include "platform/report/report_data.h"
#include "platform/report/report_layout.h"
#include "platform/vb/vb.h"
#include "reports/settings_tables.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace documents {

using report::Font;
using report::ReportDesign;

namespace {

const QString Song = QStringLiteral("宋体");
const Font Title{Song, 21.75, true};
const Font Caption{Song, 10.5, true};
const Font Value{Song, 10.5, false};
const Font PageNumber{Song, 9, true};

struct Column {
    const char* heading;
    const char* headingName;
    int from, to;
    const char* boxName;
    const char* field;
    int boxLeft, boxWidth;
    bool figure; // right-aligned and never broken; a text column wraps
};
const Column Columns[] = {
    {"产品名称", "Label1", 390, 2835, "Text1", "产品名称", 465, 2310, false},
    {"规格型号", "Label12", 2835, 4890, "Text2", "规格型号", 2925, 1905, false},
    {"单位", "Label13", 4890, 5640, "Text3", "单位", 4935, 660, false},
    {"数量", "Label14", 5640, 6645, "Text4", "数量", 5700, 900, true},
    {"单价", "Label22", 6645, 7635, "Text7", "单价", 6720, 870, true},
    {"总价", "Label15", 7635, 9030, "Text5", "总价", 7695, 1305, true},
    {"备    注", "Label16", 9030, 11265, "Text6", "备注", 9105, 2130, false},
};
constexpr int ColumnCount = static_cast<int>(std::size(Columns));
// The columns the report footer's rules close: the sum of 数量 ends with the first, the sum of 总价 with
// the second.
constexpr int QuantityColumn = 3, TotalColumn = 5;
constexpr int BoxLeft = 390, BoxWidth = 10875, BandHeight = 345;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The items each switch column shows or hides.
const QStringList& ItemsOfSwitch(const QString& column) {
    static const QHash<QString, QStringList> items{
        {QStringLiteral("报表头"), {QStringLiteral("Label4")}},
        {QStringLiteral("报表脚"), {QStringLiteral("Label24")}},
        {QStringLiteral("供货单位"), {QStringLiteral("Label9"), QStringLiteral("Label17")}},
        {QStringLiteral("入库单号"), {QStringLiteral("Label8"), QStringLiteral("Label18")}},
        {QStringLiteral("供货日期"), {QStringLiteral("Label10"), QStringLiteral("Label19")}},
        {QStringLiteral("经办人员"), {QStringLiteral("Label11"), QStringLiteral("Label20")}},
        {QStringLiteral("软件商标"), {QStringLiteral("Label23")}},
    };
    static const QStringList none;
    const auto it = items.find(vb::Trim(column));
    return it == items.end() ? none : *it;
}

// The rule that closes a column (every column but the last).
QByteArray RuleName(const char* kind, int column) {
    return QByteArray(kind) + QByteArray::number(column + 1);
}

} // namespace

void setCaption(report::ReportDesign& d, const QString& name, const QString& text) {
    for (int s = ReportDesign::ReportHeader; s <= ReportDesign::ReportFooter; ++s)
        if (report::Element* e = d.element(s, name)) e->caption = text;
}

void setVisible(report::ReportDesign& d, const QString& name, bool visible) {
    for (int s = ReportDesign::ReportHeader; s <= ReportDesign::ReportFooter; ++s)
        if (report::Element* e = d.element(s, name)) e->visible = visible;
}

ReportDesign StockInReportDesign() {
    ReportDesign d;
    d.name = QStringLiteral("DataReport1");
    d.caption = QStringLiteral("打印预览");
    d.width = BoxLeft + BoxWidth + BoxLeft;
    const char* names[5] = {"Section2", "Section6", "Section1", "Section7", "Section3"};
    const int heights[5] = {0, 2355, BandHeight, 0, 1020};
    for (int i = 0; i < 5; ++i) {
        d.sections[i].name = u(names[i]);
        d.sections[i].height = heights[i];
    }

    auto& page = d.section(ReportDesign::PageHeader).elements;
    using report::label;
    page.push_back(label("Label4", 435, 510, 10740, 555, u("入 库 单"), Title, report::AlignCentre));
    page.push_back(label("Label9", 435, 1140, 1275, 240, u("供货单位："), Caption));
    page.push_back(label("Label17", 1515, 1140, 8130, 240, u("供货单位：1"), Value));
    page.push_back(label("Label8", 435, 1605, 1275, 240, u("入库单号："), Caption));
    page.push_back(label("Label18", 1500, 1605, 1890, 240, u("供货单位：2"), Value));
    page.back().whole = true;
    page.push_back(label("Label10", 3465, 1590, 1275, 240, u("供货日期："), Caption));
    page.push_back(label("Label19", 4515, 1590, 2160, 240, u("供货单位：3"), Value));
    page.back().whole = true;
    page.push_back(label("Label11", 6840, 1575, 1275, 240, u("经办人员："), Caption));
    page.push_back(label("Label20", 7905, 1575, 1125, 240, u("供货单位：4"), Value));
    // The page line holds its captions and page numbers of three digits on one line each.
    page.push_back(label("Label2", 9105, 1740, 420, 180, u("第："), PageNumber));
    page.push_back(
        label("Label3", 9525, 1740, 360, 180, QStringLiteral("%p"), PageNumber, report::AlignCentre));
    page.back().whole = true;
    page.push_back(label("Label5", 9885, 1740, 660, 180, u("页 共："), PageNumber));
    page.push_back(
        label("Label6", 10545, 1740, 360, 180, QStringLiteral("%P"), PageNumber, report::AlignCentre));
    page.back().whole = true;
    page.push_back(label("Label7", 10905, 1740, 360, 180, u("页"), PageNumber));
    page.push_back(report::line("Line1", 405, 1920, BoxLeft + BoxWidth - 405, 0));
    page.push_back(report::line("Line2", 405, 1935, BoxLeft + BoxWidth - 405, 0));
    page.push_back(report::shape("Shape1", BoxLeft, 2010, BoxWidth, BandHeight));

    auto& detail = d.section(ReportDesign::Detail).elements;
    detail.push_back(report::shape("Shape2", BoxLeft, 0, BoxWidth, BandHeight));
    for (int i = 0; i < ColumnCount; ++i) {
        const Column& c = Columns[i];
        page.push_back(label(u(c.headingName), c.from, 2085, c.to - c.from, 255, u(c.heading), Caption,
                             report::AlignCentre));
        detail.push_back(report::textBox(u(c.boxName), c.boxLeft, 90, c.boxWidth, 255, u(c.field), Value,
                                         c.figure ? report::AlignRight : report::AlignLeft));
        detail.back().whole = c.figure;
        if (i + 1 == ColumnCount) continue;
        page.push_back(report::line(u(RuleName("HeadRule", i).constData()), c.to, 2010, 0, BandHeight));
        detail.push_back(report::line(u(RuleName("LineRule", i).constData()), c.to, 0, 0, BandHeight));
    }

    auto& footer = d.section(ReportDesign::ReportFooter).elements;
    footer.push_back(report::shape("Shape3", BoxLeft, 0, BoxWidth, BandHeight));
    footer.push_back(report::line("Line3", Columns[QuantityColumn].to, 0, 0, BandHeight));
    footer.push_back(report::line("Line4", Columns[TotalColumn].to, 0, 0, BandHeight));
    footer.push_back(label("Label21", 2265, 75, 1935, 240, u("合       计："), Font{Song, 12, true}));
    report::Element quantity =
        report::textBox("Function1", 4545, 90, 2085, 255, u("数量"), Caption, report::AlignRight);
    quantity.aggregate = report::Aggregate::Sum;
    quantity.whole = true;
    footer.push_back(quantity);
    report::Element total =
        report::textBox("Function2", 6795, 75, 2220, 255, u("总价"), Caption, report::AlignRight);
    total.aggregate = report::Aggregate::Sum;
    total.whole = true;
    footer.push_back(total);
    footer.push_back(label("Label24", BoxLeft, 495, 10860, 225, QString(), Value));
    footer.push_back(label("Label23", 9255, 810, 2025, 210, u("【Numora】进销存软件"), PageNumber));
    return d;
}

void FillStockInReportHeader(ReportDesign& design, const StockInReportHeader& header) {
    setCaption(design, QStringLiteral("Label17"), vb::Trim(header.supplier));
    setCaption(design, QStringLiteral("Label18"), vb::Trim(header.number));
    setCaption(design, QStringLiteral("Label19"), header.date.toString(QStringLiteral("yyyy年MM月dd日")));
    setCaption(design, QStringLiteral("Label20"), vb::Trim(header.person));
}

void ApplyStockInReportSettings(ReportDesign& design, const reports::PrintLayout& layout) {
    setCaption(design, QStringLiteral("Label4"), layout.title);
    setCaption(design, QStringLiteral("Label24"), layout.footer);
    for (int i = 0; i < layout.columns.size() && i < static_cast<int>(layout.switches.size()); ++i)
        for (const QString& item : ItemsOfSwitch(layout.columns.at(i)))
            setVisible(design, item, layout.switches[i]);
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
    std::vector<int> width(ColumnCount), least(ColumnCount), used(ColumnCount);
    std::vector<int> texts, figures;
    for (int i = 0; i < ColumnCount; ++i) {
        const Column& c = Columns[i];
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
    int wanted = -BoxWidth;
    for (int w : width)
        wanted += w;
    wanted = report::giveUpRoom(width, used, texts, wanted);
    wanted = report::giveUpRoom(width, least, texts, wanted);
    // What the figure columns still lack prints in smaller type.
    (void)report::giveUpRoom(width, least, figures, wanted);

    int x = BoxLeft;
    for (int i = 0; i < ColumnCount; ++i) {
        const Column& c = Columns[i];
        report::Element* heading = element(ReportDesign::PageHeader, c.headingName);
        heading->left = x;
        heading->width = width[i];
        report::Element* box = element(ReportDesign::Detail, c.boxName);
        box->left = x + (c.boxLeft - c.from);
        box->width = width[i] - (c.to - c.from - c.boxWidth);
        x += width[i];
        if (i + 1 < ColumnCount) {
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
                 quantityEnd - BoxLeft);
    quantitySum->left = quantityEnd - quantitySum->width;
    if (caption->left + caption->width > quantitySum->left) {
        caption->width = std::min(caption->width, quantitySum->left - BoxLeft);
        caption->left = quantitySum->left - caption->width;
    }
}

} // namespace documents
