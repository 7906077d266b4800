#include "platform/report/report_layout.h"

#include "platform/report/report_text.h"
#include "platform/vb/vb.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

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

QStringList Item::printedLines() const {
    if (!lines.isEmpty()) return lines;
    return text.isEmpty() ? QStringList() : QStringList{text};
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
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (d.year() < 1 || d.year() > 9999) return d.toString(QStringLiteral("yyyy-MM-dd"));
        // Written digit by digit: a long list shows many dates.
        char16_t text[10] = {u'0', u'0', u'0', u'0', u'-', u'0', u'0', u'-', u'0', u'0'};
        auto put = [&](int at, int width, int number) {
            for (int i = at + width - 1; i >= at; --i, number /= 10)
                text[i] = static_cast<char16_t>(u'0' + number % 10);
        };
        put(0, 4, d.year());
        put(5, 2, d.month());
        put(8, 2, d.day());
        return QString(reinterpret_cast<const QChar*>(text), 10);
    }
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value.toString();
    }
}

namespace {

// Page numbers as a page header or footer shows them: what to measure them with, or the page's own.
struct PageNumbers {
    QString page, count;
    int digits = 0; // when not 0: both numbers of that many of the font's widest digit
};

// A shown element as every band of its section needs it, looked up once.
struct Shown {
    const Element* element = nullptr;
    int column = -1;                // a text box's data column
    TextMeasure* measure = nullptr; // its font's, for labels and text boxes
    bool pageNumbers = false;       // a label that shows "%p" or "%P"
    int own = 0;                    // such a label's own width: up to a text that begins inside its box
};

// Whether two boxes of a band share a line.
bool onOneLine(int top, int height, int otherTop, int otherHeight) {
    return otherTop < top + std::max(1, height) && top < otherTop + std::max(1, otherHeight);
}

// A box whose text wrapped: its designed top and bottom, and how much taller it is.
struct Grown {
    int top = 0, bottom = 0, extra = 0;
    int shift = 0; // how far its top moves down
};

// How far a point of the design moves down: by the growth of every box that ends above it (a box that
// starts where the point is lies beside it), and by how far that box itself moved.
int shiftAt(const std::vector<Grown>& grown, int y) {
    int by = 0;
    for (const Grown& g : grown)
        if (g.bottom <= y && g.top < y) by = std::max(by, g.shift + g.extra);
    return by;
}

// Each grown box's own shift, the boxes taken from the top down: a box is moved only by boxes above it,
// whose shifts are known by then.
void shiftGrown(std::vector<Grown>& grown) {
    std::sort(grown.begin(), grown.end(), [](const Grown& a, const Grown& b) { return a.top < b.top; });
    for (size_t i = 0; i < grown.size(); ++i) {
        int by = 0;
        for (size_t j = 0; j < i; ++j)
            if (grown[j].bottom <= grown[i].top && grown[j].top < grown[i].top)
                by = std::max(by, grown[j].shift + grown[j].extra);
        grown[i].shift = by;
    }
}

struct Placer {
    const ReportDesign& design;
    const ReportData& data;
    int left = 0;
    std::array<std::vector<Shown>, 5> sections; // each section's shown elements, once laid out
    std::array<bool, 5> prepared{};
    std::vector<std::unique_ptr<TextMeasure>> measures; // one per font
    std::vector<Grown> grown;                           // reused by every band
    std::vector<int> extras;

    Placer(const ReportDesign& d, const ReportData& rows, int leftEdge)
        : design(d), data(rows), left(leftEdge) {}

    TextMeasure* measureOf(const Font& f) {
        for (const auto& m : measures)
            if (m->font().pointSize == f.pointSize && m->font().bold == f.bold &&
                m->font().family == f.family)
                return m.get();
        measures.push_back(std::make_unique<TextMeasure>(f));
        return measures.back().get();
    }

    const std::vector<Shown>& shown(int position) {
        std::vector<Shown>& out = sections.at(position - 1);
        if (prepared.at(position - 1)) return out;
        for (const Element& e : design.section(position).elements) {
            if (!e.visible) continue;
            Shown s;
            s.element = &e;
            if (e.kind == ElementKind::TextBox) {
                s.column = data.fieldIndex(e.dataField);
                if (s.column < 0)
                    throw std::invalid_argument(
                        QStringLiteral("报表字段“%1”不在数据中").arg(e.dataField).toStdString());
            }
            if (e.kind == ElementKind::Label || e.kind == ElementKind::TextBox) s.measure = measureOf(e.font);
            s.pageNumbers = e.kind == ElementKind::Label && (e.caption.contains(QLatin1String("%p")) ||
                                                             e.caption.contains(QLatin1String("%P")));
            out.push_back(s);
        }
        // A page number's text keeps to the part of its box no other text of its line begins in.
        for (Shown& s : out) {
            if (!s.pageNumbers) continue;
            const Element& e = *s.element;
            s.own = e.width;
            for (const Shown& o : out) {
                const Element& other = *o.element;
                if (&o == &s || !o.measure || other.left <= e.left || other.left >= e.left + s.own) continue;
                if (onOneLine(e.top, e.height, other.top, other.height)) s.own = other.left - e.left;
            }
        }
        prepared.at(position - 1) = true;
        return out;
    }

