/*
 * Paints every picture of the main window with QPainter on transparent pixmaps. paintGlyph draws
 * each glyph in a 32 by 32 design space, scaled into whatever box it is given. button puts a
 * framed gradient, a glyph and a caption together, and drawButtonImages turns a list of looks into
 * resting and lit pairs for an ImageList. Tool icons, chooser pictures, the logo and the marker
 * reuse the same glyphs and colours.
 */
#include "mainwindow/button_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace mainwindow {
namespace {

// Navy is the resting caption; Frame is the resting border and the chooser frame; HotFrame is the
// lit border, the lit caption (darkened) and the marker.
const QColor Navy(0, 0, 128);
const QColor Frame(123, 167, 217);
const QColor HotFrame(255, 128, 0);

// Draws a glyph inside the square box.
void paintGlyph(QPainter& p, Glyph g, const QRectF& box) {
    // save and restore keep the translation, scale and pen local, so the caption that button draws
    // afterwards is not scaled.
    p.save();
    p.translate(box.topLeft());
    // Glyph coordinates run from 0 to 32; a 34-pixel box scales by 1.0625, so the point (16, 16)
    // lands at the box centre (17, 17).
    p.scale(box.width() / 32.0, box.height() / 32.0);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(40, 60, 100), 1.6);
    p.setPen(pen);
    // Draws the shaft, then a filled head, where u is the unit direction and n its normal. For a =
    // (2, 20) and b = (10, 20), u = (1, 0) and n = (0, 1), so the head is (13, 20), (5, 25), (5,
    // 15). The pen is reset afterwards, but the brush keeps the arrow colour.
    auto arrow = [&](QPointF a, QPointF b, QColor c) {
        p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        const QPointF u = d / len, n(-u.y(), u.x());
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF{b + u * 3, b - u * 5 + n * 5, b - u * 5 - n * 5});
        p.setPen(pen);
    };
    // A front face, a lighter top and a darker right side, both slanted 5 units up and to the
    // right.
    auto box3d = [&](QRectF r, QColor c) {
        p.setBrush(c);
        p.drawRect(r);
        p.setBrush(c.lighter(130));
        p.drawPolygon(QPolygonF{r.topLeft(), r.topLeft() + QPointF(5, -5), r.topRight() + QPointF(5, -5),
                                r.topRight()});
        p.setBrush(c.darker(120));
        p.drawPolygon(QPolygonF{r.topRight(), r.topRight() + QPointF(5, -5), r.bottomRight() + QPointF(5, -5),
                                r.bottomRight()});
    };
    // A head 12 units above the point and a rounded 14 by 12 body centred on it.
    auto person = [&](QPointF at, QColor c) {
        p.setBrush(c);
        p.drawEllipse(at + QPointF(-4, -12), 4.5, 4.5);
        p.drawRoundedRect(QRectF(at.x() - 7, at.y() - 6, 14, 12), 4, 4);
    };
    auto coin = [&](QPointF at) {
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(at, 8, 8);
        p.drawText(QRectF(at.x() - 8, at.y() - 8, 16, 16), Qt::AlignCenter, QStringLiteral("¥"));
    };
    // Ruled lines every 4 units, starting 5 below the top, while above 2 from the bottom; for r =
    // (4, 4, 16, 22) they fall at y = 9, 13, 17 and 21, from x = 7 to 17.
    auto sheet = [&](QRectF r, QColor c) {
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setPen(QPen(c, 1.4));
        for (double y = r.top() + 5; y < r.bottom() - 2; y += 4)
            p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
        p.setPen(pen);
    };
    // The pixel size is in scaled units, so 11 grows or shrinks with the box; only the coin text
    // uses this font.
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    switch (g) {
    case Glyph::None:
        break;
    case Glyph::Partners:
        person({11, 26}, QColor(90, 150, 230));
        person({21, 26}, QColor(240, 140, 60));
        break;
    case Glyph::Book:
        p.setBrush(QColor(70, 130, 200));
        p.drawRoundedRect(QRectF(6, 4, 20, 24), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 8, 12, 6));
        break;
    case Glyph::Purchase:
        // Purchase and StockOut mirror each other: the arrow points into the box from the right
        // for a purchase, and out of it to the right for a stock-out.
        box3d(QRectF(4, 14, 14, 12), QColor(210, 170, 110));
        arrow({30, 20}, {20, 20}, QColor(30, 150, 60));
        break;
    case Glyph::StockIn:
        box3d(QRectF(12, 14, 14, 12), QColor(210, 170, 110));
        arrow({2, 20}, {10, 20}, QColor(30, 150, 60));
        break;
    case Glyph::StockOut:
        box3d(QRectF(4, 14, 14, 12), QColor(210, 170, 110));
        arrow({20, 20}, {30, 20}, QColor(200, 60, 40));
        break;
    case Glyph::Sale:
        p.setBrush(QColor(90, 150, 230));
        p.drawPolygon(QPolygonF{{4, 8}, {8, 8}, {12, 22}, {26, 22}, {29, 12}, {10, 12}});
        p.setBrush(QColor(60, 60, 60));
        p.drawEllipse(QPointF(13, 27), 2.5, 2.5);
        p.drawEllipse(QPointF(24, 27), 2.5, 2.5);
        break;
    case Glyph::Stock:
        box3d(QRectF(4, 18, 11, 10), QColor(210, 170, 110));
        box3d(QRectF(15, 18, 11, 10), QColor(200, 160, 100));
        box3d(QRectF(9, 8, 11, 10), QColor(220, 180, 120));
        break;
    case Glyph::SalesReturn:
        box3d(QRectF(14, 14, 13, 12), QColor(210, 170, 110));
        arrow({12, 8}, {12, 22}, QColor(30, 150, 60));
        person({6, 26}, QColor(240, 140, 60));
        break;
    case Glyph::PurchaseReturn:
        box3d(QRectF(3, 14, 13, 12), QColor(210, 170, 110));
        arrow({18, 20}, {30, 10}, QColor(200, 60, 40));
        break;
    case Glyph::Surplus:
        sheet(QRectF(4, 4, 16, 22), QColor(120, 120, 120));
        p.setPen(QPen(QColor(30, 150, 60), 3.5));
        p.drawLine(QPointF(19, 22), QPointF(29, 22));
        p.drawLine(QPointF(24, 17), QPointF(24, 27));
        break;
    case Glyph::Loss:
        sheet(QRectF(4, 4, 16, 22), QColor(120, 120, 120));
        p.setPen(QPen(QColor(200, 60, 40), 3.5));
        p.drawLine(QPointF(19, 22), QPointF(29, 22));
        break;
    case Glyph::Transfer:
        arrow({4, 11}, {28, 11}, QColor(30, 120, 200));
        arrow({28, 22}, {4, 22}, QColor(240, 140, 60));
        break;
    case Glyph::Cash:
        p.setBrush(QColor(120, 190, 120));
        p.drawRect(QRectF(2, 8, 22, 14));
        coin({22, 20});
        break;
    case Glyph::CashIn:
        coin({12, 18});
        arrow({28, 6}, {22, 14}, QColor(30, 150, 60));
        break;
    case Glyph::CashOut:
        coin({12, 18});
        arrow({20, 12}, {28, 4}, QColor(200, 60, 40));
        break;
    case Glyph::Ledger:
        sheet(QRectF(5, 3, 20, 26), QColor(70, 130, 200));
        break;
    case Glyph::Query:
        p.setBrush(QColor(220, 240, 255));
        p.setPen(QPen(QColor(40, 60, 100), 3));
        p.drawEllipse(QPointF(13, 13), 8, 8);
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        break;
    case Glyph::Report:
        sheet(QRectF(5, 3, 20, 26), QColor(200, 60, 40));
        break;
    case Glyph::Chart:
        p.setBrush(QColor(90, 150, 230));
        p.drawRect(QRectF(5, 16, 6, 12));
        p.setBrush(QColor(240, 140, 60));
        p.drawRect(QRectF(13, 8, 6, 20));
        p.setBrush(QColor(30, 150, 60));
        p.drawRect(QRectF(21, 12, 6, 16));
        break;
    case Glyph::Profit:
        p.setBrush(QColor(250, 200, 40));
        // Angles are in sixteenths of a degree: a 270-degree slice starts at 12 o'clock, and a
        // quarter slice, offset 2 right and 2 up, fills the gap.
        p.drawPie(QRectF(4, 4, 24, 24), 90 * 16, 270 * 16);
        p.setBrush(QColor(200, 60, 40));
        p.drawPie(QRectF(6, 2, 24, 24), 0, 90 * 16);
        break;
    case Glyph::Project:
        p.setBrush(QColor(150, 150, 170));
        p.drawEllipse(QPointF(16, 16), 10, 10);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 4, 4);
        break;
    case Glyph::Price:
        p.setPen(QPen(QColor(200, 60, 40), 2.5));
        p.drawPolyline(QPolygonF{{3, 26}, {10, 16}, {17, 21}, {28, 6}});
        p.setPen(pen);
        p.drawLine(QPointF(3, 29), QPointF(29, 29));
        break;
    case Glyph::Table:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 22));
        // Rows are drawn at y = 11, 16.5 and 22; the next step, 27.5, is past the bottom.
        for (double y = 11; y < 27; y += 5.5)
            p.drawLine(QPointF(3, y), QPointF(29, y));
        p.drawLine(QPointF(12, 5), QPointF(12, 27));
        break;
    case Glyph::Accept:
        p.setPen(QPen(QColor(30, 150, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{{5, 17}, {13, 25}, {27, 7}});
        break;
    case Glyph::Quit:
        p.setBrush(QColor(170, 120, 70));
        p.drawRect(QRectF(6, 4, 14, 24));
        arrow({16, 16}, {30, 16}, QColor(200, 60, 40));
        break;
    }
    p.restore();
}

