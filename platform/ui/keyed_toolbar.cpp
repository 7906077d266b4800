/*
 * Buttons are actions known by a key, stored as the action's data and object name; triggering one
 * emits buttonClick with that key, and button, keys and press find actions by that data.
 * withButton and okAndNo build bars of a single button, and okAndNo connects each bar's clicks to
 * a handler. Drop-down buttons get restUnlessUnderPointer when their menu hides.
 */
#include "platform/ui/keyed_toolbar.h"

#include "platform/ui/twips.h"

#include <QApplication>
#include <QCursor>
#include <QHoverEvent>
#include <QMenu>
#include <QToolButton>

namespace ui {
namespace {

// A button whose menu was open still counts as under the pointer: the menu held the mouse, and the leave
// the button missed is never sent afterwards. Unless the pointer is on it now, it is put back to rest.
void restUnlessUnderPointer(QToolButton* b) {
    // Nothing is done when the button is not flagged as under the mouse, or when the pointer
    // really is inside it.
    if (!b->underMouse() || b->rect().contains(b->mapFromGlobal(QCursor::pos()))) return;
    b->setAttribute(Qt::WA_UnderMouse, false);
    const QPointF outside(-1, -1);
    // The hover leave is placed at (-1,-1), outside the button, then a plain Leave follows so the
    // button drops its hover look.
    QHoverEvent hoverLeave(QEvent::HoverLeave, outside, b->mapToGlobal(outside), outside);
    QApplication::sendEvent(b, &hoverLeave);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    b->update();
}

} // namespace

KeyedToolBar::KeyedToolBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

KeyedToolBar* KeyedToolBar::withButton(QWidget* parent, const QString& objectName, const QString& key,
                                       const QString& caption) {
    auto* t = new KeyedToolBar(parent);
    t->setObjectName(objectName);
    t->addButton(key, caption);
    return t;
}

std::pair<KeyedToolBar*, KeyedToolBar*>
KeyedToolBar::okAndNo(QWidget* dialog, const QString& okCaption, const QString& noCaption,
                      const std::function<void(const QString&)>& onOk,
                      const std::function<void(const QString&)>& onNo) {
    KeyedToolBar* ok = withButton(dialog, QStringLiteral("Toolbar1"), QStringLiteral("OK"), okCaption);
    KeyedToolBar* no = withButton(dialog, QStringLiteral("Toolbar2"), QStringLiteral("NO"), noCaption);
    // The dialog is the context, so these connections end when the dialog is destroyed.
    connect(ok, &KeyedToolBar::buttonClick, dialog, onOk);
    connect(no, &KeyedToolBar::buttonClick, dialog, onNo);
    return {ok, no};
}

QAction* KeyedToolBar::addButton(const QString& key, const QString& caption, const QString& toolTip) {
    QAction* a = addAction(caption);
    a->setObjectName(key);
    a->setData(key);
    if (!toolTip.isEmpty()) a->setToolTip(toolTip);
    // The key is captured by value, so each action reports its own key.
    connect(a, &QAction::triggered, this, [this, key] { emit buttonClick(key); });
    return a;
}

QAction* KeyedToolBar::addButton(const QString& key, const QString& caption, const QString& toolTip,
                                 QStyle::StandardPixmap icon) {
    QAction* a = addButton(key, caption, toolTip);
    a->setIcon(style()->standardIcon(icon));
    return a;
}

void KeyedToolBar::addGap(const QString& key) {
    auto* w = new QWidget(this);
    // The gap's action from addWidget carries no data, so keys, button and press pass over it.
    w->setObjectName(key);
    w->setFixedWidth(twips(150));
    addWidget(w);
}

void KeyedToolBar::setDropDownMenu(QAction* button, QMenu* menu) {
    button->setMenu(menu);
    if (auto* b = qobject_cast<QToolButton*>(widgetForAction(button))) {
        // In this mode the button's main part triggers the action and its arrow opens the menu.
        b->setPopupMode(QToolButton::MenuButtonPopup);
        if (menu) connect(menu, &QMenu::aboutToHide, b, [b] { restUnlessUnderPointer(b); });
    }
}

QAction* KeyedToolBar::button(const QString& key) const {
    // An empty key returns null at once, so it never matches actions without data, such as gaps.
    if (key.isEmpty()) return nullptr;
    for (QAction* a : actions())
        if (a->data().toString() == key) return a;
    return nullptr;
}

QStringList KeyedToolBar::keys() const {
    QStringList out;
    for (QAction* a : actions())
        if (!a->data().toString().isEmpty()) out << a->data().toString();
    return out;
}

void KeyedToolBar::press(const QString& key) {
    QAction* a = button(key);
    // An unknown key or a disabled button does nothing.
    if (a && a->isEnabled()) a->trigger();
}

} // namespace ui
