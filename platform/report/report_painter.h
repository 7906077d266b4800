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
// false when the file cannot be written or is not whole once on the disk (it is then removed), with
// diskFull telling whether the write reported a full disk.
[[nodiscard]] bool writePdf(const Layout& layout, const QString& path, const QString& title = QString(),
                            bool* diskFull = nullptr);
// Whether the file holds a PDF document from its header to its end mark, as a reader needs it.
[[nodiscard]] bool isWholePdf(const QString& path);

} // namespace report
