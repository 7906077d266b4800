/*
 * Builds the setters a dialog writes its value through. Each one holds its control in a QPointer,
 * so a write after the control is destroyed does nothing. The text box and grid cell forms also
 * carry the length limit that the control or field sets.
 */
#include "core/ui/value_target.h"

#include "platform/ui/recordset_model.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace core::ui {

ValueTarget ValueTarget::of(QLineEdit* box) {
    // 32767 is QLineEdit's default maximum length. A box left at that default gives a target with
    // no limit (0), while a box set to 20 gives maxLength 20.
    const ValueTarget t([p = QPointer<QLineEdit>(box)](const QVariant& v) {
        if (p) p->setText(v.toString());
    });
    // A box's own maximum, where it has one less than the editor's default.
    return box && box->maxLength() < 32767 ? t.withMaxLength(box->maxLength()) : t;
}

ValueTarget ValueTarget::of(QComboBox* box) {
    return ValueTarget([p = QPointer<QComboBox>(box)](const QVariant& v) {
        if (!p) return;
        // An editable box shows any text. A list-only box moves only to an entry whose text
        // matches exactly.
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
    const ValueTarget t([p = QPointer<QAbstractItemView>(grid)](const QVariant& v) {
        if (!p || !p->model()) return;
        const QModelIndex i = p->currentIndex();
        if (i.isValid()) p->model()->setData(i, v, Qt::EditRole);
    });
    // The limit comes from the cell that is current when the target is made, not when it is
    // written. A cell with no FieldWidthRole data converts to 0, so it has no limit.
    const int width = grid ? grid->currentIndex().data(::ui::FieldWidthRole).toInt() : 0;
    return width > 0 ? t.withMaxLength(width) : t;
}

} // namespace core::ui
