#include "platform/ui/type_ahead.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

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

} // namespace ui
