/*
 * Draws an upward arrow on a transparent square 480 twips a side: a triangular head reaching down
 * to 45% of the height over a shaft between 34% and 66% of the width, filled red with a one-pixel
 * dark red outline.
 */
#include "platform/ui/hint_arrow.h"

#include "platform/ui/twips.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

QPixmap hintArrow() {
    QPixmap p(twips(480), twips(480));
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const double w = p.width(), h = p.height();
    QPainterPath arrow;
    // The tips are set in one or two pixels from the edges, so the antialiased outline stays
    // inside the pixmap.
    arrow.moveTo(w / 2, 1);
    arrow.lineTo(w - 2, h * 0.45);
    arrow.lineTo(w * 0.66, h * 0.45);
    arrow.lineTo(w * 0.66, h - 1);
    arrow.lineTo(w * 0.34, h - 1);
    arrow.lineTo(w * 0.34, h * 0.45);
    arrow.lineTo(2, h * 0.45);
    arrow.closeSubpath();
    g.fillPath(arrow, QColor(220, 40, 40));
    g.setPen(QPen(QColor(120, 0, 0), 1));
    g.drawPath(arrow);
    return p;
}

} // namespace ui
