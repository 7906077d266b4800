#pragma once
// Window layouts are given in twips (1/1440 inch); at 96 dots per inch 15 twips make one pixel.
#include <QRect>
#include <cmath>

namespace ui {

constexpr int twips(double t) {
    return static_cast<int>(t >= 0 ? t / 15.0 + 0.5 : t / 15.0 - 0.5);
}
inline QRect twipsRect(double left, double top, double width, double height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace ui
