#pragma once
// Draws laid-out pages: on any painter (the preview's printer), or into a PDF file.
#include "platform/report/report_layout.h"

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace report {

// Maps the font families of the designs to fonts this desktop has ("宋体" to a CJK font); once per run.
void installFontSubstitutes();

// Draws one page; the painter's coordinates are scaled so that one unit is `unitsPerTwip` device units.
void paintPage(QPainter& painter, const Page& page, double unitsPerTwip);
// Draws every page on the printer, one sheet each (full page, the layout's own margins).
void printLayout(const Layout& layout, QPrinter& printer);
// Writes the pages to a PDF file, whole or not at all (a file there before stays when the write fails);
// false when the file cannot be written, with diskFull telling whether the disk was full.
[[nodiscard]] bool writePdf(const Layout& layout, const QString& path, const QString& title = QString(),
                            bool* diskFull = nullptr);

} // namespace report
