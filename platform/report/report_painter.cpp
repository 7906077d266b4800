/*
 * Draws laid-out pages with a QPainter whose units are scaled to twips, so the same page drawing
 * serves the printer and a PDF file. Printing paints every page of a layout on the printer, one
 * sheet each. Writing a PDF goes through a QSaveFile, so the target only changes once the whole
 * document is committed. After the commit the file is read back and checked for a PDF header and
 * end mark before success is reported.
 */
#include "platform/report/report_painter.h"

#include "platform/report/report_text.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>

namespace report {

// The static initialiser runs the body once per program. The first listed CJK family that is
// installed becomes the substitute for each of the three design families that the desktop lacks.
void installFontSubstitutes() {
    static const bool done = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* cjk :
             {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Serif CJK SC", "AR PL UMing CN"})
            if (families.contains(QString::fromUtf8(cjk))) {
                for (const char* name : {"宋体", "SimSun", "新宋体"})
                    if (!families.contains(QString::fromUtf8(name)))
                        QFont::insertSubstitution(QString::fromUtf8(name), QString::fromUtf8(cjk));
                break;
            }
        return true;
    }();
    (void)done;
}

namespace {

// Any alignment other than right or centre prints left; the text always starts at the top of its
// line rectangle.
Qt::Alignment flagsOf(int alignment) {
    const Qt::Alignment h = alignment == AlignRight    ? Qt::AlignRight
                            : alignment == AlignCentre ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
    return h | Qt::AlignTop;
}

} // namespace

void paintPage(QPainter& painter, const Page& page, double unitsPerTwip) {
    installFontSubstitutes();
    painter.save();
    painter.scale(unitsPerTwip, unitsPerTwip);
    QPen pen(Qt::black);
    pen.setWidthF(15); // one pixel at the screen's 96 dots per inch
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The point size of -1 matches no real font, so the first text item always sets the painter's
    // font.
    Font last{QString(), -1, false};
    int step = 0; // the last font's line height
    for (const Item& it : page.items) {
        switch (it.kind) {
        case ElementKind::Line:
            // The end point uses width and height rather than right() and bottom(), which are one
            // less, so the line reaches the box's far corner.
            painter.drawLine(it.rect.left(), it.rect.top(), it.rect.left() + it.rect.width(),
                             it.rect.top() + it.rect.height());
            break;
        case ElementKind::Shape:
            painter.drawRect(QRectF(it.rect.left(), it.rect.top(), it.rect.width(), it.rect.height()));
            break;
        default:
            // An empty text neither draws nor changes the current font.
            if (it.text.isEmpty()) break;
            if (it.font.family != last.family || it.font.pointSize != last.pointSize ||
                it.font.bold != last.bold) {
                painter.setFont(printFont(it.font));
                step = lineHeight(it.font);
                last = it.font;
            }
            // The lines as laid out; each fits its box, so nothing is clipped.
            const int lines = it.lines.isEmpty() ? 1 : static_cast<int>(it.lines.size());
            // Line i starts i line heights below the box's top: with a step of 240, three lines
            // sit at top, top+240 and top+480.
            for (int i = 0; i < lines; ++i)
                painter.drawText(QRectF(it.rect.left() + TextInset, it.rect.top() + i * step,
                                        textRoom(it.rect.width()), step),
                                 flagsOf(it.alignment) | Qt::TextSingleLine | Qt::TextDontClip,
                                 it.lines.isEmpty() ? it.text : it.lines.at(i));
        }
    }
    // Restoring undoes the scale, pen and font, so the caller's painter is as it was.
    painter.restore();
}

void printLayout(const Layout& layout, QPrinter& printer) {
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return;
    // A twip is 1/1440 inch, so at 600 dots per inch one twip is 600/1440, about 0.42 device
    // units.
    const double scale = printer.resolution() / 1440.0;
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        // New pages are started only between pages, so n pages give n sheets.
        if (i > 0) printer.newPage();
        paintPage(painter, layout.pages[i], scale);
    }
    painter.end();
}

bool isWholePdf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16 || !f.read(5).startsWith("%PDF-")) return false;
    // Up to the last 1024 bytes are read; a file of 500 bytes is read whole. Trimming drops
    // trailing blanks after the end mark.
    const qint64 tail = std::min<qint64>(f.size(), 1024);
    if (!f.seek(f.size() - tail)) return false;
    return f.read(tail).trimmed().endsWith("%%EOF");
}

bool writePdf(const Layout& layout, const QString& path, const QString& title, bool* diskFull) {
    if (diskFull) *diskFull = false;
    // Written beside the file and put in its place only when whole: a failed write leaves no broken file.
    QSaveFile file(path);
    // Cancelling discards the partly written copy, so whatever was at the path before stays.
    auto failed = [&] {
        if (diskFull) *diskFull = file.error() == QFileDevice::ResourceError;
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return failed();
    {
        QPdfWriter pdf(&file);
        // At 1440 dots per inch one device unit is one twip, so the pages are painted at scale
        // 1.0.
        pdf.setResolution(1440); // one device unit per twip
        pdf.setTitle(title);
        // Points are twips divided by 20: 11906 twips wide gives 595.3 points.
        pdf.setPageLayout(
            QPageLayout(QPageSize(QSizeF(layout.pageSize.width() / 20.0, layout.pageSize.height() / 20.0),
                                  QPageSize::Point),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&pdf)) return failed();
        for (size_t i = 0; i < layout.pages.size(); ++i) {
            if (i > 0) pdf.newPage();
            paintPage(painter, layout.pages[i], 1.0);
        }
        if (!painter.end()) return failed();
    }
    if (file.error() != QFileDevice::NoError) return failed();
    // A failed commit leaves nothing to cancel; only the full-disk flag is set.
    if (!file.commit()) {
        if (diskFull) *diskFull = file.error() == QFileDevice::ResourceError;
        return false;
    }
    // A file system may take a write and lose it on the way to the disk: what counts is what is there.
    if (!isWholePdf(path)) {
        // The check comes after the commit, so the removed file is the new one; nothing from
        // before remains.
        QFile::remove(path);
        return false;
    }
    return true;
}

} // namespace report
