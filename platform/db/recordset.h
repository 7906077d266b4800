#pragma once
// A cursor over the rows of a query. Over a table it can add, change and delete rows; the current
// row is known by its rowid.
#include "platform/db/field_type.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace db {

class Database;

class Recordset {
  public:
    Recordset() = default;

    bool isOpen() const { return db_ != nullptr; }
    bool updatable() const { return !table_.isEmpty(); }
    QString tableName() const { return table_; }
    QString sql() const { return sql_; }
    QVariantList params() const { return params_; }

    int fieldCount() const { return static_cast<int>(names_.size()); }
    QString fieldName(int i) const { return names_.at(i); }
    FieldType fieldType(int i) const { return types_.at(i); }
    int fieldIndex(const QString& name) const; // -1 when absent (names compared ignoring case)

    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool bof() const { return pos_ < 0 || rows_.empty(); }
    bool eof() const { return pos_ >= recordCount() || rows_.empty(); }
    int position() const { return pos_; }
    void moveFirst() { pos_ = rows_.empty() ? 0 : 0; }
    void moveLast() { pos_ = rows_.empty() ? 0 : recordCount() - 1; }
    void moveNext() {
        if (pos_ < recordCount()) ++pos_;
    }
    void movePrevious() {
        if (pos_ >= 0) --pos_;
    }
    bool moveTo(int position);
    bool moveToRowId(qint64 rowId);

    // Value of the current row (of the edit buffer while adding or editing).
    QVariant value(int field) const;
    QVariant value(const QString& field) const;
    QVariant valueAt(int row, int field) const { return rows_.at(row).values.at(field); }
    qint64 rowId() const;
    qint64 rowIdAt(int row) const { return rows_.at(row).rowId; }

    enum class EditMode { None, Edit, Add };
    EditMode editMode() const { return mode_; }
    void addNew();
    void edit();
    void setValue(int field, const QVariant& v);
    void setValue(const QString& field, const QVariant& v);
    // Writes the edit buffer; an added row becomes the current row.
    void update();
    void cancelUpdate() { mode_ = EditMode::None; }
    void deleteCurrent();
    // Reads the rows again; keeps the current row when it still exists.
    void requery();
    // Reads one row of a table again by its rowid (a row no longer there keeps what it showed).
    void rereadRow(int row);

  private:
    friend class Database;
    struct Item {
        qint64 rowId = 0;
        QVariantList values;
    };
    void load();

    Database* db_ = nullptr;
    QString table_;
    QString sql_;
    QVariantList params_;
    std::vector<QString> names_;
    std::vector<FieldType> types_;
    std::vector<Item> rows_;
    int pos_ = 0;
    EditMode mode_ = EditMode::None;
    QVariantList buffer_;
};

} // namespace db
