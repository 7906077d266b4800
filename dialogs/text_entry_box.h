#pragma once
// "Form13" 录入框: free text of one or several lines for a field whose source is the text-entry box.
// Starts with the hand-over `EntryText`; accepting writes the text to the opener's target. Whether Enter
// accepts or starts a new line comes in `TextEntryOptions`.
#include "core/edition.h"
#include "core/ui/value_target.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace ui {
class KeyedToolBar;
}

namespace dialogs {

// An accepted text longer than its place takes: %1 its characters, %2 the most the place takes.
inline const QString TooLongText =
    QStringLiteral("输入的内容有%1个字符，超过了此项最多能存放的%2个字符！请删减后再选入。");

class TextEntryBox : public QDialog {
    Q_OBJECT
  public:
    TextEntryBox(core::ui::ValueTarget target, QWidget* owner,
                 const core::TextEntryOptions& options = core::edition().textEntry);

    QLabel* Label1;
    QPlainTextEdit* Text1;
    ui::KeyedToolBar* Toolbar1;

    void Toolbar1_ButtonClick(const QString& key);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    core::ui::ValueTarget target_;
};

// Shows the text-entry box over `owner`, starting with `EntryText`; the accepted text goes to `target`,
// when it is no longer than the target takes.
void ShowTextEntryBox(QWidget* owner, const core::ui::ValueTarget& target,
                      const core::TextEntryOptions& options = core::edition().textEntry);

} // namespace dialogs
