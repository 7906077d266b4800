#pragma once
// The rows of a recordset as a table model: one column per field, captioned with the field name unless
// given a caption of its own. Columns are addressed by field name; each can have a display pattern and
// be read-only. Read-only unless made editable; an edited cell is written to its row at once, or handed
// to the window's edit handler, which writes it itself.
#include "platform/db/recordset.h"

#include <QAbstractTableModel>
#include <QFutureWatcher>
#include <QHash>
#include <QVariantMap>
#include <functional>

namespace ui {

// The characters a cell's field holds (db::fieldWidth), 0 when it has no width.
constexpr int FieldWidthRole = Qt::UserRole + 40;

// An edit of one cell: the row's rowid, the field's name and the typed value in the field's type.
// Returns true when the handler wrote it (the model then reads that row again), false to refuse it.
using CellEditHandler = std::function<bool(qint64 rowId, const QString& field, const QVariant& value)>;

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit RecordsetModel(QObject* parent = nullptr);

    // A recordset opened at its end (db::Recordset::openAtEnd) grows at the top when its count comes. One
    // over the rows shown now in another order takes their count (db::Recordset::takeCountOf), or has them
    // counted in the background (db::Recordset::countAhead) when they were not yet.
    void setRecordset(db::Recordset rs);
    db::Recordset& recordset() { return rs_; }
    const db::Recordset& recordset() const { return rs_; }
    // Reads the rows again.
    void requery();
    // Goes to the last row having read only the last page, the count made in the background
    // (db::Recordset::openAtEnd), when the list can get there without counting here; false, changing
    // nothing, otherwise.
    bool openAtEnd();

    void setEditable(bool on) { editable_ = on; }
    bool isEditable() const { return editable_; }

    // The column of a field (names compared ignoring case); -1 when absent.
    int columnOfField(const QString& field) const;
    QString fieldName(int column) const;
    // Column settings are kept by field name and hold for every recordset the model shows.
    void setCaption(const QString& field, const QString& caption);
    // A vb::Format pattern ("0.00", "#,##0.00", "yyyy-mm-dd"); empty: the plain text.
    void setFormat(const QString& field, const QString& pattern);
    void setReadOnly(const QString& field, bool on);
    bool isReadOnly(int column) const;
    // With a handler, edits go to it instead of being written by the model (any recordset).
    void setEditHandler(CellEditHandler handler) { handler_ = std::move(handler); }

    // The text a cell shows: its column's pattern, else dates as yyyy-MM-dd, numbers in their shortest
    // form; null as "".
    QString text(int row, int column) const;
    static QString textOf(const QVariant& v);
    QVariant value(int row, int column) const;
    // Writes fields of one row by name (a recordset over a table); false when a name is not a field.
    [[nodiscard]] bool setRowValues(int row, const QVariantMap& values);
    // Reads one row again from its table.
    void rereadRow(int row);

    // The rows known so far: the first page until the view scrolls past it, then all (counted once); over
    // a recordset opened at its end, its last page until the count comes.
    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Display: the shown text; edit: the plain text of the value, so an editor starts from all of it.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Typed text becomes the field's value: blank text " ", a number or a date only when it reads as one.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    // The count of a recordset opened at its end came: `n` rows came in front of the known ones (a
    // negative number: the list had been written meanwhile and its rows were read anew).
    void countTaken(int n);
    // The count of a recordset opened at its end could not be made; the rows stay the last page.
    void countFailed(const QString& message);

  private:
    void watchCount();
    void countCame();
    struct ColumnStyle {
        QString caption;
        QString format;
        bool readOnly = false;
    };
    const ColumnStyle* styleOf(int column) const;
    ColumnStyle& styleFor(const QString& field);
    void columnChanged(const QString& field);

    db::Recordset rs_;
    bool editable_ = false;
    QHash<QString, ColumnStyle> styles_; // by field name in lower case
    CellEditHandler handler_;
    QFutureWatcher<void> countWatcher_;
    int growing_ = 0; // rows coming in front (a negative number: all rows anew) between the grow calls
};

} // namespace ui
