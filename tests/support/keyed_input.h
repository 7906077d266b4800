#pragma once
// The program's own input box (`ui::QtPrompts`) answered with real key events, as a user types: ASCII
// characters as key presses, any other character as a Chinese input method hands it over (a commit of
// the text), then Enter. Messages and questions stay scripted.
#include "platform/ui/data_grid.h"
#include "platform/ui/qt_prompts.h"
#include "platform/ui/scripted_prompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGuiApplication>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace testing_support {

// Types `text` into `box` key by key.
inline void typeAsUser(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(box, &commit);
        }
    }
}

// Makes `window` the active window and lets it settle, as it has on the desktop before the user types: the
// activation is delivered, and then what the controls do a moment after it (a line edit without the
// keyboard drops its selection).
inline void activateBeforeTyping(QWidget* window) {
    QApplication::setActiveWindow(window);
    QApplication::processEvents(); // the activation
    QApplication::processEvents(); // what the controls do after it
}

// How a character outside ASCII arrives: as a key press that carries it, or as a Chinese input method
// hands it over (a commit of the text to the focused control).
enum class Chinese { Keys, InputMethod };

// Types `text` on the keyboard of `window` as the desktop delivers the keys: to the focused control, or to
// an open drop-down or menu, which has the keyboard while it is open.
inline void typeOnKeyboard(QWindow* window, const QString& text, Chinese chinese = Chinese::Keys) {
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(window, c.toLatin1());
        } else if (chinese == Chinese::Keys) {
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
        } else {
            // What the desktop did before (a drop-down opened by the last character) is done before the
            // input method hands over the next one, as it is for a key.
            QCoreApplication::processEvents();
            QObject* focus = QGuiApplication::focusObject();
            if (!focus) focus = QApplication::focusWidget();
            if (!focus) {
                ADD_FAILURE() << "no control has the keyboard";
                return;
            }
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(focus, &commit);
        }
    }
}

// A key that edits a text box without typing a character, and the ones the desktop binds to that.
struct EditingKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
inline constexpr EditingKey CtrlV{Qt::Key_V, Qt::ControlModifier},
    ShiftInsert{Qt::Key_Insert, Qt::ShiftModifier}, CtrlX{Qt::Key_X, Qt::ControlModifier},
    ShiftDelete{Qt::Key_Delete, Qt::ShiftModifier}, CtrlZ{Qt::Key_Z, Qt::ControlModifier},
    CtrlY{Qt::Key_Y, Qt::ControlModifier}, CtrlShiftZ{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
    Delete{Qt::Key_Delete};

// Presses `keys` on the keyboard of `window` as the desktop delivers them: Ctrl with a letter carries its
// control character (Ctrl+V: U+0016), Delete U+007F, any other key (Shift+Insert) no text.
inline void pressEditingKeys(QWindow* window, const std::vector<EditingKey>& keys) {
    for (const EditingKey& k : keys) {
        QString text;
        if (k.modifiers.testFlag(Qt::ControlModifier) && k.key >= Qt::Key_A && k.key <= Qt::Key_Z)
            text = QChar(k.key - Qt::Key_A + 1);
        else if (k.key == Qt::Key_Delete)
            text = QChar(0x7f);
        QTest::sendKeyEvent(QTest::Click, window, k.key, text, k.modifiers);
    }
}

// A date typed over the whole text of the date box `box` as a user types it (Ctrl+A, then the keys), the
// typing ended by `end`; what the box queued (its message) is then shown.
inline void typeWholeDate(QDateEdit* box, const QString& keys, Qt::Key end) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, keys);
    QTest::keyClick(box, end);
    QCoreApplication::processEvents();
}

// A second whole typing in a date box after one that took a date: refused (a day that does not exist) or
// left with Esc. Either way the box and what it dates go back to the date it took.
struct DateRetyping {
    const char* what;
    const char* keys;
    Qt::Key end;
    const char* refused; // the date as the message names it, or nullptr: no word
};
inline constexpr DateRetyping DateRetypings[] = {
    {"a day that does not exist, Enter", "2027-02-30", Qt::Key_Return, "2027-02-30"},
    {"a day that does not exist, Tab", "2027-02-30", Qt::Key_Tab, "2027-02-30"},
    {"another day left with Esc", "2027-03-05", Qt::Key_Escape, nullptr},
    // "2027-02-3" reads as the 3rd, taken while typing, until the Esc.
    {"a day being typed left with Esc", "2027-02-3", Qt::Key_Escape, nullptr},
};

class KeyedInputPrompts : public ui::ScriptedPrompts {
  public:
    // What is typed into the next input box.
    KeyedInputPrompts& typeKeys(const QString& text) {
        keys_.push_back(text);
        return *this;
    }
    size_t keysLeft() const { return keys_.size(); }

    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override {
        if (keys_.empty()) return ScriptedPrompts::input(prompt, title, defaultText);
        const QString text = keys_.front();
        keys_.pop_front();
        QTimer::singleShot(0, [text] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            auto* box = dialog->findChild<QLineEdit*>();
            box->setFocus();
            typeAsUser(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        });
        return ui::QtPrompts().input(prompt, title, defaultText);
    }

  private:
    std::deque<QString> keys_;
};

// Clicks the button of the grid's cell in `column` of `row` with the mouse.
inline void clickCellButton(ui::DataGrid& grid, int row, int column) {
    grid.setCurrentRow(row, column);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.buttonRect(row, column).center());
}

} // namespace testing_support
