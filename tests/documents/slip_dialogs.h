#pragma once
// The small dialogs a slip window opens from its boxes, answered as a user would: the pick list "Form8"
// and the text entry "Form13".
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"

#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>

namespace testing_support {

// The pick list hands back `value` as typed; an empty value: the list is closed without a pick.
inline void pickListGives(ui::ModalScript& modals, const QString& value) {
    modals.off(QStringLiteral("Form8"));
    modals.on(QStringLiteral("Form8"), [value](QDialog& d) {
        if (value.isEmpty()) return d.reject();
        d.findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(value);
        d.findChild<ui::KeyedToolBar*>(QStringLiteral("Toolbar1"))->press(QStringLiteral("append1"));
    });
}

// The text entry hands back `value`.
inline void textEntryGives(ui::ModalScript& modals, const QString& value) {
    modals.off(QStringLiteral("Form13"));
    modals.on(QStringLiteral("Form13"), [value](QDialog& d) {
        d.findChild<QPlainTextEdit*>()->setPlainText(value);
        d.findChild<ui::KeyedToolBar*>(QStringLiteral("Toolbar1"))->press(QStringLiteral("append1"));
    });
}

} // namespace testing_support
