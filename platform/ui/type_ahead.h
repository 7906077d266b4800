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
// dropped; with none found (and for Backspace, or a control character such as Ctrl+V's) the key is typed
// as usual and no entry is found. Keys in the box and the typing keys of its open drop-down go here alike,
// and text an input method hands over is typed ahead character by character.
// Enter: the box takes the entry found, shown as a completion is, and `enter` runs with whether there was
// one. The drop-down's own Enter, which would take its highlighted entry, is held: an entry of the
// drop-down is taken instead only when the user moved to it (an arrow, page, Home or End key, the mouse
// over it) or chose it (a click, the arrows in the closed box) since the last typed key.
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
    // The type-ahead of a key and Enter; true when the key was taken.
    bool keyPress(QKeyEvent* key);
    // A key for `keyPress`; a typing key starts the choice afresh.
    bool typeAhead(QKeyEvent* key);
    // The entry chosen since the last typed key, while the box still shows it; or -1.
    int shownChoice() const;
    // A key of the box, or of its open drop-down; `entry` is what an Enter takes when not -1.
    bool takeKey(QKeyEvent* key, int entry, bool inDropDown);

    QComboBox* box_;
    std::function<void(bool)> enter_;
    CompletionCaret caret_;
    QString typed_;
    int found_ = -1;
    bool moved_ = false; // moved to an entry of the open drop-down since the last typed key
    int chosen_ = -1;    // the entry chosen since the last typed key
    int entered_ = -1;   // while an Enter is handled: the entry the user moved to or chose, or -1
};

// Whether `event` is `box` getting the focus: a focus coming back to it when its own drop-down (or
// another pop-up) closes is not.
bool getsFocus(const QComboBox* box, const QObject* object, const QEvent* event);

} // namespace ui
