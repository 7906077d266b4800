#pragma once
// A toolbar read as a user sees it, and its drop-down arrows pressed with the mouse.
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace testing_support {

// The toolbar left to right as it shows: each button's caption, followed by " ▾" when the button has a
// drop-down arrow, and "|" for a separator or a gap. A button that does not show (hidden, or pushed off
// the toolbar's end) is left out.
QStringList toolbarAsShown(const QToolBar* bar);
// The showing button under that caption, or null.
QToolButton* shownButton(const QToolBar* bar, const QString& caption);
// A left click with the mouse on the face of a button (the part that is not its arrow).
void clickFace(QToolButton* button);
// Presses the drop-down arrow of a button with the mouse; `inMenu` runs while the menu it pops up is open
// (null when none popped up), and the menu is closed afterwards if it is still open.
void pressArrow(QToolButton* button, const std::function<void(QMenu*)>& inMenu);
// Uses a drop-down button's menu as a user does, the mouse as the desktop delivers it: the pointer onto
// the button's arrow, a press there, then the pointer onto the first enabled entry of the menu that pops
// up and a click on it. The entry's caption, or an empty text when no menu popped up.
QString useDropDownMenu(QToolButton* button);
// The captions of a menu's showing items in order, "-" for a separator.
QStringList menuAsShown(const QMenu* menu);
// Clicks the showing item of that caption with the mouse; false when there is none.
bool clickMenuItem(QMenu* menu, const QString& caption);
// Chooses an entry of a window's menu bar with the mouse as the desktop delivers it: the pointer onto
// the top menu and a click there, then onto the entry of the menu that drops down and a click on it.
// False when the menu or the entry did not show.
bool chooseFromMenuBar(QMenuBar* bar, QAction* top, QAction* entry);

} // namespace testing_support
