#pragma once
// The rows of a recordset as a table model: one column per field, captioned with the field name.
// Read-only unless made editable; an edited cell is written to its row at once.
#include "platform/db/recordset.h"

#include <QAbstractTableModel>
#include <QVariantMap>

namespace ui {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit RecordsetModel(QObject* parent = nullptr);

    void setRecordset(db::Recordset rs);
    db::Recordset& recordset() { return rs_; }
    const db::Recordset& recordset() const { return rs_; }
    // Reads the rows again.
    void requery();

    void setEditable(bool on) { editable_ = on; }
    bool isEditable() const { return editable_; }

    // The text a cell shows: dates as yyyy-MM-dd, numbers in their shortest form, null as "".
    QString text(int row, int column) const;
    static QString textOf(const QVariant& v);
    QVariant value(int row, int column) const;
    // Writes fields of one row by name (a recordset over a table); false when a name is not a field.
    bool setRowValues(int row, const QVariantMap& values);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Typed text becomes the field's value: blank text " ", a number or a date only when it reads as one.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  private:
    db::Recordset rs_;
    bool editable_ = false;
};

} // namespace ui
