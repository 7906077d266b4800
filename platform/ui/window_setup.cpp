#include "platform/ui/window_setup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

void setupFixedDialog(QWidget* w, CloseBox closeBox) {
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox == CloseBox::Shown) f |= Qt::WindowCloseButtonHint;
    w->setWindowFlags(f);
    if (w->layout()) {
        w->adjustSize();
        w->setFixedSize(w->sizeHint().expandedTo(w->minimumSizeHint()));
    } else {
        w->setFixedSize(w->size()); // a window laid out by hand keeps the size it was given
    }
    centreOnScreen(w);
}

void centreOnScreen(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

} // namespace ui
