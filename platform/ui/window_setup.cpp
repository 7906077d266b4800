/*
 * Frames top-level windows: startToolbarWindow names and captions a window, sets its font and
 * gives it a toolbar child, while setupFixedDialog sets dialog flags, fixes the size and then
 * centres the window on the primary screen's available area.
 */
#include "platform/ui/window_setup.h"

#include "platform/ui/keyed_toolbar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

KeyedToolBar* startToolbarWindow(QWidget* window, const QString& objectName, const QString& title) {
    window->setObjectName(objectName);
    window->setWindowTitle(title);
    QFont f = window->font();
    f.setPixelSize(12);
    window->setFont(f);

    auto* toolbar = new KeyedToolBar(window);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setIconSize(QSize(16, 16));
    return toolbar;
}

void setupFixedDialog(QWidget* w, CloseBox closeBox) {
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox == CloseBox::Shown) f |= Qt::WindowCloseButtonHint;
    w->setWindowFlags(f);
    if (w->layout()) {
        w->adjustSize();
        // expandedTo takes the larger of each dimension, so the fixed size never falls below the
        // layout's minimum.
        w->setFixedSize(w->sizeHint().expandedTo(w->minimumSizeHint()));
    } else {
        w->setFixedSize(w->size()); // a window laid out by hand keeps the size it was given
    }
    centreOnScreen(w);
}

void centreOnScreen(QWidget* w) {
    // Without a primary screen the window stays where it is.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

} // namespace ui
