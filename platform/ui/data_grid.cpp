/*
 * Keeps a QTableView over a RecordsetModel in step with the recordset: each valid new current
 * index moves the recordset to that row, and each new or re-read recordset is followed by
 * applyColumns, which sets the hidden columns and cell buttons again from their lower-case field
 * names. A list opened at its end first shows only its last page. moveFirst, rowCount, fetchAll
 * and moveCursor take its count when they need the earlier rows, and countTaken keeps the old rows
 * in view once those rows come in above them. Row-height changes and the widening of kept-hidden
 * columns are undone as they happen, and restoring_ stops the undo from reacting to the resize it
 * causes itself.
 */
#include "platform/ui/data_grid.h"

#include "platform/db/db_error.h"
#include "platform/prompts/program_title.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/cell_button_delegate.h"
#include "platform/vb/vb.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <utility>

namespace ui {
namespace {

// The row headers show no text: their size is the grid's own, not measured over the first and last hundred
// rows each time the rows change.
class RowHeader : public QHeaderView {
  public:
    explicit RowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        // As the table view's own row header.
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    // The grid gives this header a fixed width, which also sets minimumWidth, so the hint is that
    // width by one default row height and no section text is measured.
    QSize sizeHint() const override { return {minimumWidth(), defaultSectionSize()}; }
};

} // namespace

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), model_(new RecordsetModel(this)), buttonDelegate_(new CellButtonDelegate(this)) {
    setVerticalHeader(new RowHeader(this));
    setModel(model_);
    // Every column uses this delegate unless applyColumns gives it buttonDelegate_; a column given
    // nullptr there falls back to this one.
    setItemDelegate(new FieldWidthDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid stays read-only until setEditable turns the edit triggers on.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Every row keeps this height, e.g. a 14-pixel font gives 20; rowSectionResized sets any other
    // height back to it.
    rowHeight_ = fontMetrics().height() + 6;
    verticalHeader()->setDefaultSectionSize(rowHeight_);
    verticalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The row header shows no text, so one line's height is width enough.
    verticalHeader()->setFixedWidth(fontMetrics().height());
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    // Worked through: a 14-pixel font gives 14*3/2+4 = 25 pixels.
    horizontalHeader()->setMinimumHeight(fontMetrics().height() * 3 / 2 + 4);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headClick);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &DataGrid::rowSectionResized);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DataGrid::columnSectionResized);
    // Only rows inserted at the front are the earlier rows of a list opened at its end; the scroll
    // value from before they arrive is saved for countTaken.
    connect(model_, &RecordsetModel::rowsAboutToBeInserted, this, [this](const QModelIndex&, int first) {
        if (first == 0) scrolledTo_ = verticalScrollBar()->value();
    });
    connect(model_, &RecordsetModel::countTaken, this, &DataGrid::countTaken);
    connect(model_, &RecordsetModel::countFailed, this, [this](const QString& message) {
        prompts::prompts().message(message, prompts::Icon::Error, prompts::programTitle());
    });
    // An invalid index leaves the recordset's position as it was; the repaint moves the cell
    // button, which is drawn only on the current row.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (i.isValid()) model_->recordset().moveTo(i.row());
        viewport()->update();
    });
}

void DataGrid::setRecordset(db::Recordset rs) {
    // The model must hold the new columns before applyColumns can match field names to positions.
    model_->setRecordset(std::move(rs));
    applyColumns();
    moveFirst();
}

void DataGrid::setRecordsetAtEnd(db::Recordset rs) {
    // Set before the model gets the recordset, so the model reads only the last page; rowCount()-1
    // is then within the known rows and causes no fetch, and an empty list gives -1, which clears
    // the current index.
    rs.openAtEnd();
    model_->setRecordset(std::move(rs));
    applyColumns();
    setCurrentRow(model_->rowCount() - 1);
}

