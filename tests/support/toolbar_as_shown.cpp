/*
 * Reads toolbars and menus as they appear, and drives them with QTest mouse events placed where a
 * user would click. Faces and drop-down arrows are told apart by the style's sub-control
 * rectangle, computed as for a split menu button. pressArrow and useDropDownMenu queue a
 * zero-delay timer before the press, because the menu that pops up runs its own event loop and the
 * timer's body does the work inside it. useDropDownMenu also filters Leave events on the window
 * while it runs.
 */
#include "tests/support/toolbar_as_shown.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace testing_support {
namespace {

// An arrow is counted only in MenuButtonPopup mode, and only when the button or its default action
// carries a menu.
bool hasArrow(const QToolButton* b) {
    const QAction* a = b->defaultAction();
    const bool menu = b->menu() || (a && a->menu<QMenu*>());
    return menu && b->popupMode() == QToolButton::MenuButtonPopup;
}

// The option is filled as for a split menu button, so the style returns the arrow part's rectangle
// in button coordinates, used both to hit the arrow and to keep face clicks left of it.
QRect arrowRect(QToolButton* b) {
    QStyleOptionToolButton opt;
    opt.initFrom(b);
    opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    opt.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    opt.toolButtonStyle = b->toolButtonStyle();
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    return b->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, b);
}

// The desktop as an X server without a window manager delivers it: a window that holds a pressed button
// gets no leave when a pop-up takes the pointer (the offscreen platform would send one).
class NoLeaveWhilePressed : public QObject {
  public:
    explicit NoLeaveWhilePressed(QWindow* w) : window_(w) { w->installEventFilter(this); }
    ~NoLeaveWhilePressed() override { window_->removeEventFilter(this); }

  protected:
    // A Leave is swallowed only while some mouse button is held; afterwards it passes through.
    bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::Leave && QGuiApplication::mouseButtons() != Qt::NoButton;
    }

  private:
    QWindow* window_;
};

} // namespace

QStringList toolbarAsShown(const QToolBar* bar) {
    QStringList out;
    for (QAction* a : bar->actions()) {
        QWidget* w = bar->widgetForAction(a);
        // A missing or hidden widget is skipped; anything shown that is not a tool button, or is a
        // separator, prints as "|".
        if (!w || !w->isVisible()) continue;
        if (auto* b = qobject_cast<QToolButton*>(w); b && !a->isSeparator())
            out << (hasArrow(b) ? b->text() + QStringLiteral(" ▾") : b->text());
        else
            out << QStringLiteral("|");
    }
    return out;
}

QToolButton* shownButton(const QToolBar* bar, const QString& caption) {
    for (QAction* a : bar->actions()) {
        auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        if (b && b->isVisible() && !a->isSeparator() && b->text() == caption) return b;
    }
    return nullptr;
}

void clickFace(QToolButton* button) {
    QPoint at = button->rect().center();
    // With an arrow, x is half the arrow's left edge: an arrow starting at x 60 gives a click at x
    // 30, on the face; y stays at the centre.
    if (hasArrow(button)) at.setX(arrowRect(button).left() / 2);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

void pressArrow(QToolButton* button, const std::function<void(QMenu*)>& inMenu) {
    bool ran = false;
    // The menu runs its own loop while it is open: the check runs inside it.
    QTimer::singleShot(0, [&] {
        // Set when the body runs, whether inside the menu's loop or from processEvents below.
        ran = true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        inMenu(menu);
        // Closing ends the menu's loop, which lets the press return.
        if (menu && menu->isVisible()) menu->close();
    });
    const QPoint at = arrowRect(button).center();
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, at);
    // No menu popped up: nothing has run the check yet.
    if (!ran) QApplication::processEvents();
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, at);
}

QString useDropDownMenu(QToolButton* button) {
    QWidget* top = button->window();
    const QPoint arrow = arrowRect(button).center();
    // Press and release go to the window handle at window coordinates, so they take the platform's
    // mouse path rather than going straight to the widget.
    const QPoint at = button->mapTo(top, arrow);
    QTest::mouseMove(button, arrow);
    // Installed before the press and removed when this function returns, covering the whole time
    // the menu is open.
    const NoLeaveWhilePressed desktop(top->windowHandle());
    QString used;
    bool released = false;
    // The menu pops up at the press and runs its own loop while it is open: the button is let go, the
    // pointer moved and the entry clicked inside it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No popup: released stays false and the release is sent after the press returns.
        if (!menu) return;
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        released = true;
        for (QAction* a : menu->actions()) {
            // Hidden, separator, disabled and submenu entries are skipped, so used stays empty
            // when none is left.
            if (!a->isVisible() || a->isSeparator() || !a->isEnabled() || a->menu()) continue;
            const QPoint at = menu->actionGeometry(a).center();
            QTest::mouseMove(menu, at);
            // The caption is read before the click, which triggers the action.
            used = a->text();
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            break;
        }
        if (menu->isVisible()) menu->close();
    });
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    // No menu let the button go, so it is still held here.
    if (!released) QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    return used;
}

QStringList menuAsShown(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

bool clickMenuItem(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator() || a->text() != caption) continue;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
        return true;
    }
    return false;
}

bool chooseFromMenuBar(QMenuBar* bar, QAction* top, QAction* entry) {
    QWidget* window = bar->window();
    const QPoint onTop = bar->actionGeometry(top).center();
    QTest::mouseMove(bar, onTop);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, bar->mapTo(window, onTop));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // The menu must be the active popup right after the click and must be the top entry's own
    // menu; otherwise nothing more is clicked.
    if (!menu || menu != top->menu<QMenu*>() || !entry->isVisible()) return false;
    const QPoint onEntry = menu->actionGeometry(entry).center();
    QTest::mouseMove(menu, onEntry);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, onEntry);
    return true;
}

} // namespace testing_support
