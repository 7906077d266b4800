#pragma once
// A cursor over the rows of a query. Over a table it can add, change and delete rows; the current
// row is known by its rowid.
//
// Rows are read in pages as they are needed, so a list over a million rows holds a few pages, not the
// rows. Over a table: the count comes from count(*), pages near either end by LIMIT/OFFSET in the
// order (or the reverse order) of the list, and a page further in by the row ids: the first such page
// reads the ordered ids of all rows once (8 bytes a row) and then fetches its rows by id. Over any
// other statement (joins, grouped queries): count(*) over the statement and LIMIT/OFFSET pages; a
// statement that cannot be wrapped so (not a SELECT) is read whole into memory.
#include "platform/db/field_type.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

namespace db {

class Database;

class Recordset {
  public:
    static constexpr int PageSize = 200;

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

    // Counted once (a list of at most one page without a count of its own), then kept up to date by
    // this recordset's own adds and deletes.
    int recordCount() const;
    // Whether the count is known; the rows known without counting: all once counted, else the first
    // page's (reading it if need be).
    bool countKnown() const { return count_ >= 0; }
    int knownCount() const;
    // Whether there is a row at a position; counts only for a position past the first page.
    bool hasRow(int row) const { return row >= 0 && (row < knownCount() || row < recordCount()); }
    bool bof() const { return pos_ < 0 || knownCount() == 0; }
    bool eof() const { return !hasRow(pos_); }
    int position() const { return pos_; }
    void moveFirst() { pos_ = 0; }
    void moveLast() { pos_ = recordCount() == 0 ? 0 : recordCount() - 1; }
    void moveNext() {
        if (hasRow(pos_)) ++pos_;
    }
    void movePrevious() {
        if (pos_ >= 0) --pos_;
    }
    bool moveTo(int position);
    bool moveToRowId(qint64 rowId);
    // The position of a row id; -1 when the rows do not hold it.
    int findRowId(qint64 rowId) const;
    // The first position from `from` on whose field's value satisfies `match`; -1 when none. Reads the
    // one field of the rows in one pass.
    int findRow(int field, const std::function<bool(const QVariant&)>& match, int from = 0) const;

    // Value of the current row (of the edit buffer while adding or editing).
    QVariant value(int field) const;
    QVariant value(const QString& field) const;
    QVariant valueAt(int row, int field) const { return itemAt(row).values.at(field); }
    qint64 rowId() const;
    // Over a table the rowid, over a query the position.
    qint64 rowIdAt(int row) const;

    enum class EditMode { None, Edit, Add };
    EditMode editMode() const { return mode_; }
    void addNew();
    void edit();
    void setValue(int field, const QVariant& v);
    void setValue(const QString& field, const QVariant& v);
    // Writes the edit buffer; an added row becomes the current row (in its place in the list's order; a
    // row outside the list's filter at the end until the rows are read again).
    void update();
    void cancelUpdate() { mode_ = EditMode::None; }
    void deleteCurrent();
    // Reads the rows again; keeps the current row when it still exists.
    void requery();
    // Reads one row of a table again by its rowid (a row no longer there keeps what it showed).
    void rereadRow(int row);

    // Rows held in memory now (pages read and not yet let go).
    int heldRows() const;

  private:
    friend class Database;
    struct Item {
        qint64 rowId = 0;
        QVariantList values;
    };
    struct Page {
        std::vector<Item> items;
        quint64 used = 0;
    };
    void openTable(Database* db, const QString& table, const QString& where, const QVariantList& params,
                   const QString& orderBy);
    void openQuery(Database* db, const QString& sql, const QVariantList& params);
    void readFields();
    void forget();
    const Item& itemAt(int row) const;
    const Page& pageAt(int page) const;
    std::vector<Item> readPage(int first, int n) const;
    std::vector<Item> readRows(const QString& sql, const QVariantList& params, bool withRowId) const;
    std::vector<Item> readByIds(const qint64* ids, int n) const;
    void readAllIds() const;
    void readWhole() const;
    void readFirstPage() const;
    void keepPage(int page, std::vector<Item> items) const;
    Item* cachedItem(int row);

    Database* db_ = nullptr;
    QString table_;
    QString from_;     // tables: FROM "t" [WHERE ...]
    QString order_;    // tables: the order, ending in rowid so that it is total
    QString reverse_;  // tables: the same order reversed; empty when it cannot be
    bool wrappable_ = true; // queries: can be read as SELECT * FROM (statement) LIMIT/OFFSET
    QString sql_;
    QVariantList params_;
    std::vector<QString> names_;
    std::vector<FieldType> types_;

    mutable int count_ = -1;           // -1 until counted
    mutable std::vector<qint64> ids_;  // tables: the ids of all rows in order, once read
    mutable bool allIds_ = false;
    mutable bool whole_ = false;       // queries: every row read into pages
    mutable std::map<int, Page> pages_;
    mutable quint64 tick_ = 0;

    int pos_ = 0;
    EditMode mode_ = EditMode::None;
    QVariantList buffer_;
};

} // namespace db
