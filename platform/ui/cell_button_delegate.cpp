#include "platform/ui/cell_button_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QPainter>

namespace ui {

CellButtonDelegate::CellButtonDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QRect CellButtonDelegate::buttonRect(const QRect& cell) {
    const int w = qMin(cell.height(), cell.width());
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void CellButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!view || !view->selectionModel() || view->selectionModel()->currentIndex().row() != index.row()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The text keeps clear of the button (a number is right-aligned).
    QStyleOptionViewItem text(option);
    text.rect.setRight(option.rect.right() - buttonRect(option.rect).width());
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton b;
    b.rect = buttonRect(option.rect);
    b.text = QStringLiteral("…");
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &b, painter, option.widget);
}

} // namespace ui
