#pragma once
// How the dialogs are framed: fixed size, centred, without maximise and minimise buttons, with or
// without a close box.
class QString;
class QWidget;

namespace ui {

class KeyedToolBar;

enum class CloseBox { Shown, Hidden };
void setupFixedDialog(QWidget* w, CloseBox closeBox);
void centreOnScreen(QWidget* w);
// Names and captions a toolbar window and sets its 12-pixel font; returns its "Toolbar1", captions under
// 16-pixel icons.
KeyedToolBar* startToolbarWindow(QWidget* window, const QString& objectName, const QString& title);

} // namespace ui
