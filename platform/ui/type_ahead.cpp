#include "platform/ui/type_ahead.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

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

// A key that types into the box: Backspace, or one that gives a character.
bool isTyping(const QKeyEvent* key) {
    return key->key() == Qt::Key_Backspace || (!key->text().isEmpty() && key->text().at(0).isPrint());
}

// For the open drop-down of `box`: Enter closes it and, with the typing keys, goes to `keyPress`; a
// typing key it left is typed into the box. True when the key was taken here.
bool forwardListKey(QComboBox* box, QKeyEvent* key, const std::function<bool(QKeyEvent*)>& keyPress) {
    if (!isEnter(key) && !isTyping(key)) return false;
    if (isEnter(key)) box->hidePopup();
    if (!keyPress(key)) {
        if (key->key() == Qt::Key_Backspace)
            box->lineEdit()->backspace();
        else if (!isEnter(key))
            box->lineEdit()->insert(key->text());
    }
    return true;
}

// Text an input method hands over, typed into `box` character by character as `forwardListKey` types
// keys. False for an event that hands nothing over yet (a composition still under way).
bool typeCommittedText(QComboBox* box, QInputMethodEvent* input,
                       const std::function<bool(QKeyEvent*)>& keyPress) {
    const QString text = input->commitString();
    if (text.isEmpty() || !input->preeditString().isEmpty()) return false;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        i += n;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        if (!keyPress(&key)) box->lineEdit()->insert(ch);
    }
    input->accept();
    return true;
}

// The drop-down's own Enter chooses its highlighted entry on the key's shortcut check, before the key
// reaches `forwardListKey`: true for that check of Enter, which is then accepted as a key for the box.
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

bool DropDownTypeAhead::keyPress(QKeyEvent* key) {
    if (isEnter(key)) {
        if (entered_ >= 0) {
            found_ = entered_;
            typed_ = box_->itemText(entered_);
        }
        const bool taken = found_ >= 0 && found_ < box_->count();
        if (taken) showCompletion(box_, found_, typed_.size(), caret_);
        enter_(taken);
        return true;
    }
    if (!isTyping(key)) {
        // A control character that edits (Ctrl+V, Ctrl+X, …) begins no entry either; Tab and Esc leave.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab &&
            key->key() != Qt::Key_Escape)
            found_ = -1;
        return false;
    }
    if (!box_->view()->isVisible() && box_->count() > 0) box_->showPopup();
    if (key->key() == Qt::Key_Backspace) {
        found_ = -1;
        return false;
    }
    typed_ = typedBeginning(box_, key->text());
    found_ = box_->findText(typed_, Qt::MatchStartsWith);
    if (found_ < 0) return false;
    showCompletion(box_, found_, typed_.size(), caret_);
    return true;
}

bool DropDownTypeAhead::typeAhead(QKeyEvent* key) {
    if (isTyping(key)) {
        moved_ = false;
        chosen_ = -1;
    }
    return keyPress(key);
}

int DropDownTypeAhead::shownChoice() const {
    const bool shown =
        chosen_ >= 0 && chosen_ < box_->count() && box_->currentText() == box_->itemText(chosen_);
    return shown ? chosen_ : -1;
}

bool DropDownTypeAhead::takeKey(QKeyEvent* key, int entry, bool inDropDown) {
    entered_ = isEnter(key) ? entry : -1;
    const bool taken = inDropDown ? forwardListKey(box_, key, [this](QKeyEvent* k) { return typeAhead(k); })
                                  : typeAhead(key);
    entered_ = -1;
    return taken;
}

bool DropDownTypeAhead::eventFilter(QObject* object, QEvent* event) {
    QAbstractItemView* list = box_->view();
    if (event->type() == QEvent::InputMethod && (object == box_ || object == list))
        return typeCommittedText(box_, static_cast<QInputMethodEvent*>(event),
                                 [this](QKeyEvent* k) { return typeAhead(k); });
    if (object == box_) {
        if (event->type() != QEvent::KeyPress) return false;
        return takeKey(static_cast<QKeyEvent*>(event), shownChoice(), false);
    }
    if (object != list && object != list->viewport()) return false;
    if (event->type() == QEvent::Show && object == list) moved_ = false;
    if (movesInDropDown(box_, object, event)) moved_ = true;
    if (holdsDropDownEnter(event)) return true;
    if (event->type() != QEvent::KeyPress || object != list) return false;
    const QModelIndex highlighted = list->currentIndex();
    return takeKey(static_cast<QKeyEvent*>(event),
                   moved_ && highlighted.isValid() ? highlighted.row() : shownChoice(), true);
}

bool getsFocus(const QComboBox* box, const QObject* object, const QEvent* event) {
    return object == box && event->type() == QEvent::FocusIn &&
           static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
}

} // namespace ui
