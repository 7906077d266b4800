/*
 * Returns the size from the reader while one is set, otherwise the primary screen's size, or an
 * empty QSize when there is no screen.
 */
#include "platform/ui/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {
namespace {
std::function<QSize()> reader;
}

QSize screenSize() {
    if (reader) return reader();
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize();
}

void setScreenSizeReader(std::function<QSize()> r) {
    reader = std::move(r);
}

} // namespace ui
