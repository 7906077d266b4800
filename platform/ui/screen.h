#pragma once
// The size of the screen in pixels. Tests replace the reading with a fixed size.
#include <QSize>
#include <functional>

namespace ui {

QSize screenSize();
void setScreenSizeReader(std::function<QSize()> reader); // empty puts the real one back

} // namespace ui
