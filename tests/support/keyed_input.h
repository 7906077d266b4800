#pragma once
// The program's own input box (`ui::QtPrompts`) answered with real key events, as a user types: ASCII
// characters as key presses, any other character as a Chinese input method hands it over (a commit of
// the text), then Enter. Messages and questions stay scripted.
#include "platform/ui/data_grid.h"
#include "platform/ui/qt_prompts.h"
#include "platform/ui/scripted_prompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <deque>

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
