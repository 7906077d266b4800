#include "platform/ui/type_ahead.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace ui {

QString typedBeginning(const QComboBox* box, const QString& typed) {
    const QLineEdit* edit = box->lineEdit();
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    return edit->text().left(caret) + typed;
}

int completeFromList(QComboBox* box, const QString& beginning, CompletionCaret caret) {
    const int index = box->findText(beginning, Qt::MatchStartsWith);
    if (index < 0) return -1;
    const QString entry = box->itemText(index);
    box->setCurrentIndex(index);
    QLineEdit* edit = box->lineEdit();
    edit->setText(entry);
    const int rest = static_cast<int>(entry.size() - beginning.size());
    if (caret == CompletionCaret::AtEnd)
        edit->setSelection(static_cast<int>(beginning.size()), rest);
    else
        edit->setSelection(static_cast<int>(entry.size()), -rest);
    return index;
}

bool takeCompletion(QComboBox* box, int index) {
    if (index == -1) return false;
    box->setCurrentIndex(index);
    box->setEditText(box->itemText(index));
    return true;
}

bool forwardListKey(QComboBox* box, QKeyEvent* key, const std::function<bool(QKeyEvent*)>& keyPress) {
    const int k = key->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    const bool typing = k == Qt::Key_Backspace || (!key->text().isEmpty() && key->text().at(0).isPrint());
    if (!enter && !typing) return false;
    if (enter) box->hidePopup();
    if (!keyPress(key)) {
        if (k == Qt::Key_Backspace)
            box->lineEdit()->backspace();
        else
            box->lineEdit()->insert(key->text());
    }
    return true;
}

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

bool holdsDropDownEnter(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return false;
    const int k = static_cast<QKeyEvent*>(event)->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter) return false;
    event->accept();
    return true;
}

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

} // namespace ui
