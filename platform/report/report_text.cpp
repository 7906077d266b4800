#include "platform/report/report_text.h"

#include "platform/report/report_painter.h"

#include <QFontMetricsF>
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

double widestCharacter(const Font& font) {
    // Twice the font's own widest: a character the font lacks comes from another font.
    return 2 * metricsOf(font).maxWidth();
}

int lineHeight(const Font& font) {
    return static_cast<int>(std::ceil(metricsOf(font).lineSpacing()));
}

int textRoom(int boxWidth) {
    return std::max(1, boxWidth - 2 * TextInset);
}

QStringList wrapLines(const Font& font, const QString& text, int width) {
    // A text short enough fits without measuring it.
    if (text.size() * widestCharacter(font) <= width || textWidth(font, text) <= width) return {text};
    QTextLayout layout(text, printFont(font));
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