void DataGrid::moveFirst() {
    // On a list opened at its end, counting first brings in the earlier rows, so row 0 is the
    // list's real first row.
    if (recordset().isOpen() && recordset().countPending()) recordset().recordCount();
    setCurrentRow(0);
}

void DataGrid::moveLast() {
    // While the count is pending, the last known row is already the list's last, so nothing is
    // counted; otherwise rowCount() fetches every row first.
    setCurrentRow((recordset().countPending() ? model_->rowCount() : rowCount()) - 1);
}

// A negative n sets the current row again from the recordset's position. Otherwise the view moves
// down by n rows, in items or in pixels per the scroll mode: scrolledTo_ 0 with n 300 and 20-pixel
// rows gives 6000.
void DataGrid::countTaken(int n) {
    if (n < 0) {
        setCurrentRow(recordset().position());
        return;
    }
    // The rows that were shown stay in view.
    updateGeometries();
    verticalScrollBar()->setValue(
        scrolledTo_ + (verticalScrollMode() == QAbstractItemView::ScrollPerItem ? n : n * rowHeight_));
    viewport()->update();
}

// This only hides columns: a column no longer listed is shown again only through
// setColumnHidden(field, false).
void DataGrid::applyColumns() {
    for (int c = 0; c < columnCount(); ++c) {
        const QString f = fieldName(c).toLower();
        if (hiddenFields_.contains(f) || hiddenColumns_.count(c)) setColumnHidden(c, true);
        setItemDelegateForColumn(c, hasButton(c) ? buttonDelegate_ : nullptr);
    }
    viewport()->update();
}

int DataGrid::fieldColumn(const QString& field) const {
    const db::Recordset& rs = std::as_const(*model_).recordset();
    // -1 when no recordset is open; otherwise the result is whatever fieldIndex gives.
    return rs.isOpen() ? rs.fieldIndex(field) : -1;
}

QVariant DataGrid::currentValue(const QString& field) const {
    const int r = currentRow();
    const int c = model_->columnOfField(field);
    // A null QVariant when there is no current row or columnOfField finds no such field.
    return r < 0 || c < 0 ? QVariant() : model_->value(r, c);
}

void DataGrid::setColumnHidden(const QString& field, bool hide) {
    // Kept by lower-case name so applyColumns applies it to later recordsets too; the column
    // changes now only if the field exists.
    if (hide)
        hiddenFields_.insert(field.toLower());
    else
        hiddenFields_.remove(field.toLower());
    const int c = model_->columnOfField(field);
    if (c >= 0) setColumnHidden(c, hide);
}

void DataGrid::setColumnButton(const QString& field, bool on) {
    if (on)
        buttonFields_.insert(field.toLower());
    else
        buttonFields_.remove(field.toLower());
    applyColumns();
}

bool DataGrid::hasButton(int column) const {
    if (column < 0 || column >= columnCount()) return false;
    // Out-of-range columns, -1 included, never have a button.
    return column == buttonColumn_ || buttonFields_.contains(fieldName(column).toLower());
}

