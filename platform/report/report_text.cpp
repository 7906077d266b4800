#include "platform/report/report_text.h"

#include "platform/report/report_painter.h"

#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace report {

QFont printFont(const Font& f) {
    installFontSubstitutes();
    QFont q(f.family);
    q.setPixelSize(qMax(1, qRound(f.pointSize * 20)));
    q.setBold(f.bold);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    return q;
}

namespace {

// The metrics of the last font asked for: a layout asks for few fonts, many times each.
const QFontMetricsF& metricsOf(const Font& f) {
    thread_local Font last{QString(), -1, false};
    thread_local QFontMetricsF metrics{QFont()};
    if (f.family != last.family || f.pointSize != last.pointSize || f.bold != last.bold) {
        metrics = QFontMetricsF(printFont(f));
        last = f;
    }
    return metrics;
}

} // namespace

double textWidth(const Font& font, const QString& text) {
    return text.isEmpty() ? 0 : metricsOf(font).horizontalAdvance(text);
}

int lineHeight(const Font& font) {
    return static_cast<int>(std::ceil(metricsOf(font).lineSpacing()));
}

int textRoom(int boxWidth) {
    return std::max(1, boxWidth - 2 * TextInset);
}

namespace {

QStringList breakLines(const QFont& font, const QString& text, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

} // namespace

TextMeasure::TextMeasure(const Font& font)
    : font_(font), qfont_(printFont(font)), metrics_(qfont_),
      lineHeight_(static_cast<int>(std::ceil(metrics_.lineSpacing()))) {}

QChar TextMeasure::widestDigit() {
    QChar widest = u'0';
    for (char16_t c = u'1'; c <= u'9'; ++c)
        if (width(QString(QChar(c))) > width(QString(widest))) widest = c;
    return widest;
}

namespace {

// A character that prints as a glyph of its own, set beside the one before without shaping (the print font
// does not kern): Latin, general punctuation, CJK and the full-width forms, without the marks that combine.
bool setAlone(char16_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x300) || (c >= 0x2010 && c <= 0x2027) ||
           (c >= 0x2030 && c <= 0x205E) ||
           (c >= 0x2E80 && c <= 0x9FFF && !(c >= 0x302A && c <= 0x302F) && c != 0x3099 && c != 0x309A) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFFEF);
}

} // namespace

double TextMeasure::width(const QString& text) {
    double sum = 0;
    for (const QChar c : text) {
        auto& block = advances_[c.unicode() >> 8];
        if (!block) {
            block = std::make_unique<std::array<float, 256>>();
            block->fill(Unread);
        }
        float& advance = (*block)[c.unicode() & 0xFF];
        // A character the font lacks is measured in the font it comes from. Advances are in 64ths of a
        // twip, which a float holds exactly.
        if (advance == Unread)
            advance = setAlone(c.unicode()) ? static_cast<float>(metrics_.horizontalAdvance(c)) : Shaped;
        if (advance == Shaped) return shapedWidth(text);
        sum += advance;
    }
    return sum;
}

double TextMeasure::shapedWidth(const QString& text) {
    auto found = widths_.constFind(text);
    if (found != widths_.cend()) return *found;
    const double w = metrics_.horizontalAdvance(text);
    widths_.insert(text, w);
    return w;
}

QStringList TextMeasure::lines(const QString& text, int room) {
    QHash<QString, QStringList>& known = lines_[room];
    auto found = known.constFind(text);
    if (found != known.cend()) return *found;
    const QStringList broken = fits(text, room) ? QStringList{text} : breakLines(qfont_, text, room);
    known.insert(text, broken);
    return broken;
}

Font fittingFont(const Font& font, const QString& text, int width) {
    Font f = font;
    for (double wide = textWidth(f, text); wide > width && f.pointSize > 1;) {
        // Widths grow with the size: scaled down, then a quarter point at a time while it is still wider.
        const double smaller = std::floor(f.pointSize * width / wide * 4) / 4;
        f.pointSize = std::max(1.0, std::min(smaller, f.pointSize - 0.25));
        wide = textWidth(f, text);
    }
    return f;
}

} // namespace report
