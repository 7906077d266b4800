#pragma once
// The grid of a list window: a table view over a recordset, columns in field order captioned with the
// field names, a current row known by its rowid, header clicks and cell buttons reported to the window,
// row heights and hidden columns kept as they are.
#include "platform/db/recordset.h"
#include "platform/ui/recordset_model.h"

#include <QTableView>
#include <set>

namespace ui {

class CellButtonDelegate;

class DataGrid : public QTableView {
    Q_OBJECT
  public:
    explicit DataGrid(QWidget* parent = nullptr);

    RecordsetModel* records() const { return model_; }
    db::Recordset& recordset() { return model_->recordset(); }
    // Shows the rows; the first row becomes current.
    void setRecordset(db::Recordset rs);
    void setEditable(bool on);

    int rowCount() const { return model_->rowCount(); }
    int columnCount() const { return model_->columnCount(); }
    QString columnCaption(int column) const;
    // The column whose caption equals the trimmed text; -1 when none.
    int columnOf(const QString& caption) const;

    // -1 while the grid has no rows.
    int currentRow() const;
    int currentColumn() const;
    qint64 currentRowId() const; // -1 without a current row
    void setCurrentRow(int row, int column = -1);
    bool setCurrentRowId(qint64 rowId);
    void moveFirst() { setCurrentRow(0); }
    void moveLast() { setCurrentRow(rowCount() - 1); }

    QString text(int row, int column) const { return model_->text(row, column); }
    QString currentText(int column) const { return model_->text(currentRow(), column); }
    QString currentText(const QString& caption) const { return currentText(columnOf(caption)); }
    // Writes fields of the current row by name; false without a current row.
    bool setCurrentValues(const QVariantMap& values);

    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Writes a cell being edited into its row and closes the editor.
    void commitEdit();

    // Reads the rows again and goes to the first row (a data control's refresh).
    void refresh();
    // Reads the rows again and stays on the current row (moving off the row and back).
    void reread();

    // Gives one column a cell button on its current row's cell (-1: none).
    void setButtonColumn(int column);
    int buttonColumn() const { return buttonColumn_; }
    // Where the button of a row is, in viewport coordinates; empty without one.
    QRect buttonRect(int row) const;

    // Hides a column and keeps it hidden: an attempt to widen it is reported and undone. Several columns
    // may be kept hidden.
    void keepColumnHidden(int column);
    // The height every row keeps.
    int fixedRowHeight() const { return rowHeight_; }

  signals:
    void headClick(int column);
    void buttonClick(int column);
    // A row's height was changed; it has been set back.
    void rowResize();
    // A kept-hidden column was widened; it has been hidden again.
    void hiddenColumnResize(int column);
    // A character key reached the read-only grid.
    void keyTyped(const QString& text);
    // The right mouse button was released over the grid.
    void rightButtonUp(const QPoint& globalPos);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    void hideKeptColumns();
    void rowSectionResized(int logical, int oldSize, int newSize);
    void columnSectionResized(int logical, int oldSize, int newSize);

    RecordsetModel* model_;
    CellButtonDelegate* buttonDelegate_;
    int buttonColumn_ = -1;
    std::set<int> hiddenColumns_;
    int rowHeight_;
    bool restoring_ = false;
};

} // namespace ui
