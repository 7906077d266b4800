#pragma once
// The red arrow that climbs beside a list's hint ("在这里点击鼠标右键！").
#include <QPixmap>

namespace ui {
QPixmap hintArrow();
}