void DataGrid::setEditable(bool on) {
    model_->setEditable(on);
    // With AnyKeyPressed, typing any key also starts an edit.
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

QString DataGrid::columnCaption(int column) const {
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int DataGrid::columnOf(const QString& caption) const {
    // Only the given text is trimmed; the captions are compared exactly, case included, and the
    // first match wins.
    const QString c = vb::Trim(caption);
    for (int i = 0; i < columnCount(); ++i)
        if (columnCaption(i) == c) return i;
    return -1;
}

int DataGrid::rowCount() const {
    fetchAll();
    return model_->rowCount();
}

void DataGrid::fetchAll() const {
    const db::Recordset& rs = model_->recordset();
    // The count comes first so the pending list's earlier rows are in the model; then rows are
    // fetched until the model has no more.
    if (rs.isOpen() && rs.countPending()) rs.recordCount();
    while (model_->canFetchMore({}))
        model_->fetchMore({});
}

int DataGrid::currentRow() const {
    const QModelIndex i = currentIndex();
    // An index beyond the model's rows also counts as no current row.
    return i.isValid() && i.row() < model_->rowCount() ? i.row() : -1;
}

int DataGrid::currentColumn() const {
    const QModelIndex i = currentIndex();
    // 0 without a current index, so refresh and reread fall back to the first column.
    return i.isValid() ? i.column() : 0;
}

qint64 DataGrid::currentRowId() const {
    const int r = currentRow();
    return r < 0 ? -1 : model_->recordset().rowIdAt(r);
}

void DataGrid::setCurrentRow(int row, int column) {
    // Fetching happens only when the row is beyond the known rows; a row still out of range
    // afterwards, -1 included, clears the current index.
    if (row >= model_->rowCount()) fetchAll();
    if (row < 0 || row >= model_->rowCount()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    if (column < 0) column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (column >= columnCount()) column = 0;
    // A hidden column gives way to the first visible one: with columns 0 hidden and 1 shown, a
    // request for column 2 while it is hidden lands on column 1. If every column is hidden, the
    // column stays as it is.
    if (isColumnHidden(column))
        for (int c = 0; c < columnCount(); ++c)
            if (!isColumnHidden(c)) {
                column = c;
                break;
            }
    const QModelIndex i = model_->index(row, column);
    setCurrentIndex(i);
    // setCurrentIndex emits no currentChanged when the index does not change, so the recordset is
    // moved here as well.
    model_->recordset().moveTo(row);
    // A grid not shown yet has no size to scroll by: the view scrolls to its current cell once shown.
    if (isVisible()) scrollTo(i);
    viewport()->update();
}

bool DataGrid::setCurrentRowId(qint64 rowId) {
    const int r = model_->recordset().isOpen() ? model_->recordset().findRowId(rowId) : -1;
    if (r < 0) return false;
    setCurrentRow(r);
    // The row may not have become current, e.g. when the recordset's row is not in the model.
    if (currentRow() != r) return false;
    return true;
}

bool DataGrid::setCurrentValues(const QVariantMap& values) {
    const int r = currentRow();
    return r >= 0 && model_->setRowValues(r, values);
}

void DataGrid::commitEdit() {
    if (state() != QAbstractItemView::EditingState) return;
    // The open editor is looked for among the viewport's visible direct children; each one found
    // is committed and closed.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (editor->isVisible()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
}

void DataGrid::refresh() {
    const int column = currentColumn();
    // Only the column survives a refresh; the row goes back to the first.
    model_->requery();
    applyColumns();
    setCurrentRow(0, column);
}

void DataGrid::reread() {
    const qint64 id = currentRowId();
    const int row = currentRow();
    const int column = currentColumn();
    model_->requery();
    applyColumns();
    // A rowid that is still found keeps the same record even if it moved. Otherwise the old row is
    // clamped: row 10 of now 8 rows gives 7, and no rows give -1, which clears the current index.
    // The else branch sets the saved column again, since setCurrentRowId kept whatever column was
    // current after the requery.
    if (id < 0 || !setCurrentRowId(id))
        setCurrentRow(qMin(row, rowCount() - 1), column);
    else
        setCurrentRow(currentRow(), column);
}

void DataGrid::setButtonColumn(int column) {
    // -1 means no button column; buttons set by field are not affected.
    buttonColumn_ = column;
    applyColumns();
}

QRect DataGrid::buttonRect(int row, int column) const {
    // Only the current row has a button, matching where the delegate paints it.
    if (!hasButton(column) || row < 0 || row != currentRow()) return {};
    return CellButtonDelegate::buttonRect(visualRect(model_->index(row, column)));
}

void DataGrid::keepColumnHidden(int column) {
    // Kept by position, so applyColumns hides the same position in later recordsets, and
    // columnSectionResized hides it again when it is widened.
    hiddenColumns_.insert(column);
    setColumnHidden(column, true);
}

bool DataGrid::movesAboveKnownRows(CursorAction action, Qt::KeyboardModifiers modifiers) const {
    const db::Recordset& rs = model_->recordset();
    if (!rs.isOpen() || !rs.countPending()) return false;
    const QModelIndex current = currentIndex();
    switch (action) {
    case MoveHome:
        return (modifiers & Qt::ControlModifier) != 0;
    case MoveUp:
        return !current.isValid() || current.row() == 0;
    case MovePageUp:
        // As the view pages up: to the row a viewport's height above, the first row when there is none.
        return !current.isValid() || rowAt(visualRect(current).bottom() - viewport()->height()) < 0;
    default:
        return false;
    }
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (movesAboveKnownRows(action, modifiers)) {
        // The rows before the known ones come in above them (the current row moves down with its row).
        try {
            model_->recordset().recordCount();
        } catch (const db::DbError& e) {
            // A failed count is reported and the move goes on over the rows already known.
            prompts::prompts().message(e.message(), prompts::Icon::Error, QString());
        }
    }
    // A list opened at its end shows its last row already; its count may come later. One not yet counted
    // opens at its end so, where it can, rather than waiting for its count.
    if (action == MoveEnd && (modifiers & Qt::ControlModifier) && !model_->recordset().countPending()) {
        // The column is taken before openAtEnd re-reads the rows, since that loses the current
        // index.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        if (model_->openAtEnd()) {
            // The rows were read anew: the move goes on from the column that was current.
            if (model_->rowCount() > 0)
                selectionModel()->setCurrentIndex(model_->index(model_->rowCount() - 1, column),
                                                  QItemSelectionModel::NoUpdate);
        } else {
            fetchAll();
        }
    }
    return QTableView::moveCursor(action, modifiers);
}

void DataGrid::keyPressEvent(QKeyEvent* e) {
    constexpr quint32 InputMethodKey = 229;
    // This key with Shift alone is swallowed and reported as a signal instead of reaching the
    // view.
    if (e->nativeVirtualKey() == InputMethodKey && e->modifiers() == Qt::ShiftModifier) {
        emit shiftedInputMethodKey();
        e->accept();
        return;
    }
    const QString t = e->text();
    const bool character = !t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier);
    // A printable key without Ctrl on a read-only grid goes to the window as keyTyped and never
    // reaches the view.
    if (character && !model_->isEditable()) {
        emit keyTyped(t);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const QPoint at = e->position().toPoint();
        const int column = columnAt(at.x());
        // Outside any column, columnAt gives -1, so hasButton fails and the rectangle is empty; a
        // hit on the button is reported without passing the press on, so the current cell stays.
        const QRect b = buttonRect(currentRow(), column);
        if (b.isValid() && b.contains(at)) {
            e->accept();
            emit buttonClick(column);
            return;
        }
    }
    if (e->button() == Qt::RightButton) {
        // The press is swallowed; mouseReleaseEvent reports the release.
        e->accept(); // the right button does not move the current row
        return;
    }
    QTableView::mousePressEvent(e);
}

void DataGrid::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        emit rightButtonUp(e->globalPosition().toPoint());
        e->accept();
        return;
    }
    QTableView::mouseReleaseEvent(e);
}

void DataGrid::rowSectionResized(int logical, int, int newSize) {
    // A resize to rowHeight_ itself, or the one the undo causes, is ignored; restoring_ covers
    // resizeSection emitting sectionResized again.
    if (restoring_ || newSize == rowHeight_) return;
    restoring_ = true;
    verticalHeader()->resizeSection(logical, rowHeight_);
    restoring_ = false;
    emit rowResize();
}

void DataGrid::columnSectionResized(int logical, int, int newSize) {
    // Only a kept-hidden column given a non-zero width is hidden again and reported; hiding it,
    // which gives it a width of 0, is ignored.
    if (restoring_ || !hiddenColumns_.count(logical) || newSize == 0) return;
    restoring_ = true;
    setColumnHidden(logical, true);
    restoring_ = false;
    emit hiddenColumnResize(logical);
}

} // namespace ui
