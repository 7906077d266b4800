#pragma once
// Paints a small button at the right end of the current row's cell in one column of a grid; the grid
// tells a click on it from a click on the cell.
#include <QStyledItemDelegate>

namespace ui {

class CellButtonDelegate : public QStyledItemDelegate {
  public:
    explicit CellButtonDelegate(QObject* parent = nullptr);
    // The button's place inside a cell's rectangle.
    static QRect buttonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace ui
