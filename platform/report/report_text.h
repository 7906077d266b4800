#pragma once
// Texts measured and broken into lines with the font they print in, in twips: what the layout uses to
// keep every printed text whole, and what painting draws with.
#include "platform/report/report_design.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <array>
#include <memory>

namespace report {

// The room between a box's edge (a ruled column's edge) and its text, on each side.
inline constexpr int TextInset = 30;

// The font a text prints in: its size in twips (one point is 20), hinted for no device, so that the
// widths measured here are those of the page on any printer; without kerning, so that a text is never
// wider than its characters set side by side.
QFont printFont(const Font& font);
// The width of a text on one line.
double textWidth(const Font& font, const QString& text);
// The distance between two printed lines.
int lineHeight(const Font& font);
// The width a box leaves its text.
int textRoom(int boxWidth);

// The texts of many rows in one font, measured no more than it takes to know which fit their room on
// one line. A text of characters that each print as a glyph of their own (Latin, CJK and their
// punctuation) is as wide as their advances added up, each character's advance read once; any other text
// is measured, each distinct text once. What it keeps lasts as long as it does: one layout.
class TextMeasure {
  public:
    explicit TextMeasure(const Font& font);
    const Font& font() const { return font_; }
    // The width of the text on one line as the font sets it; a little more where the font would join two
    // of its characters into one glyph.
    double width(const QString& text);
    bool fits(const QString& text, double room) { return width(text) <= room; }
    // The text broken into lines that each fit `room` (at spaces where a line has one, else between any
    // two characters; a line that holds a single character that is wider is left as it is). The lines put
    // back together give the text; a text that fits is its one line. Each distinct text and room is
    // broken once.
    QStringList lines(const QString& text, int room);
    int lineHeight() const { return lineHeight_; }
    // The digit that prints widest.
    QChar widestDigit();

  private:
    static constexpr float Unread = -1, Shaped = -2; // an advance not read yet; a character not set alone
    double shapedWidth(const QString& text);         // measured, each distinct text once

    Font font_;
    QFont qfont_;
    QFontMetricsF metrics_;
    int lineHeight_ = 0;
    // The advances of the characters of the first plane read so far, in blocks of 256 characters.
    std::array<std::unique_ptr<std::array<float, 256>>, 256> advances_;
    QHash<QString, double> widths_;
    QHash<int, QHash<QString, QStringList>> lines_;
};
// The font, or the same in the largest smaller type (in quarter points) in which the text fits `width`
// on one line.
Font fittingFont(const Font& font, const QString& text, int width);

} // namespace report
