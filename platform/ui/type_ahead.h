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

// The type-ahead of a search box whose drop-down opens at every typing key (Backspace too) and then has
// the keyboard. A typing key makes the box's text up to the caret (or the selection) with the typed
// character the typed text, and the first entry that begins with it (ignoring case, from the top) the
// entry found: the box shows that entry with the part past the typed text selected, and the key is
// dropped; with none found (and for Backspace) the key is typed as usual and no entry is found. A key
// that edits the box without typing (a paste, a cut, an undo or redo, Delete, or a control character such
// as Ctrl+V's) edits it and finds no entry either. Keys in the box and the keys of its open drop-down
// that edit the box go here alike, and text an input method hands over is typed ahead character by
// character.
// Enter: the box takes the entry found, shown as a completion is, and `enter` runs with whether there was
// one. The drop-down's own Enter, which would take its highlighted entry, is held: an entry of the
// drop-down is taken instead only when the user moved to it (an arrow, page, Home or End key, the mouse
// over it) or chose it (a click, the arrows in the closed box) since the last key that edited the box.
// Made on the box, whose child it is.
class DropDownTypeAhead : public QObject {
  public:
    DropDownTypeAhead(QComboBox* box, std::function<void(bool taken)> enter,
                      CompletionCaret caret = CompletionCaret::AtEnd);

    const QString& typedText() const { return typed_; }
    // The entry the typed text found, or -1.
    int foundEntry() const { return found_; }
    // Starts afresh (the box's list refilled): nothing typed, and `entry` is what Enter takes until a key
    // is typed (-1: none).
    void restart(int entry);

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    // A key passes through these from the outside in. `boxKey` and `dropDownKey` take it where it arrived
    // (in the box, or in its open drop-down, which has the keyboard while it is open) and know which entry
    // the user moved to or chose there; they send Enter to `enter` and every other key to `typeKey`, the
    // type-ahead itself. Each answers whether it took the key, which then goes no further.
    bool boxKey(QKeyEvent* key);
    // The drop-down edits the box with the keys that edit it, as the box itself would have.
    bool dropDownKey(QKeyEvent* key);
    // A key other than Enter: one that edits the box starts the choice afresh and finds no entry, unless it
    // types the beginning of one, which is then completed and the key taken. Every other key is left to
    // the box (one with a control character finds no entry either).
    bool typeKey(const QKeyEvent* key);
    // Enter: the box takes `chosen` when it is not -1, else the entry found, and `enter_` runs.
    void enter(int chosen);
    // The entry chosen since the last key that edited the box, while the box still shows it; or -1.
    int shownChoice() const;

    QComboBox* box_;
    std::function<void(bool)> enter_;
    CompletionCaret caret_;
    QString typed_;
    int found_ = -1;
    bool moved_ = false; // moved to an entry of the open drop-down since the last key that edited the box
    int chosen_ = -1;    // the entry chosen since the last key that edited the box
};

} // namespace ui
