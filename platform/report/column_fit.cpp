#include "platform/report/column_fit.h"

#include "platform/report/report_layout.h"
#include "platform/report/report_text.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <bit>
#include <cmath>

namespace report {

namespace {

// The width of a box whose text is `textWidth` wide.
int boxWidthFor(double textWidth) {
    return static_cast<int>(std::ceil(textWidth)) + 2 * TextInset;
}

// How a column moves with the others: at a level its width is the level plus `base`, kept between
// `least` and `most`.
struct Reach {
    int base = 0, least = 0, most = 0;
    int at(qint64 level) const {
        return static_cast<int>(std::clamp<qint64>(level + base, least, std::max(least, most)));
    }
};

qint64 sumAt(const std::vector<Reach>& reach, qint64 level) {
    qint64 sum = 0;
    for (const Reach& r : reach)
        sum += r.at(level);
    return sum;
}

// The columns' widths at the highest level at which they add up to at most `total`; the twips still left
// below `total` go one each to the first columns the next level would widen. Returns how far they stay
// above `total` at their least (0 when they fit).
int level(const std::vector<Reach>& reach, qint64 total, std::vector<int>& out) {
    out.clear();
    if (reach.empty()) return 0;
    qint64 low = reach.front().least - reach.front().base, high = reach.front().most - reach.front().base;
    for (const Reach& r : reach) {
        low = std::min<qint64>(low, r.least - r.base);
        high = std::max<qint64>(high, r.most - r.base);
    }
    const qint64 least = sumAt(reach, low);
    if (least > total) {
        for (const Reach& r : reach)
            out.push_back(r.at(low));
        return static_cast<int>(least - total);
    }
    // The highest level that fits: sumAt(low) <= total < sumAt(high), or every column at its most.
    if (sumAt(reach, high) <= total) {
        low = high;
    } else {
        while (high - low > 1) {
            const qint64 middle = low + (high - low) / 2;
            (sumAt(reach, middle) <= total ? low : high) = middle;
        }
    }
    qint64 left = total - sumAt(reach, low);
    for (const Reach& r : reach) {
        int w = r.at(low);
        if (left > 0 && r.at(low + 1) > w) {
            ++w;
            --left;
        }
        out.push_back(w);
    }
    return 0;
}

} // namespace

int neededWidth(const Font& font, const QString& text) {
    return boxWidthFor(textWidth(font, text));
}

int valuesWidth(const Element& box, const ReportData& rows) {
    const int column = rows.fieldIndex(box.dataField);
    if (column < 0 || rows.rows.empty()) return 0;
    TextMeasure measure(box.font);
    double widest = 0;
    // A number or a date that came before prints the same again: it is measured once.
    QSet<quint64> numbers; // the bits of each number measured
    QSet<qint64> days;
    for (const QVariantList& row : rows.rows) {
        const QVariant& value = row.at(column);
        if (value.typeId() == QMetaType::Double) {
            const quint64 bits = std::bit_cast<quint64>(value.toDouble());
            if (numbers.contains(bits)) continue;
            numbers.insert(bits);
        } else if (value.typeId() == QMetaType::QDate) {
            const qint64 day = value.toDate().toJulianDay();
            if (days.contains(day)) continue;
            days.insert(day);
        }
        widest = std::max(widest, measure.width(displayText(value, box.format)));
    }
    return boxWidthFor(widest);
}

int giveUpRoom(std::vector<int>& widths, const std::vector<int>& least, const std::vector<int>& from,
               int wanted) {
    if (wanted <= 0) return 0;
    // Cut to a level: each column at the level, or at its least, or as it is when narrower.
    std::vector<Reach> reach;
    qint64 total = -static_cast<qint64>(wanted);
    for (int i : from) {
        reach.push_back({0, least[i], widths[i]});
        total += widths[i];
    }
    std::vector<int> levelled;
    const int notGiven = level(reach, total, levelled);
    for (size_t k = 0; k < from.size(); ++k)
        widths[from[k]] = levelled[k];
    return notGiven;
}

void widen(std::vector<int>& widths, const std::vector<int>& need, int room) {
    if (room <= 0) return;
    // Widened by a share: each column by the share, or by what it lacks when that is less.
    std::vector<Reach> reach;
    qint64 total = room;
    for (size_t k = 0; k < widths.size(); ++k) {
        reach.push_back({widths[k], widths[k], std::max(widths[k], need[k])});
        total += widths[k];
    }
    std::vector<int> levelled;
    (void)level(reach, total, levelled); // a width is never cut below its own: the room is never short
    widths = levelled;
}

} // namespace report