QPixmap button(const ButtonLook& look, int w, int h, bool hot) {
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1.5, 1.5, w - 3, h - 3);
    // A look that is not a button gets no frame or gradient; hot then changes only the caption
    // colour.
    if (look.button) {
        QLinearGradient grad(r.topLeft(), r.bottomLeft());
        grad.setColorAt(0, hot ? QColor(255, 251, 230) : QColor(250, 252, 255));
        grad.setColorAt(1, hot ? QColor(255, 227, 198) : QColor(214, 232, 252));
        p.setBrush(grad);
        p.setPen(QPen(hot ? HotFrame : Frame, hot ? 2 : 1.2));
        p.drawRoundedRect(r, 8, 8);
    }
    // The glyph gets what is left above the caption, capped at 34: a height of 74 gives 34 and a
    // height of 62 gives 32, placed at x = 31 or 32 in a 96-wide picture.
    const int glyph = std::min(34, h - 30);
    paintGlyph(p, look.glyph, QRectF((w - glyph) / 2.0, 6, glyph, glyph));
    QFont f = p.font();
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(hot ? HotFrame.darker(130) : Navy);
    p.drawText(QRectF(2, h - 26, w - 4, 22), Qt::AlignCenter, look.caption);
    return pm;
}

} // namespace

ImageList drawButtonImages(const std::vector<ButtonLook>& looks, int width, int height) {
    ImageList list;
    for (const auto& look : looks) {
        // Resting picture then lit picture, so look i owns pictures 2i+1 and 2i+2 in ImageList's
        // 1-based count; for a non-button look the second is drawn unlit, so hovering changes
        // nothing.
        list.add(button(look, width, height, false));
        list.add(button(look, width, height, look.button));
    }
    return list;
}

