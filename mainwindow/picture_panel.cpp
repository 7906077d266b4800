/*
 * Paints a navigation panel: a rounded background, an arrow between each pair of buttons the
 * definition joins, and bold labels on top. The definition is held by reference and must outlive
 * the panel; button places come from its positions, all sized ButtonSize.
 */
#include "mainwindow/picture_panel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace mainwindow {
namespace {

const QSize ButtonSize(96, 74);

QRectF buttonRect(const PanelDef& def, int index) {
    for (const auto& b : def.buttons)
        if (b.index == index) return QRectF(b.pos, ButtonSize);
    return {};
}

// The point where the line from the centre of r towards `towards` leaves r.
QPointF edgePoint(const QRectF& r, const QPointF& towards) {
    const QPointF c = r.center();
    const QPointF d = towards - c;
    if (d.isNull()) return c;
    // Scales d so the point lands on the nearer side: a 96x74 rect at the origin aimed at (248,37)
    // gives d=(200,0) and sx=48/200=0.24, so the point is (96,37).
    const double sx = d.x() == 0 ? 1e9 : (r.width() / 2) / std::abs(d.x());
    const double sy = d.y() == 0 ? 1e9 : (r.height() / 2) / std::abs(d.y());
    return c + d * std::min(sx, sy);
}

} // namespace

PicturePanel::PicturePanel(const PanelDef& def, QWidget* parent) : QWidget(parent), def_(def) {
    setObjectName(def.name);
    setFixedSize(def.size);
}

void PicturePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(248, 251, 255));
    p.setPen(QPen(QColor(198, 227, 255), 2));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);

    const QColor line(123, 167, 217);
    for (const auto& [from, to] : def_.arrows) {
        const QRectF a = buttonRect(def_, from), b = buttonRect(def_, to);
        const QPointF start = edgePoint(a, b.center()), end = edgePoint(b, a.center());
        p.setPen(QPen(line, 2));
        p.drawLine(start, end);
        const QPointF d = end - start;
        const double len = std::hypot(d.x(), d.y());
        // Ends that meet get no head, since u would divide by almost zero.
        if (len < 1) continue;
        const QPointF u = d / len, n(-u.y(), u.x());
        p.setBrush(line);
        p.setPen(Qt::NoPen);
        // Head: the tip is at the end, and the base is 9 px back and 5 px to either side.
        p.drawPolygon(QPolygonF{end, end - u * 9 + n * 5, end - u * 9 - n * 5});
    }
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 128));
    for (const auto& [text, at] : def_.labels)
        p.drawText(at, text);
}

} // namespace mainwindow
