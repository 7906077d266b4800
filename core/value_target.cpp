/*
 * Turns a text box, combo box, multi-line box or a grid's current cell into a ValueTarget whose
 * write sets the control's text or the cell's edit data. Each target holds its control by
 * QPointer, so writing after the control is gone does nothing.
 */
#include "core/value_target.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace core {

ValueTarget ValueTarget::of(QLineEdit* box) {
    return ValueTarget([p = QPointer<QLineEdit>(box)](const QVariant& v) {
        if (p) p->setText(v.toString());
    });
}

ValueTarget ValueTarget::of(QComboBox* box) {
    return ValueTarget([p = QPointer<QComboBox>(box)](const QVariant& v) {
        if (!p) return;
        if (p->isEditable()) {
            p->setEditText(v.toString());
        } else if (const int i = p->findText(v.toString()); i >= 0) {
            p->setCurrentIndex(i); // a list-only box keeps its choice for a value it does not offer
        }
    });
}

ValueTarget ValueTarget::of(QPlainTextEdit* box) {
    return ValueTarget([p = QPointer<QPlainTextEdit>(box)](const QVariant& v) {
        if (p) p->setPlainText(v.toString());
    });
}

ValueTarget ValueTarget::currentCell(QAbstractItemView* grid) {
    // The cell is the grid's current one at write time, so moving the current cell before writing
    // changes where the value lands. A grid with no model or no current cell drops the value.
    return ValueTarget([p = QPointer<QAbstractItemView>(grid)](const QVariant& v) {
        if (!p || !p->model()) return;
        const QModelIndex i = p->currentIndex();
        if (i.isValid()) p->model()->setData(i, v, Qt::EditRole);
    });
}

} // namespace core
