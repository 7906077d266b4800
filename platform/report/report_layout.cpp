#include "platform/report/report_layout.h"

#include "platform/vb/vb.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace report {

QStringList Page::texts() const {
    std::vector<const Item*> shown;
    for (const Item& i : items)
        if (i.kind == ElementKind::Label || i.kind == ElementKind::TextBox) shown.push_back(&i);
    std::stable_sort(shown.begin(), shown.end(), [](const Item* a, const Item* b) {
        return a->rect.top() != b->rect.top() ? a->rect.top() < b->rect.top()
                                              : a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const Item* i : shown)
        out << i->text;
    return out;
}

const Item* Page::find(const QString& name) const {
    for (const Item& i : items)
        if (i.name == name) return &i;
    return nullptr;
}

int Page::count(const QString& name) const {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [&](const Item& i) { return i.name == name; }));
}

QString displayText(const QVariant& value, const QString& format) {
    if (value.isNull()) return QString();
    if (!format.isEmpty()) return vb::Format(value, format);
    switch (value.typeId()) {
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value.toString();
    }
}

namespace {

struct Placer {
    const ReportDesign& design;
    const ReportData& data;
    const PageSetup& setup;
    int left = 0;
    Layout out;
    std::vector<std::vector<int>> pageRows;          // rows shown on each page, for page sums
    std::unordered_map<const Element*, int> columns; // each text box's data column, looked up once

    int column(const Element& e) {
        auto found = columns.find(&e);
        if (found != columns.end()) return found->second;
        const int c = data.fieldIndex(e.dataField);
        if (c < 0)
            throw std::invalid_argument(
                QStringLiteral("报表字段“%1”不在数据中").arg(e.dataField).toStdString());
        columns.emplace(&e, c);
        return c;
    }

    double sum(int column, const std::vector<int>* rows) const {
        double total = 0;
        auto add = [&](int r) {
            const QVariant& v = data.rows[r].at(column);
            if (!v.isNull()) total += vb::CDbl(v);
        };
        if (rows)
            for (int r : *rows)
                add(r);
        else
            for (int r = 0; r < static_cast<int>(data.rows.size()); ++r)
                add(r);
        return total;
    }

    // Places a section at height y of page p; row is the detail row or -1.
    void place(int position, int y, size_t page, int row) {
        const Section& s = design.section(position);
        const bool pageBand = position == ReportDesign::PageHeader || position == ReportDesign::PageFooter;
        for (const Element& e : s.elements) {
            if (!e.visible) continue;
            Item it;
            it.kind = e.kind;
            it.name = e.name;
            it.section = position;
            it.rect = QRect(left + e.left, y + e.top, e.width, e.height);
            it.alignment = e.alignment;
            it.font = e.font;
            if (e.kind == ElementKind::Label) {
                it.text = e.caption;
            } else if (e.kind == ElementKind::TextBox) {
                const int c = column(e);
                if (e.aggregate == Aggregate::Sum)
                    it.text = displayText(sum(c, pageBand ? &pageRows[page] : nullptr), e.format);
                else if (row >= 0)
                    it.text = displayText(data.rows[row].at(c), e.format);
                else if (!data.rows.empty())
                    it.text = displayText(data.rows.front().at(c), e.format);
            }
            out.pages[page].items.push_back(std::move(it));
        }
    }
};

} // namespace

Layout paginate(const ReportDesign& design, const ReportData& data, const PageSetup& setup) {
    Placer p{design, data, setup};
    p.left = std::max(0, (setup.pageWidth - design.width) / 2);
    p.out.pageSize = QSize(setup.pageWidth, setup.pageHeight);
    const int headerH = design.section(ReportDesign::PageHeader).height;
    const int footerH = design.section(ReportDesign::PageFooter).height;
    const int detailH = design.section(ReportDesign::Detail).height;
    const int bottom = setup.pageHeight - setup.bottomMargin - footerH;

    // Page headers and footers are placed once the page's rows are known (page sums need them).
    std::vector<int> headerTop;
    int y = 0;
    auto newPage = [&](bool first) {
        p.out.pages.emplace_back();
        p.pageRows.emplace_back();
        y = setup.topMargin;
        if (first) {
            p.place(ReportDesign::ReportHeader, y, 0, -1);
            y += design.section(ReportDesign::ReportHeader).height;
        }
        headerTop.push_back(y);
        y += headerH;
    };
    newPage(true);
    for (int r = 0; r < static_cast<int>(data.rows.size()); ++r) {
        // A page holds at least one row, however tall the bands.
        if (y + detailH > bottom && !p.pageRows.back().empty()) newPage(false);
        p.place(ReportDesign::Detail, y, p.out.pages.size() - 1, r);
        p.pageRows.back().push_back(r);
        y += detailH;
    }
    const int reportFooterH = design.section(ReportDesign::ReportFooter).height;
    if (y + reportFooterH > bottom && !p.pageRows.back().empty()) newPage(false);
    p.place(ReportDesign::ReportFooter, y, p.out.pages.size() - 1, -1);

    for (size_t i = 0; i < p.out.pages.size(); ++i) {
        p.place(ReportDesign::PageHeader, headerTop[i], i, -1);
        p.place(ReportDesign::PageFooter, setup.pageHeight - setup.bottomMargin - footerH, i, -1);
    }
    const QString count = QString::number(p.out.pages.size());
    for (size_t i = 0; i < p.out.pages.size(); ++i) {
        const QString number = QString::number(i + 1);
        for (Item& it : p.out.pages[i].items)
            if (it.kind == ElementKind::Label && it.text.contains(u'%')) {
                it.text.replace(QLatin1String("%p"), number);
                it.text.replace(QLatin1String("%P"), count);
            }
    }
    return p.out;
}

} // namespace report
