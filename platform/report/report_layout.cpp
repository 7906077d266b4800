#include "platform/report/report_layout.h"

#include "platform/report/report_text.h"
#include "platform/vb/vb.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <functional>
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

// A section laid out on its own: its items relative to the section's top, and its height once its texts
// have wrapped.
struct Band {
    std::vector<Item> items;
    int height = 0;
};

// Page numbers as a page header or footer shows them: what to measure them with, or the page's own.
struct PageNumbers {
    QString page, count;
};

struct Placer {
    const ReportDesign& design;
    const ReportData& data;
    int left = 0;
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

    // Lays a section out; row is the detail row or -1, rows the page's rows for page sums (all rows
    // when null), numbers the page numbers of the labels (kept as "%p" and "%P" when null).
    Band band(int position, int row, const std::vector<int>* rows, const PageNumbers* numbers) {
        const Section& s = design.section(position);
        struct Grown {
            int top, bottom, extra;
        };
        std::vector<Grown> grown;
        std::vector<int> extras;
        Band b;
        for (const Element& e : s.elements) {
            if (!e.visible) continue;
            Item it;
            it.kind = e.kind;
            it.name = e.name;
            it.section = position;
            it.rect = QRect(left + e.left, e.top, e.width, e.height);
            it.alignment = e.alignment;
            it.font = e.font;
            if (e.kind == ElementKind::Label) {
                it.text = e.caption;
                if (numbers && it.text.contains(u'%')) {
                    it.text.replace(QLatin1String("%p"), numbers->page);
                    it.text.replace(QLatin1String("%P"), numbers->count);
                }
            } else if (e.kind == ElementKind::TextBox) {
                const int c = column(e);
                if (e.aggregate == Aggregate::Sum)
                    it.text = displayText(data.sum(c, rows), e.format);
                else if (row >= 0)
                    it.text = displayText(data.rows[row].at(c), e.format);
                else if (!data.rows.empty())
                    it.text = displayText(data.rows.front().at(c), e.format);
            }
            int extra = 0;
            if (!it.text.isEmpty()) {
                if (e.whole) it.font = fittingFont(e.font, it.text, textRoom(e.width));
                it.lines = wrapLines(it.font, it.text, textRoom(e.width));
                extra = static_cast<int>(it.lines.size() - 1) * lineHeight(e.font);
                if (extra > 0) grown.push_back({e.top, e.top + e.height, extra});
            }
            extras.push_back(extra);
            b.items.push_back(std::move(it));
        }
        // How far a point of the design moves down: by the growth of every box that ends above it, and by
        // how far that box itself moved.
        std::function<int(int)> shift = [&](int y) {
            int by = 0;
            for (const Grown& g : grown)
                if (g.bottom <= y) by = std::max(by, shift(g.top) + g.extra);
            return by;
        };
        b.height = s.height + (grown.empty() ? 0 : shift(s.height));
        for (size_t i = 0; i < b.items.size(); ++i) {
            Item& it = b.items[i];
            const int top = it.rect.top(), bottom = it.rect.top() + it.rect.height();
            const int newTop = top + shift(top);
            const int height = it.kind == ElementKind::Label || it.kind == ElementKind::TextBox
                                   ? it.rect.height() + extras[i]
                                   : bottom + shift(bottom) - newTop;
            it.rect = QRect(it.rect.left(), newTop, it.rect.width(), height);
            b.height = std::max(b.height, newTop + height);
        }
        return b;
    }
};

void put(Band&& b, int y, Page& page) {
    for (Item& it : b.items) {
        it.rect.translate(0, y);
        page.items.push_back(std::move(it));
    }
}

