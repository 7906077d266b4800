#pragma once
// Texts measured and broken into lines with the font they print in, in twips: what the layout uses to
// keep every printed text whole, and what painting draws with.
#include "platform/report/report_design.h"

#include <QFont>
#include <QStringList>

namespace report {

// The room between a box's edge (a ruled column's edge) and its text, on each side.
inline constexpr int TextInset = 30;

// The font a text prints in: its size in twips (one point is 20), hinted for no device, so that the
// widths measured here are those of the page on any printer.
QFont printFont(const Font& font);
// The width of a text on one line.
double textWidth(const Font& font, const QString& text);
// No character of the font is wider than this: a text of n characters is at most n times as wide.
double widestCharacter(const Font& font);
// The distance between two printed lines.
int lineHeight(const Font& font);
// The width a box leaves its text.
int textRoom(int boxWidth);
// The text broken into lines that each fit `width` (at spaces where a line has one, else between any
// two characters; a line that holds a single character that is wider is left as it is). The lines put
// back together give the text; a text that fits is its one line.
QStringList wrapLines(const Font& font, const QString& text, int width);
// The font, or the same in the largest smaller type (in quarter points) in which the text fits `width`
// on one line.
Font fittingFont(const Font& font, const QString& text, int width);

} // namespace report
