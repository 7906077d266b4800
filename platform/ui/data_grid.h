#pragma once
// The grid of a list window or of a document's lines: a table view over a recordset, columns in field
// order captioned with the field names unless given captions, a current row known by its rowid, header
// clicks and cell buttons reported to the window, row heights and hidden columns kept as they are.
// Columns are addressed by field name (or by position); their settings hold across new recordsets.
#include "platform/db/recordset.h"
#include "platform/ui/recordset_model.h"

#include <QSet>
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
    // Shows the rows with the last row current, having read only the last page: a longer list is counted
    // in the background, and the rows before that page come in above it (the view stays where it is).
    // A count that fails is reported.
    void setRecordsetAtEnd(db::Recordset rs);
    void setEditable(bool on);

    // All rows of the list (counting them once when the view has not yet needed to).
    int rowCount() const;
    // The rows shown now, without counting: none only when the list is empty; over a list opened at
    // its end, its last page (more rows than a page then) until the count comes.
    int knownRowCount() const { return model_->rowCount(); }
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
    // The first row of the whole list: a list opened at its end takes its count first.
    void moveFirst();
    // The last row; a list opened at its end is not counted for it.
    void moveLast();

    QString text(int row, int column) const { return model_->text(row, column); }
    QString currentText(int column) const { return model_->text(currentRow(), column); }
    QString currentText(const QString& caption) const { return currentText(columnOf(caption)); }
    // Writes fields of the current row by name; false without a current row.
    [[nodiscard]] bool setCurrentValues(const QVariantMap& values);

    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Writes a cell being edited into its row and closes the editor.
    void commitEdit();

    // Reads the rows again and goes to the first row (a data control's refresh).
    void refresh();
    // Reads the rows again and stays on the current row (moving off the row and back).
    void reread();

    // The column showing a field (names compared ignoring case). A field the grid's rows lack throws
    // DbError(NoSuchObject) naming it; -1 only while the grid shows no rows.
    int fieldColumn(const QString& field) const;
    QString fieldName(int column) const { return model_->fieldName(column); }
    // The current row's value of a field; null without a current row or such a field.
    QVariant currentValue(const QString& field) const;
    void setColumnCaption(const QString& field, const QString& caption) {
        model_->setCaption(field, caption);
    }
    // A vb::Format pattern for what the column shows ("0.00", "#,##0.00", "yyyy-mm-dd").
    void setColumnFormat(const QString& field, const QString& pattern) { model_->setFormat(field, pattern); }
    void setColumnReadOnly(const QString& field, bool on = true) { model_->setReadOnly(field, on); }
    using QTableView::setColumnHidden;
    void setColumnHidden(const QString& field, bool hide = true);
    // A cell button on the current row's cell of the field's column; any number of columns can have one.
    void setColumnButton(const QString& field, bool on = true);
    bool hasButton(int column) const;
    // Edits of an editable grid go to the handler, which writes them (one transaction) and returns
    // true; the grid then reads that row again. Without a handler the grid writes the row itself.
    void setEditHandler(CellEditHandler handler) { model_->setEditHandler(std::move(handler)); }

    // Gives one column a cell button on its current row's cell (-1: none); buttons set by field stay.
    void setButtonColumn(int column);
    int buttonColumn() const { return buttonColumn_; }
    // Where the button of a row is, in viewport coordinates; empty without one (the column given by
    // setButtonColumn, or the given column).
    QRect buttonRect(int row) const { return buttonRect(row, buttonColumn_); }
    QRect buttonRect(int row, int column) const;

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
    // A key an input method is processing (native code 229) arrived with Shift alone held.
    void shiftedInputMethodKey();

  protected:
    // Ctrl+End goes to the last row of the whole list, not of the rows read so far: a list not yet counted
    // opens at its end where it can (its count then comes from the background), else it is counted. A move
    // above the rows known of a list opened at its end (Ctrl+Home, Up on its first row, PageUp near it)
    // takes the count first, so that it goes on into the rows before them.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    void rowSectionResized(int logical, int oldSize, int newSize);
    void columnSectionResized(int logical, int oldSize, int newSize);
    // Sets hidden columns and cell buttons again after the columns were read anew.
    void applyColumns();
    // Makes the model show every row of the list.
    void fetchAll() const;
    void countTaken(int n);
    // Whether a move goes above the first row known while the count of a list opened at its end is to come.
    bool movesAboveKnownRows(CursorAction action, Qt::KeyboardModifiers modifiers) const;

    RecordsetModel* model_;
    CellButtonDelegate* buttonDelegate_;
    QSet<QString> hiddenFields_; // lower case
    QSet<QString> buttonFields_; // lower case
    int buttonColumn_ = -1;
    std::set<int> hiddenColumns_;
    int rowHeight_;
    bool restoring_ = false;
    int scrolledTo_ = 0; // where the view was before rows came in front of it
};

} // namespace ui