    // Sets an item's text and the lines it prints in; returns how much taller than its box they are.
    int setText(Item& it, const Shown& s, QString text) {
        it.text = std::move(text);
        it.lines.clear();
        if (it.text.isEmpty()) return 0;
        TextMeasure& m = *s.measure;
        if (s.pageNumbers) widenForNumbers(it, m, s.own);
        const int room = textRoom(it.rect.width());
        if (m.fits(it.text, room)) return 0;
        if (s.element->whole) {
            it.font = fittingFont(it.font, it.text, room);
            return 0;
        }
        it.lines = m.lines(it.text, room);
        return static_cast<int>(it.lines.size() - 1) * m.lineHeight();
    }

    // A page number is never broken: its label widens until its longest number fits on a line in the part
    // of its box that is its own (`own` wide).
    static void widenForNumbers(Item& it, TextMeasure& m, int own) {
        double widest = 0;
        for (qsizetype i = 0; i < it.text.size();) {
            qsizetype j = i;
            while (j < it.text.size() && it.text.at(j).isDigit())
                ++j;
            if (j > i) widest = std::max(widest, m.width(it.text.mid(i, j - i)));
            i = j + 1;
        }
        const int lacking = static_cast<int>(std::ceil(widest)) - textRoom(own);
        if (lacking > 0) it.rect.setWidth(it.rect.width() + lacking);
    }

    // Lays a section out into `out`, its items relative to the section's top, and returns its height once
    // its texts have wrapped; row is the detail row or -1, rows the page's rows for page sums (all rows
    // when null), numbers the page numbers of the labels (kept as "%p" and "%P" when null).
    int band(int position, int row, const std::vector<int>* rows, const PageNumbers* numbers,
             std::vector<Item>& out) {
        const size_t first = out.size();
        grown.clear();
        extras.clear();
        const std::vector<Shown>& elements = shown(position);
        for (const Shown& s : elements) {
            const Element& e = *s.element;
            Item& it = out.emplace_back();
            it.kind = e.kind;
            it.name = e.name;
            it.section = position;
            it.rect = QRect(left + e.left, e.top, e.width, e.height);
            it.alignment = e.alignment;
            it.font = e.font;
            int extra = 0;
            if (e.kind == ElementKind::Label) {
                QString text = e.caption;
                if (numbers && s.pageNumbers) {
                    const QString widest(numbers->digits, s.measure->widestDigit());
                    text.replace(QLatin1String("%p"), numbers->digits ? widest : numbers->page);
                    text.replace(QLatin1String("%P"), numbers->digits ? widest : numbers->count);
                }
                extra = setText(it, s, std::move(text));
            } else if (e.kind == ElementKind::TextBox) {
                const int c = s.column;
                if (e.aggregate == Aggregate::Sum)
                    extra = setText(it, s, displayText(data.sum(c, rows), e.format));
                else if (row >= 0)
                    extra = setText(it, s, displayText(data.rows[row].at(c), e.format));
                else if (!data.rows.empty())
                    extra = setText(it, s, displayText(data.rows.front().at(c), e.format));
            }
            if (extra > 0) grown.push_back({e.top, e.top + e.height, extra, 0});
            extras.push_back(extra);
        }
        pushRight(out, first, elements);
        const Section& sec = design.section(position);
        if (grown.empty()) {
            int height = sec.height;
            for (size_t i = first; i < out.size(); ++i)
                height = std::max(height, out[i].rect.top() + out[i].rect.height());
            return height;
        }
        shiftGrown(grown);
        int height = sec.height + shiftAt(grown, sec.height);
        for (size_t i = first; i < out.size(); ++i) {
            Item& it = out[i];
            const int top = it.rect.top(), bottom = it.rect.top() + it.rect.height();
            const int newTop = top + shiftAt(grown, top);
            const int h = it.kind == ElementKind::Label || it.kind == ElementKind::TextBox
                              ? it.rect.height() + extras[i - first]
                              : bottom + shiftAt(grown, bottom) - newTop;
            it.rect = QRect(it.rect.left(), newTop, it.rect.width(), h);
            height = std::max(height, newTop + h);
        }
        return height;
    }