ImageList drawNavigationImages(const std::vector<ButtonLook>& looks) {
    return drawButtonImages(looks, 96, 62);
}

QPixmap drawToolIcon(Glyph g, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paintGlyph(p, g, QRectF(0, 0, size, size));
    return pm;
}

QPixmap drawChooserPicture(const QString& formName) {
    // Form35, Form36 and Form37 get their own glyphs; any other name, such as Form38, shows the
    // book.
    const Glyph g = formName == QLatin1String("Form35")   ? Glyph::Partners
                    : formName == QLatin1String("Form36") ? Glyph::StockIn
                    : formName == QLatin1String("Form37") ? Glyph::StockOut
                                                          : Glyph::Book;
    QPixmap pm(72, 72);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(214, 232, 252));
    p.setPen(QPen(Frame, 1.2));
    p.drawRoundedRect(QRectF(1.5, 1.5, 69, 69), 10, 10);
    paintGlyph(p, g, QRectF(12, 12, 48, 48));
    return pm;
}

QPixmap drawLogo() {
    QPixmap pm(92, 52);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, 92, 52);
    grad.setColorAt(0, QColor(30, 90, 170));
    grad.setColorAt(1, QColor(90, 160, 230));
    p.setBrush(grad);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, 92, 52), 10, 10);
    QFont f = p.font();
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 4, 92, 26), Qt::AlignCenter, QStringLiteral("Numora"));
    f.setPixelSize(12);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(0, 26, 92, 22), Qt::AlignCenter, QStringLiteral("进销存V2.0"));
    return pm;
}

QPixmap drawMarker() {
    QPixmap pm(10, 62);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(HotFrame);
    p.setPen(Qt::NoPen);
    // A triangle pointing left, with its tip at y = 31, half the 62-pixel height of the navigation
    // buttons.
    p.drawPolygon(QPolygonF{{0, 31}, {10, 21}, {10, 41}});
    return pm;
}

} // namespace mainwindow
