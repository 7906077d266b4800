#pragma once
// The type-ahead of an editable search box with a drop-down list of values: a typed beginning is
// completed from the list with the rest selected, and the open list still lets the user type.
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QEvent;
class QKeyEvent;

namespace ui {

// Where the caret is left after a completion: after the completed entry, or after the typed beginning
// (the selection then runs back from the entry's end).
enum class CompletionCaret { AtEnd, AfterTyped };

// The typed beginning: the box's text up to the caret (or the selection) with `typed` after it.
QString typedBeginning(const QComboBox* box, const QString& typed);

// Completes the `beginning` with the first list entry it begins (ignoring case): the entry becomes
// current, the box shows it and the part past the beginning is selected. The entry's index, or -1
// (the box untouched) when none begins so.
int completeFromList(QComboBox* box, const QString& beginning,
                     CompletionCaret caret = CompletionCaret::AtEnd);

// Enter in the search box: the entry `index` completed last (none when -1) becomes current and the box's
// text. True when there was one.
bool takeCompletion(QComboBox* box, int index);

// The keyboard of a search box whose drop-down opens while the user types, and which then has the
// keyboard: the box's keys, and the typing keys and Enter of its open drop-down, go to `keyPress` (the
// box's type-ahead and Enter: true when it took the key); a typing key it leaves is typed into the box.
// Text an input method hands over, into the box or into its open drop-down, is typed ahead character by
// character as keys are. The drop-down's own Enter, which would take its highlighted entry, is held:
// Enter goes by the box's text, and an entry of the drop-down is taken only when the user moved to it (an
// arrow, page, Home or End key, the mouse over it) or chose it (a click, the arrows in the closed box)
// since the last typed key: `enteredEntry` names it while `keyPress` handles that Enter. Made on the box,
// whose child it is.
class DropDownTypeAhead : public QObject {
  public:
    DropDownTypeAhead(QComboBox* box, std::function<bool(QKeyEvent*)> keyPress);

    // While `keyPress` handles an Enter: the entry the user moved to or chose since the last typed key,
    // or -1 (the box's text decides).
    int enteredEntry() const { return entered_; }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    // A key for `keyPress`; a typing key starts the choice afresh.
    bool typeAhead(QKeyEvent* key);
    // The entry chosen since the last typed key, while the box still shows it; or -1.
    int shownChoice() const;
    // A key of the box, or of its open drop-down; `entry` is what an Enter takes.
    bool takeKey(QKeyEvent* key, int entry, bool inDropDown);

    QComboBox* box_;
    std::function<bool(QKeyEvent*)> keyPress_;
    bool moved_ = false; // moved to an entry of the open drop-down since the last typed key
    int chosen_ = -1;    // the entry chosen since the last typed key
    int entered_ = -1;
};

// Whether `event` is `box` getting the focus: a focus coming back to it when its own drop-down (or
// another pop-up) closes is not.
bool getsFocus(const QComboBox* box, const QObject* object, const QEvent* event);

} // namespace ui
