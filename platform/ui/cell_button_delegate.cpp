/*
 * Table cell delegates: one caps a line editor's length at the field width the model reports. The
 * other draws a small "…" button at the right of each cell of the current row, with the cell's
 * text kept clear of it.
 */
#include "platform/ui/cell_button_delegate.h"
#include "platform/ui/recordset_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>

namespace ui {

QWidget* FieldWidthDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const int width = index.data(FieldWidthRole).toInt();
    // The cap applies only to a line editor and a positive width; other editors are returned
    // unchanged.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && width > 0) line->setMaxLength(width);
    return editor;
}

CellButtonDelegate::CellButtonDelegate(QObject* parent) : FieldWidthDelegate(parent) {}

QRect CellButtonDelegate::buttonRect(const QRect& cell) {
    // The button is square at the cell's height unless the cell is narrower. For a 100×20 cell at
    // x 0 it spans x 80 to 99.
    const int w = qMin(cell.height(), cell.width());
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void CellButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Cells outside the current row, or in a view without a selection model, paint as usual.
    if (!view || !view->selectionModel() || view->selectionModel()->currentIndex().row() != index.row()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The text keeps clear of the button, so a right-aligned number stays readable.
    QStyleOptionButton b;
    b.rect = buttonRect(option.rect);
    QStyleOptionViewItem text(option);
    text.rect.setRight(b.rect.left() - 1);
    QStyledItemDelegate::paint(painter, text, index);
    b.text = QStringLiteral("…");
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &b, painter, option.widget);
}

} // namespace ui
