#pragma once
// The type-ahead of an editable search box with a drop-down list of values: a typed beginning is
// completed from the list with the rest selected, and the open list still lets the user type.
#include <QString>
#include <functional>

class QComboBox;
class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QObject;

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

// For the drop-down of `box`, which has the keyboard while it is open: Enter closes it and, with the
// typing keys, goes to `keyPress` (true when it took the key); a typing key it left is typed into the
// box. True when the key was taken here.
bool forwardListKey(QComboBox* box, QKeyEvent* key, const std::function<bool(QKeyEvent*)>& keyPress);

// Text an input method hands over (Chinese typed into the box, or into its open drop-down), typed into
// `box` character by character as `forwardListKey` types keys, so the type-ahead reads it as it reads
// keys. False for an event that hands nothing over yet (a composition still under way).
bool typeCommittedText(QComboBox* box, QInputMethodEvent* input,
                       const std::function<bool(QKeyEvent*)>& keyPress);

// The drop-down's own Enter chooses its highlighted entry on the key's shortcut check, before the key
// reaches `forwardListKey`: true for that check of Enter, which is then accepted as a key for the box.
bool holdsDropDownEnter(QEvent* event);

// Whether `event`, sent to the drop-down of `box` (`object`, its list or the list's viewport), moves the
// highlight to an entry as the user does: an arrow, page, Home or End key, or the mouse over an entry.
bool movesInDropDown(const QComboBox* box, const QObject* object, const QEvent* event);

} // namespace ui
