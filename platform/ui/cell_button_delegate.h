#pragma once
// Paints a small button at the right end of the current row's cell in one column of a grid; the grid
// tells a click on it from a click on the cell.
#include <QStyledItemDelegate>

namespace ui {

// The grid's cell editor takes no more characters than the cell's field holds (FieldWidthRole).
class FieldWidthDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

class CellButtonDelegate : public FieldWidthDelegate {
  public:
    explicit CellButtonDelegate(QObject* parent = nullptr);
    // The button's place inside a cell's rectangle.
    static QRect buttonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace ui