    // What begins right of the left edge of a label widened for its page numbers (inside its box or after
    // it), on its line, moves right as much: each keeps its distance from the number.
    static void pushRight(std::vector<Item>& out, size_t first, const std::vector<Shown>& shown) {
        for (size_t i = first; i < out.size(); ++i) {
            const Element& e = *shown[i - first].element;
            const QRect& widened = out[i].rect;
            const int by = widened.width() - e.width;
            if (!shown[i - first].pageNumbers || by <= 0) continue;
            for (size_t j = first; j < out.size(); ++j) {
                QRect& r = out[j].rect;
                if (j != i && r.left() > widened.left() &&
                    onOneLine(widened.top(), e.height, r.top(), r.height()))
                    r.translate(by, 0);
            }
        }
    }
};

// Whether an item leaves a mark on the page: a line, a frame, or a text of more than blanks.
bool prints(const Item& it) {
    if (it.kind == ElementKind::Line || it.kind == ElementKind::Shape) return true;
    return std::any_of(it.text.begin(), it.text.end(), [](QChar c) { return !c.isSpace(); });
}

void put(std::vector<Item>& items, int y, Page& page) {
    for (Item& it : items) {
        it.rect.translate(0, y);
        page.items.push_back(std::move(it));
    }
    items.clear();
}

// The pages, with the heights of the sections that show page numbers measured with numbers of `digits`
// digits.
Layout paginateWith(Placer& p, const PageSetup& setup, int digits) {
    const ReportData& data = p.data;
    Layout out;
    out.pageSize = QSize(setup.pageWidth, setup.pageHeight);
    const PageNumbers widest{QString(), QString(), digits};
    std::vector<Item> band;
    auto heightOf = [&](int position) {
        const int h = p.band(position, -1, nullptr, &widest, band);
        band.clear();
        return h;
    };
    const int headerH = heightOf(ReportDesign::PageHeader);
    const int footerH = heightOf(ReportDesign::PageFooter);
    const int bottom = setup.pageHeight - setup.bottomMargin - footerH;

    // The sections that show page numbers or page sums are placed once the pages are known.
    std::vector<std::vector<int>> pageRows;
    std::vector<int> headerTop;
    int reportFooterPage = 0, reportFooterTop = 0;
    int y = 0;
    auto newPage = [&](bool first) {
        // A page holds about as many rows as the one before, and its header and footer.
        const size_t items = out.pages.empty()
                                 ? 0
                                 : out.pages.back().items.size() + p.shown(ReportDesign::PageHeader).size() +
                                       p.shown(ReportDesign::PageFooter).size();
        out.pages.emplace_back().items.reserve(items);
        pageRows.emplace_back();
        y = setup.topMargin;
        if (first) y += heightOf(ReportDesign::ReportHeader);
        headerTop.push_back(y);
        y += headerH;
    };
    newPage(true);
    for (int r = 0; r < static_cast<int>(data.rows.size()); ++r) {
        // The row is laid out on the page, and moved to the next when it does not fit; a page holds at
        // least one row, however tall the bands.
        size_t first = out.pages.back().items.size();
        const int h = p.band(ReportDesign::Detail, r, nullptr, nullptr, out.pages.back().items);
        if (y + h > bottom && !pageRows.back().empty()) {
            newPage(false);
            std::vector<Item>& full = out.pages[out.pages.size() - 2].items;
            std::vector<Item>& next = out.pages.back().items;
            next.insert(next.end(), std::make_move_iterator(full.begin() + static_cast<qsizetype>(first)),
                        std::make_move_iterator(full.end()));
            full.erase(full.begin() + static_cast<qsizetype>(first), full.end());
            first = 0;
        }
        std::vector<Item>& items = out.pages.back().items;
        for (size_t i = first; i < items.size(); ++i)
            items[i].rect.translate(0, y);
        pageRows.back().push_back(r);
        y += h;
    }
    // The report footer needs the room of what it prints, down to its lowest text, line or frame: one that
    // prints nothing goes after the last row wherever that ends.
    int footH = 0;
    p.band(ReportDesign::ReportFooter, -1, nullptr, &widest, band);
    for (const Item& it : band)
        if (prints(it)) footH = std::max(footH, it.rect.top() + it.rect.height());
    band.clear();
    if (footH > 0 && y + footH > bottom && !pageRows.back().empty()) newPage(false);
    reportFooterPage = static_cast<int>(out.pages.size()) - 1;
    reportFooterTop = y;

    const QString count = QString::number(out.pages.size());
    for (size_t i = 0; i < out.pages.size(); ++i) {
        const PageNumbers numbers{QString::number(i + 1), count};
        if (i == 0) {
            p.band(ReportDesign::ReportHeader, -1, nullptr, &numbers, band);
            put(band, setup.topMargin, out.pages[i]);
        }
        p.band(ReportDesign::PageHeader, -1, &pageRows[i], &numbers, band);
        put(band, headerTop[i], out.pages[i]);
        p.band(ReportDesign::PageFooter, -1, &pageRows[i], &numbers, band);
        put(band, bottom, out.pages[i]);
        if (static_cast<int>(i) == reportFooterPage) {
            p.band(ReportDesign::ReportFooter, -1, nullptr, &numbers, band);
            put(band, reportFooterTop, out.pages[i]);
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
    Placer p(design, data, std::max(0, (setup.pageWidth - design.width) / 2));
    for (;;) {
        Layout l = paginateWith(p, setup, digits);
        const int needed = static_cast<int>(QString::number(l.pages.size()).size());
        if (needed <= digits) return l;
        digits = needed;
    }
}

} // namespace report
