#pragma once
// How the dialogs are framed: fixed size, centred, without maximise and minimise buttons, with or
// without a close box.
class QWidget;

namespace ui {

enum class CloseBox { Shown, Hidden };
void setupFixedDialog(QWidget* w, CloseBox closeBox);
void centreOnScreen(QWidget* w);

} // namespace ui
