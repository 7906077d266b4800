#pragma once
// Saves a window to a PNG for looking at, when NUMORA_SCREENSHOTS names a folder; does nothing otherwise.
#include <QString>

class QWidget;

namespace testing_support {
void screenshot(QWidget* w, const QString& name);
}
