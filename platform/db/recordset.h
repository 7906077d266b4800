#pragma once
// A cursor over the rows of a query. Over a table it can add, change and delete rows; the current
// row is known by its rowid.
//
// Rows are read in pages as they are needed, so a list over a million rows holds a few pages, not the
// rows. Over a table: the count comes from count(*) (of the inner statement alone for a filter "rowid IN
// (SELECT rowid FROM <the table> WHERE ...)"), pages near either end by LIMIT/OFFSET in the
// order (or the reverse order) of the list, and a page further in by the row ids: the first such page
// reads the ordered ids of all rows once (8 bytes a row) and then fetches its rows by id. Over any
// other statement (joins, grouped queries): count(*) over the statement and LIMIT/OFFSET pages; a
// statement that cannot be wrapped so (not a SELECT) is read whole into memory.
//
// A list can also open at its end without counting (openAtEnd): its last page is read in the reverse
// order and the count is made meanwhile by a second connection on a worker thread. A list of the same
// rows in another order takes the count already made (takeCountOf) or has it made so (countAhead).
#include "platform/db/field_type.h"

#include <QFuture>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
    // The field's index (names compared ignoring case); a name the rows lack throws
    // DbError(NoSuchObject) naming it, never an index to read with.
    int fieldIndex(const QString& name) const;
    // The same look-up for a field that may be absent: -1 then.
    int findField(const QString& name) const;

    // Counted once (a list of at most one page without a count of its own), then kept up to date by
    // this recordset's own adds and deletes. While the count of openAtEnd is still to come, counts here.
    int recordCount() const;
    // Takes the count of another recordset over the same rows in another order (the same table, filter and
    // values, or the same statement but for its closing ORDER BY), so that a sort needs no new count: when
    // that count is known and nothing was written since it was made but that recordset's own adds and
    // deletes. False, taking nothing, otherwise, or when this one's count is known or to come.
    bool takeCountOf(const Recordset& other);
    // Whether another recordset lists the same rows, in whatever order.
    bool sameRowsAs(const Recordset& other) const;
    // A list over a table longer than its first page, not yet counted: counts it meanwhile on a second,
    // read-only connection on a worker thread, so that what needs the count later (Ctrl+End) finds it
    // made. A count another recordset over the same rows is making is taken over, not made again. What
    // needs the count while the worker counts waits for it, while it still opens its connection counts here
    // at once; a count made while the file was written meanwhile is made again here. Nothing where
    // openAtEnd would count here too.
    void countAhead(const Recordset* sameRows = nullptr);
    // Whether a count of countAhead is still to be taken.
    bool countingAhead() const { return ahead_ != nullptr; }
    // Whether the count is known; the rows known without counting: all once counted, else the first
    // page's (reading it if need be), or the last page's while the count of openAtEnd is to come.
    bool countKnown() const { return count_ >= 0; }
    int knownCount() const;
    // Whether there is a row at a position; counts only for a position past the first page.
    bool hasRow(int row) const {
        if (pending_) return row >= 0 && row < static_cast<int>(tail_.size());
        return row >= 0 && (row < knownCount() || row < recordCount());
    }
    bool bof() const { return pos_ < 0 || knownCount() == 0; }
    bool eof() const { return !hasRow(pos_); }
    int position() const { return pos_; }
    void moveFirst() {
        if (pending_) recordCount();
        pos_ = 0;
    }
    void moveLast() { pos_ = pending_ ? static_cast<int>(tail_.size()) - 1 : std::max(recordCount() - 1, 0); }
    void moveNext() {
        if (hasRow(pos_)) ++pos_;
    }
    void movePrevious() {
        if (pending_ && pos_ == 0) recordCount();
        if (pos_ >= 0) --pos_;
    }

    // Makes the last row current having read only the list's last page, in the reverse order. A list
    // longer than a page is counted meanwhile by a second, read-only connection on a worker thread;
    // until that count is taken the known rows are the last page alone and positions count from its
    // first row. What needs more (recordCount, moveFirst, findRow, a row id not on that page, an add)
    // counts at once on this connection. Over a query, an order that cannot be reversed, a connection
    // inside a transaction, a file in memory or a scratch table: moveLast. A count of countAhead under way
    // that still holds is taken over, not made again.
    void openAtEnd();
    // Whether openAtEnd would reach the last row without counting here: a list over a table whose count is
    // neither known, nor to come, nor made already by countAhead, in an order that can be reversed, and
    // that a second connection sees as this one does; not while a row is being added or edited.
    bool opensAtEndUncounted() const;
    // Whether the count of openAtEnd is still to be taken.
    bool countPending() const { return pending_; }
    // Whether the worker is (or was) counting: the count is then to be taken when countDone finishes.
    bool countRunning() const { return pending_ && job_ != nullptr; }
    // Finishes when the count of openAtEnd (else of countAhead) came from the worker (or failed there).
    QFuture<void> countDone() const;
    // Takes the count that came: the rows before the last page come in front of it and positions move on
    // by their number. A count that failed, or one made while the file was written meanwhile, is made
    // again on this connection (throws DbError when that fails too). Nothing while none came, nor for a
    // count stopped by stopBackgroundCounts.
    void takeCount();
    // Told before (with their number) and after rows come in front of the known rows; a negative number:
    // the rows changed as a whole. Kept by this object alone, not by its copies.
    void setGrowHandler(std::function<void(int)> before, std::function<void()> after);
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

    // Stops every count under way on a worker connection (the engine is interrupted), without waiting for
    // it: the books are being closed. A recordset whose count so stopped counts on its own connection when
    // it needs the count.
    static void stopBackgroundCounts();
    // The worker counts not yet ended.
    static int backgroundCounts();
    // For tests: work done on the worker's connection before it counts, as part of the count (stopped with
    // it); an empty function ends that.
    static void setWorkerCountHook(std::function<void(Database& reader)> hook);

  private:
    friend class Database;
    struct CountJob;
    // Handlers that stay with the object they were given to.
    struct GrowHandler {
        std::function<void(int)> before;
        std::function<void()> after;
        GrowHandler() = default;
        GrowHandler(const GrowHandler&) {}
        GrowHandler& operator=(const GrowHandler&) { return *this; }
        GrowHandler(GrowHandler&&) = default;
        GrowHandler& operator=(GrowHandler&&) = default;
    };
    void startCount();
    // A worker's count of the rows, started now.
    std::shared_ptr<CountJob> newCountJob() const;
    // Whether a second connection sees the rows as this one does (a file, no scratch table, no unfinished
    // transaction).
    bool countableElsewhere() const;
    // The count of countAhead when it holds for the file as it is now (waiting for a worker counting).
    std::optional<int> takeAhead() const;
    // Whether the count of countAhead, made or being made, holds for the file as it is now.
    bool aheadHolds() const;
    // Before a write of this recordset's own while its count is to come: whether the count made then
    // still held, so that a new one is started after the write.
    bool ownWriteKeepsCount() const;
    // Leaves the last-page state with the count `n`: `kept` when the page is still the end of the list.
    void settle(int n, bool kept) const;
    int tailIndexOf(qint64 rowId) const;
    // The file as a count of the rows was made against: what the connection last committed or saw another
    // commit, and the rows it changed (also inside an unfinished transaction).
    struct CountStamp {
        quint64 connection = 0, commits = 0;
        qint64 dataVersion = -1;
        int changes = -1;
        bool operator==(const CountStamp&) const = default;
    };
    CountStamp stampNow() const;
    // The count just made holds for the file as it is now / may no longer hold for a new list.
    void stampCount() const { countStamp_ = stampNow(); }
    void unstampCount() const { countStamp_.reset(); }
    // Whether count_ is still the number of rows a new list over the same rows would have.
    bool countStampHolds() const { return count_ >= 0 && countStamp_ && *countStamp_ == stampNow(); }
    // The statement of a query without its closing ORDER BY; empty when it cannot be told safely.
    static QString unordered(const QString& sql);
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
    std::vector<qint64> readIds(const QString& sql, const QVariantList& params, int expected) const;
    // `n` rows of the list from `offset` in an order (order_ or reverse_): all rows in table order at once;
    // otherwise their row ids first, so that the engine sorts or filters on the columns it needs and the
    // ids alone, not whole rows, then the rows of those ids.
    std::vector<Item> readInOrder(const QString& order, int n, int offset) const;
    void readAllIds() const;
    void readWhole() const;
    void readFirstPage() const;
    void keepPage(int page, std::vector<Item> items) const;
    Item* cachedItem(int row);

    Database* db_ = nullptr;
    QString table_;
    QString from_;     // tables: FROM "t" [WHERE ...]
    QString countSql_; // tables: the statement that counts the rows
    bool filtered_ = false; // tables: with a WHERE
    QString order_;    // tables: the order, ending in rowid so that it is total
    QString reverse_;  // tables: the same order reversed; empty when it cannot be
    bool wrappable_ = true; // queries: can be read as SELECT * FROM (statement) LIMIT/OFFSET
    QString sql_;
    QVariantList params_;
    std::vector<QString> names_;
    std::vector<FieldType> types_;

    mutable int count_ = -1;           // -1 until counted
    mutable std::optional<CountStamp> countStamp_; // while count_ is still the rows' number in the file
    mutable std::vector<qint64> ids_;  // tables: the ids of all rows in order, once read
    mutable bool allIds_ = false;
    mutable bool whole_ = false;       // queries: every row read into pages
    mutable std::map<int, Page> pages_;
    mutable quint64 tick_ = 0;

    // openAtEnd: the last page while its count is to come, and the worker counting.
    mutable bool pending_ = false;
    mutable std::vector<Item> tail_;
    mutable std::shared_ptr<CountJob> job_;
    // countAhead: the worker counting the rows of a list read from its start.
    mutable std::shared_ptr<CountJob> ahead_;
    GrowHandler grow_;

    mutable int pos_ = 0;
    EditMode mode_ = EditMode::None;
    QVariantList buffer_;
};

} // namespace db