// The pages, with the page header's and footer's heights measured with page numbers of `digits` digits.
Layout paginateWith(const ReportDesign& design, const ReportData& data, const PageSetup& setup, int digits) {
    Placer p{design, data, 0, {}};
    p.left = std::max(0, (setup.pageWidth - design.width) / 2);
    Layout out;
    out.pageSize = QSize(setup.pageWidth, setup.pageHeight);
    const PageNumbers widest{QString(digits, u'0'), QString(digits, u'0')};
    const int headerH = p.band(ReportDesign::PageHeader, -1, nullptr, &widest).height;
    const int footerH = p.band(ReportDesign::PageFooter, -1, nullptr, &widest).height;
    const int bottom = setup.pageHeight - setup.bottomMargin - footerH;

    // Page headers and footers are placed once the page's rows are known (page sums need them).
    std::vector<std::vector<int>> pageRows;
    std::vector<int> headerTop;
    int y = 0;
    auto newPage = [&](bool first) {
        out.pages.emplace_back();
        pageRows.emplace_back();
        y = setup.topMargin;
        if (first) {
            Band head = p.band(ReportDesign::ReportHeader, -1, nullptr, nullptr);
            const int h = head.height;
            put(std::move(head), y, out.pages.back());
            y += h;
        }
        headerTop.push_back(y);
        y += headerH;
    };
    newPage(true);
    for (int r = 0; r < static_cast<int>(data.rows.size()); ++r) {
        Band row = p.band(ReportDesign::Detail, r, nullptr, nullptr);
        // A page holds at least one row, however tall the bands.
        if (y + row.height > bottom && !pageRows.back().empty()) newPage(false);
        const int h = row.height;
        put(std::move(row), y, out.pages.back());
        pageRows.back().push_back(r);
        y += h;
    }
    Band foot = p.band(ReportDesign::ReportFooter, -1, nullptr, nullptr);
    if (y + foot.height > bottom && !pageRows.back().empty()) newPage(false);
    put(std::move(foot), y, out.pages.back());

    const QString count = QString::number(out.pages.size());
    for (size_t i = 0; i < out.pages.size(); ++i) {
        const PageNumbers numbers{QString::number(i + 1), count};
        put(p.band(ReportDesign::PageHeader, -1, &pageRows[i], &numbers), headerTop[i], out.pages[i]);
        put(p.band(ReportDesign::PageFooter, -1, &pageRows[i], &numbers),
            setup.pageHeight - setup.bottomMargin - footerH, out.pages[i]);
    }
    // Report header and footer labels show the numbers of their own page.
    for (size_t i = 0; i < out.pages.size(); ++i) {
        const QString number = QString::number(i + 1);
        for (Item& it : out.pages[i].items)
            if (it.kind == ElementKind::Label && it.text.contains(u'%') &&
                (it.section == ReportDesign::ReportHeader || it.section == ReportDesign::ReportFooter)) {
                it.text.replace(QLatin1String("%p"), number);
                it.text.replace(QLatin1String("%P"), count);
                if (const Element* e = design.element(it.section, it.name); e && e->whole)
                    it.font = fittingFont(e->font, it.text, textRoom(it.rect.width()));
                it.lines = wrapLines(it.font, it.text, textRoom(it.rect.width()));
            }
    }
    return out;
}

} // namespace

Layout paginate(const ReportDesign& design, const ReportData& data, const PageSetup& setup) {
    // The page headers are as tall as their page numbers make them: measured with as many digits as the
    // number of pages has, first as the designed heights count them (rows only grow), then as laid out.
    const int usable = setup.pageHeight - setup.topMargin - setup.bottomMargin -
                       design.section(ReportDesign::PageHeader).height -
                       design.section(ReportDesign::PageFooter).height;
    const qint64 rowsPerPage =
        std::max<qint64>(1, usable / std::max(1, design.section(ReportDesign::Detail).height));
    int digits = static_cast<int>(
        QString::number(
            std::max<qint64>(1, (static_cast<qint64>(data.rows.size()) + rowsPerPage - 1) / rowsPerPage))
            .size());
    for (;;) {
        Layout l = paginateWith(design, data, setup, digits);
        const int needed = static_cast<int>(QString::number(l.pages.size()).size());
        if (needed <= digits) return l;
        digits = needed;
    }
}

} // namespace report
