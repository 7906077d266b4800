#include "platform/ui/type_ahead.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <iterator>

namespace ui {

namespace {

// The typed text: the box's text up to the caret (or the selection) with `typed` after it.
QString typedBeginning(const QComboBox* box, const QString& typed) {
    const QLineEdit* edit = box->lineEdit();
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    return edit->text().left(caret) + typed;
}

// Entry `index` made current and shown by the box, the part past the first `typed` characters selected;
// the open drop-down highlights it.
void showCompletion(QComboBox* box, int index, qsizetype typed, CompletionCaret caret) {
    const QString entry = box->itemText(index);
    box->setCurrentIndex(index);
    if (box->view()->isVisible())
        box->view()->setCurrentIndex(box->model()->index(index, box->modelColumn()));
    QLineEdit* edit = box->lineEdit();
    edit->setText(entry);
    const int begin = static_cast<int>(std::min(typed, entry.size()));
    const int rest = static_cast<int>(entry.size()) - begin;
    if (caret == CompletionCaret::AtEnd)
        edit->setSelection(begin, rest);
    else
        edit->setSelection(static_cast<int>(entry.size()), -rest);
}

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A key that edits the box's text without typing a character: a paste, a cut, an undo or redo, Delete and
// the keys that delete to a word's or the line's end, as the desktop binds them (Shift+Insert pastes as
// Ctrl+V does).
bool editsWithoutTyping(const QKeyEvent* key) {
    constexpr QKeySequence::StandardKey edits[] = {QKeySequence::Paste,
                                                   QKeySequence::Cut,
                                                   QKeySequence::Undo,
                                                   QKeySequence::Redo,
                                                   QKeySequence::Delete,
                                                   QKeySequence::DeleteEndOfWord,
                                                   QKeySequence::DeleteEndOfLine,
                                                   QKeySequence::DeleteCompleteLine};
    return std::any_of(std::begin(edits), std::end(edits),
                       [key](QKeySequence::StandardKey edit) { return key->matches(edit); });
}

// A key that types into the box: Backspace, or one that gives a character and does not edit otherwise (a
// Ctrl+V that carries its letter pastes).
bool isTyping(const QKeyEvent* key, bool edits) {
    return !edits &&
           (key->key() == Qt::Key_Backspace || (!key->text().isEmpty() && key->text().at(0).isPrint()));
}

// Text an input method hands over, typed into `box` character by character, each through `typeKey` and,
// when it takes none, inserted as it stands. False for an event that hands nothing over yet (a composition
// still under way).
bool typeCommittedText(QComboBox* box, QInputMethodEvent* input,
                       const std::function<bool(const QKeyEvent*)>& typeKey) {
    const QString text = input->commitString();
    if (text.isEmpty() || !input->preeditString().isEmpty()) return false;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        i += n;
        const QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        if (!typeKey(&key)) box->lineEdit()->insert(ch);
    }
    input->accept();
    return true;
}

// The drop-down's own Enter chooses its highlighted entry on the key's shortcut check, before the key
// reaches `dropDownKey`: true for that check of Enter, which is then accepted as a key for the box.
bool holdsDropDownEnter(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || !isEnter(static_cast<QKeyEvent*>(event))) return false;
    event->accept();
    return true;
}

// Whether `event`, sent to the drop-down of `box` (`object`, its list or the list's viewport), moves the
// highlight to an entry as the user does: an arrow, page, Home or End key, or the mouse over an entry.
bool movesInDropDown(const QComboBox* box, const QObject* object, const QEvent* event) {
    const QAbstractItemView* list = box->view();
    if (event->type() == QEvent::KeyPress && object == list) {
        switch (static_cast<const QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
        }
    }
    if (event->type() == QEvent::MouseMove && object == list->viewport())
        return list->indexAt(static_cast<const QMouseEvent*>(event)->position().toPoint()).isValid();
    return false;
}

} // namespace

DropDownTypeAhead::DropDownTypeAhead(QComboBox* box, std::function<void(bool taken)> enter,
                                     CompletionCaret caret)
    : QObject(box), box_(box), enter_(std::move(enter)), caret_(caret) {
    box->installEventFilter(this);
    box->view()->installEventFilter(this);
    box->view()->viewport()->installEventFilter(this);
    connect(box, &QComboBox::activated, this, [this](int index) { chosen_ = index; });
}

void DropDownTypeAhead::restart(int entry) {
    typed_.clear();
    found_ = entry;
    moved_ = false;
    chosen_ = -1;
}

bool DropDownTypeAhead::boxKey(QKeyEvent* key) {
    if (isEnter(key)) {
        enter(shownChoice());
        return true;
    }
    return typeKey(key);
}

bool DropDownTypeAhead::dropDownKey(QKeyEvent* key) {
    if (isEnter(key)) {
        const QModelIndex highlighted = box_->view()->currentIndex();
        const int chosen = moved_ && highlighted.isValid() ? highlighted.row() : shownChoice();
        box_->hidePopup();
        enter(chosen);
        return true;
    }
    if (const bool edits = editsWithoutTyping(key); !edits && !isTyping(key, edits)) return false;
    // A key the type-ahead leaves: the box does with it what it does with the key in its own hands.
    if (!typeKey(key)) box_->lineEdit()->event(key);
    return true;
}

bool DropDownTypeAhead::typeKey(const QKeyEvent* key) {
    const bool edits = editsWithoutTyping(key);
    const bool typing = isTyping(key, edits);
    if (!typing && !edits) {
        // Another key with a control character (Ctrl+A's, …) finds no entry either; Tab and Esc leave.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab &&
            key->key() != Qt::Key_Escape)
            found_ = -1;
        return false;
    }
    // The box's text changes: what Enter takes is what this key finds.
    moved_ = false;
    chosen_ = -1;
    found_ = -1;
    if (!typing) return false;
    if (!box_->view()->isVisible() && box_->count() > 0) box_->showPopup();
    if (key->key() == Qt::Key_Backspace) return false;
    typed_ = typedBeginning(box_, key->text());
    found_ = box_->findText(typed_, Qt::MatchStartsWith);
    if (found_ < 0) return false;
    showCompletion(box_, found_, typed_.size(), caret_);
    return true;
}

void DropDownTypeAhead::enter(int chosen) {
    if (chosen >= 0) {
        found_ = chosen;
        typed_ = box_->itemText(chosen);
    }
    const bool taken = found_ >= 0 && found_ < box_->count();
    if (taken) showCompletion(box_, found_, typed_.size(), caret_);
    enter_(taken);
}

int DropDownTypeAhead::shownChoice() const {
    const bool shown =
        chosen_ >= 0 && chosen_ < box_->count() && box_->currentText() == box_->itemText(chosen_);
    return shown ? chosen_ : -1;
}

bool DropDownTypeAhead::eventFilter(QObject* object, QEvent* event) {
    QAbstractItemView* list = box_->view();
    if (event->type() == QEvent::InputMethod && (object == box_ || object == list))
        return typeCommittedText(box_, static_cast<QInputMethodEvent*>(event),
                                 [this](const QKeyEvent* k) { return typeKey(k); });
    if (object == box_) return event->type() == QEvent::KeyPress && boxKey(static_cast<QKeyEvent*>(event));
    if (object != list && object != list->viewport()) return false;
    if (event->type() == QEvent::Show && object == list) moved_ = false;
    if (movesInDropDown(box_, object, event)) moved_ = true;
    if (holdsDropDownEnter(event)) return true;
    return event->type() == QEvent::KeyPress && object == list && dropDownKey(static_cast<QKeyEvent*>(event));
}

} // namespace ui
