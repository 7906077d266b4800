#include "platform/db/recordset.h"

#include "platform/db/database.h"

#include <QHash>
#include <QPromise>
#include <QRegularExpression>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <optional>
#include <sqlite3.h>

namespace db {
namespace {

constexpr int MaxPages = 16;   // pages held at once
constexpr int NearRows = 2000; // a page this close to either end is read by LIMIT/OFFSET

// A statement of Database::prepare, handed back when done.
struct StmtGuard {
    const Database* db;
    sqlite3_stmt* st;
    ~StmtGuard() { db->release(st); }
};

QString marks(int n) {
    QString s;
    s.reserve(n * 2);
    for (int i = 0; i < n; ++i)
        s += i ? QStringLiteral(",?") : QStringLiteral("?");
    return s;
}

// "a ASC, b, rowid" -> "a DESC, b DESC, rowid DESC"; empty when the order holds an expression.
QString reversed(const QString& order) {
    if (order.contains(u'(') || order.contains(u'\'')) return {};
    // Split at the commas outside quoted names.
    QStringList terms{QString()};
    QChar quoted;
    for (const QChar ch : order) {
        if (quoted.isNull() && (ch == u'"' || ch == u'`' || ch == u'['))
            quoted = ch == u'[' ? QChar(u']') : ch;
        else if (ch == quoted)
            quoted = QChar();
        if (ch == u',' && quoted.isNull())
            terms << QString();
        else
            terms.last() += ch;
    }
    QStringList out;
    for (QString term : terms) {
        term = term.trimmed();
        if (term.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive))
            out << term.chopped(5) + QStringLiteral(" ASC");
        else if (term.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive))
            out << term.chopped(4) + QStringLiteral(" DESC");
        else
            out << term + QStringLiteral(" DESC");
    }
    return out.join(QStringLiteral(", "));
}

QString bare(const QString& sql) {
    QString s = sql.trimmed();
    while (s.endsWith(u';'))
        s = s.chopped(1).trimmed();
    return s;
}

bool isSelect(const QString& sql) {
    const QString s = sql.trimmed();
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
}

// The index of the bracket closing the one at `open`, skipping quoted texts and names; -1 when none.
qsizetype closingBracket(const QString& s, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        if (ch == u'\'' || ch == u'"' || ch == u'`' || ch == u'[') {
            const QChar end = ch == u'[' ? QChar(u']') : ch;
            i = s.indexOf(end, i + 1);
            if (i < 0) return -1;
            continue; // a doubled quote is two quoted parts side by side
        }
        if (ch == u'(') ++depth;
        if (ch == u')' && --depth == 0) return i;
    }
    return -1;
}

// The inner statement of a filter that is "rowid IN (SELECT rowid FROM <the table> WHERE ...)" alone (in
// brackets or not); empty for any other filter. Each of its rows is one row of the table, so it has as
// many rows as the list.
QString ownRowIdSelect(const QString& where, const QString& table) {
    QString w = where.trimmed();
    if (w.contains(QLatin1String("--")) || w.contains(QLatin1String("/*"))) return {};
    while (w.startsWith(u'(') && closingBracket(w, 0) == w.size() - 1)
        w = w.mid(1, w.size() - 2).trimmed();
    static const QRegularExpression in(QStringLiteral("^rowid\\s+IN\\s*\\("),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = in.match(w);
    if (!m.hasMatch()) return {};
    const qsizetype open = m.capturedEnd() - 1;
    if (closingBracket(w, open) != w.size() - 1) return {};
    const QString inner = w.mid(open + 1, w.size() - open - 2).trimmed();
    const QRegularExpression select(
        QStringLiteral("^SELECT\\s+rowid\\s+FROM\\s+(%1|%2|%3)\\s+WHERE\\s")
            .arg(QRegularExpression::escape(Database::quote(table)), QRegularExpression::escape(table),
                 QRegularExpression::escape(u'"' + table + u'"')),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression compound(QStringLiteral("\\b(UNION|INTERSECT|EXCEPT)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (!select.match(inner).hasMatch() || inner.contains(compound)) return {};
    return inner;
}

DbError noCurrentRecord() {
    return DbError(3021, QStringLiteral("无当前记录。"));
}

DbError readOnly() {
    return DbError(3027, QStringLiteral("不能更新。数据库或对象为只读。"));
}

} // namespace

// The count of openAtEnd, made by a read-only connection of its own on a pool thread. Dropping the job
// stops the count (the engine is interrupted); the thread lets go of the state when it ends.
struct Recordset::CountJob {
    struct State {
        std::mutex m;
        std::atomic<bool> cancelled = false; // also read by the reader's progress handler
        sqlite3* reader = nullptr; // while counting
        bool done = false;
        int count = -1;
        std::optional<DbError> error;
        QPromise<void> promise;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
    QFuture<void> future;
    Database::ChangeStamp baseline; // the file as the last page (and this recordset's writes) left it
    int changes = -1;               // the rows the connection had changed then

    ~CountJob() { stop(*state); }
    static void stop(State& s) {
        std::lock_guard lock(s.m);
        s.cancelled = true;
        if (s.reader) sqlite3_interrupt(s.reader);
    }
    // Stops a statement of the reader once its count is no longer wanted, also one that began after
    // sqlite3_interrupt was called.
    static int stopWhenCancelled(void* state) { return static_cast<State*>(state)->cancelled.load() ? 1 : 0; }

    // The worker counts under way, so that the books' closing stops them.
    struct Running {
        std::mutex m;
        std::vector<std::weak_ptr<State>> states;
    };
    static Running& running() {
        static Running r;
        return r;
    }
    static std::function<void(Database&)>& hook() {
        static std::function<void(Database&)> h;
        return h;
    }
};

void Recordset::stopBackgroundCounts() {
    auto& r = CountJob::running();
    std::lock_guard lock(r.m);
    for (const auto& weak : r.states)
        if (const auto s = weak.lock()) CountJob::stop(*s);
}

int Recordset::backgroundCounts() {
    auto& r = CountJob::running();
    std::lock_guard lock(r.m);
    int n = 0;
    for (const auto& weak : r.states)
        if (const auto s = weak.lock()) {
            std::lock_guard stateLock(s->m);
            n += !s->done;
        }
    return n;
}

void Recordset::setWorkerCountHook(std::function<void(Database& reader)> hook) {
    CountJob::hook() = std::move(hook);
}

void Recordset::openTable(Database* db, const QString& table, const QString& where, const QVariantList& params,
                          const QString& orderBy) {
    db_ = db;
    table_ = table;
    params_ = params;
    from_ = QStringLiteral("FROM ") + Database::quote(table);
    filtered_ = !where.isEmpty();
    if (filtered_) from_ += QStringLiteral(" WHERE ") + where;
    // Ending in rowid makes the order total, so pages read apart fit together.
    order_ = orderBy.isEmpty() ? QStringLiteral("rowid") : orderBy + QStringLiteral(", rowid");
    reverse_ = reversed(order_);
    sql_ = QStringLiteral("SELECT rowid AS __rowid, * ") + from_ + QStringLiteral(" ORDER BY ") + order_;
    // A list of the row ids an inner statement gives is counted by that statement alone, from the index it
    // reads them by, not by looking each one up in the table.
    const QString inner = ownRowIdSelect(where, table);
    countSql_ = inner.isEmpty() ? QStringLiteral("SELECT count(*) ") + from_
                                : QStringLiteral("SELECT count(*) FROM (") + inner + u')';
    readFields();
}

void Recordset::openQuery(Database* db, const QString& sql, const QVariantList& params) {
    db_ = db;
    sql_ = sql;
    params_ = params;
    wrappable_ = isSelect(sql);
    readFields();
}

void Recordset::readFields() {
    // Preparing checks the statement and tells its columns without reading a row.
    StmtGuard g{db_, db_->prepare(sql_, params_)};
    const int n = sqlite3_column_count(g.st);
    const int first = updatable() ? 1 : 0; // over a table, column 0 is the rowid
    names_.clear();
    types_.clear();
    for (int i = first; i < n; ++i) {
        names_.push_back(QString::fromUtf8(sqlite3_column_name(g.st, i)));
        const char* decl = sqlite3_column_decltype(g.st, i);
        types_.push_back(decl ? fieldTypeOf(QString::fromUtf8(decl)) : FieldType::Other);
    }
}

void Recordset::forget() {
    pending_ = false;
    tail_.clear();
    job_.reset();
    ahead_.reset();
    count_ = -1;
    unstampCount();
    ids_.clear();
    ids_.shrink_to_fit();
    allIds_ = false;
    whole_ = false;
    pages_.clear();
}

int Recordset::findField(const QString& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

int Recordset::fieldIndex(const QString& name) const {
    const int i = findField(name);
    if (i < 0) throw DbError(NoSuchObject, QStringLiteral("没有此字段：") + name);
    return i;
}

int Recordset::knownCount() const {
    if (!db_) return 0;
    if (pending_) return static_cast<int>(tail_.size());
    if (count_ < 0 && !pages_.count(0)) readFirstPage();
    return count_ >= 0 ? count_ : PageSize;
}

void Recordset::readFirstPage() const {
    if (!updatable() && !wrappable_) {
        readWhole();
        return;
    }
    // One row more than a page tells whether there are more.
    std::vector<Item> items = readPage(0, PageSize + 1);
    if (static_cast<int>(items.size()) <= PageSize) {
        count_ = static_cast<int>(items.size());
        stampCount();
    } else {
        items.pop_back();
    }
    keepPage(0, std::move(items));
}

void Recordset::keepPage(int page, std::vector<Item> items) const {
    if (!whole_ && pages_.size() >= static_cast<size_t>(MaxPages) && !pages_.count(page)) {
        auto oldest = pages_.begin();
        for (auto i = pages_.begin(); i != pages_.end(); ++i)
            if (i->second.used < oldest->second.used) oldest = i;
        pages_.erase(oldest);
    }
    Page p;
    p.items = std::move(items);
    p.used = ++tick_;
    pages_.insert_or_assign(page, std::move(p));
}

int Recordset::recordCount() const {
    if (!db_) return 0;
    if (pending_) {
        // A count that came and still holds is taken; else counted here, at once.
        std::optional<int> n;
        const bool kept = job_ && db_->changeStamp() == job_->baseline;
        // The worker's count holds for the file as it is now unless this connection changed rows meanwhile
        // inside a transaction, which the worker does not see.
        bool exact = kept && sqlite3_total_changes(db_->handle()) == job_->changes;
        if (job_) {
            std::lock_guard lock(job_->state->m);
            if (job_->state->error && !job_->state->cancelled)
                qWarning("%s", qUtf8Printable(QStringLiteral("后台计数失败，改由本连接计数：") +
                                              job_->state->error->message()));
            else if (kept && job_->state->done)
                n = job_->state->count;
        }
        job_.reset();
        if (!n) {
            n = db_->scalar(countSql_, params_).toInt();
            exact = true;
        }
        settle(*n, kept);
        if (exact && count_ == *n)
            stampCount();
        else
            unstampCount();
    }
    if (count_ < 0 && !pages_.count(0)) readFirstPage();
    if (count_ < 0) {
        if (const std::optional<int> ahead = takeAhead())
            count_ = *ahead;
        else if (updatable())
            count_ = db_->scalar(countSql_, params_).toInt();
        else if (wrappable_)
            count_ = db_->scalar(QStringLiteral("SELECT count(*) FROM (") + bare(sql_) + u')', params_).toInt();
        else
            readWhole();
        stampCount();
    }
    return count_;
}

std::vector<Recordset::Item> Recordset::readRows(const QString& sql, const QVariantList& params,
                                                 bool withRowId) const {
    StmtGuard g{db_, db_->prepare(sql, params)};
    const int first = withRowId ? 1 : 0;
    const int n = std::min(sqlite3_column_count(g.st), fieldCount() + first);
    std::vector<Item> out;
    int rc;
    while ((rc = sqlite3_step(g.st)) == SQLITE_ROW) {
        Item it;
        if (withRowId) it.rowId = sqlite3_column_int64(g.st, 0);
        it.values.reserve(fieldCount());
        for (int i = first; i < n; ++i)
            it.values.append(fromColumn(g.st, i, types_[i - first]));
        while (it.values.size() < fieldCount())
            it.values.append(QVariant());
        out.push_back(std::move(it));
    }
    if (rc != SQLITE_DONE) db_->fail(rc, sql);
    return out;
}

void Recordset::readWhole() const {
    std::vector<Item> all = readRows(sql_, params_, false);
    pages_.clear();
    for (size_t first = 0; first < all.size(); first += PageSize) {
        Page p;
        const size_t end = std::min(all.size(), first + PageSize);
        p.items.assign(std::make_move_iterator(all.begin() + first), std::make_move_iterator(all.begin() + end));
        pages_.emplace(static_cast<int>(first / PageSize), std::move(p));
    }
    count_ = static_cast<int>(all.size());
    stampCount();
    whole_ = true;
}

std::vector<qint64> Recordset::readIds(const QString& sql, const QVariantList& params, int expected) const {
    StmtGuard g{db_, db_->prepare(sql, params)};
    std::vector<qint64> ids;
    ids.reserve(expected > 0 ? expected : 0);
    int rc;
    while ((rc = sqlite3_step(g.st)) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(g.st, 0));
    if (rc != SQLITE_DONE) db_->fail(rc, sql);
    return ids;
}

std::vector<Recordset::Item> Recordset::readInOrder(const QString& order, int n, int offset) const {
    const QString tail = QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT ? OFFSET ?");
    const QVariantList params = params_ + QVariantList{n, offset};
    if (!filtered_ && (order == QLatin1String("rowid") || order == QLatin1String("rowid DESC")))
        return readRows(QStringLiteral("SELECT rowid AS __rowid, * ") + from_ + tail, params, true);
    const std::vector<qint64> ids = readIds(QStringLiteral("SELECT rowid ") + from_ + tail, params, n);
    return readByIds(ids.data(), static_cast<int>(ids.size()));
}

void Recordset::readAllIds() const {
    // In table order the ids are read without an order, so that the engine may read them from the
    // smallest index instead of the whole table, and sorted here.
    const bool tableOrder = order_ == QLatin1String("rowid");
    std::vector<qint64> ids = readIds(QStringLiteral("SELECT rowid ") + from_ +
                                          (tableOrder ? QString() : QStringLiteral(" ORDER BY ") + order_),
                                      params_, count_);
    if (tableOrder) std::sort(ids.begin(), ids.end());
    ids_ = std::move(ids);
    allIds_ = true;
    if (count_ != static_cast<int>(ids_.size())) {
        // Written behind this recordset's back since it was counted: positions start afresh.
        count_ = static_cast<int>(ids_.size());
        pages_.clear();
    }
    stampCount();
}

std::vector<Recordset::Item> Recordset::readByIds(const qint64* ids, int n) const {
    QVariantList p;
    p.reserve(n);
    for (int i = 0; i < n; ++i)
        p.append(ids[i]);
    std::vector<Item> found = readRows(QStringLiteral("SELECT rowid AS __rowid, * FROM ") + Database::quote(table_) +
                                           QStringLiteral(" WHERE rowid IN (") + marks(n) + u')',
                                       p, true);
    QHash<qint64, int> at;
    for (int i = 0; i < static_cast<int>(found.size()); ++i)
        at.insert(found[i].rowId, i);
    std::vector<Item> out(n);
    for (int i = 0; i < n; ++i) {
        const auto f = at.constFind(ids[i]);
        if (f != at.cend()) {
            out[i] = std::move(found[*f]);
        } else { // deleted meanwhile: shown empty
            out[i].rowId = ids[i];
            for (int c = 0; c < fieldCount(); ++c)
                out[i].values.append(QVariant());
        }
    }
    return out;
}

std::vector<Recordset::Item> Recordset::readPage(int first, int n) const {
    if (n <= 0) return {};
    if (!updatable())
        return readRows(QStringLiteral("SELECT * FROM (") + bare(sql_) + QStringLiteral(") LIMIT ? OFFSET ?"),
                        params_ + QVariantList{n, first}, false);
    if (!allIds_) {
        if (first <= NearRows) return readInOrder(order_, n, first);
        const int fromEnd = count_ - (first + n);
        if (fromEnd <= NearRows && !reverse_.isEmpty()) {
            auto items = readInOrder(reverse_, n, fromEnd);
            std::reverse(items.begin(), items.end());
            return items;
        }
        readAllIds();
    }
    if (first >= static_cast<int>(ids_.size())) return {};
    return readByIds(ids_.data() + first, std::min(n, static_cast<int>(ids_.size()) - first));
}

const Recordset::Page& Recordset::pageAt(int page) const {
    auto it = pages_.find(page);
    if (it == pages_.end()) {
        if (page == 0 && count_ < 0) {
            readFirstPage();
        } else {
            const int total = recordCount();
            const int first = page * PageSize;
            std::vector<Item> items = readPage(first, std::min(PageSize, total - first));
            keepPage(page, std::move(items));
        }
        it = pages_.find(page);
        if (it == pages_.end()) { // a whole statement shorter than the page asked for
            static const Page none;
            return none;
        }
    }
    it->second.used = ++tick_;
    return it->second;
}

const Recordset::Item& Recordset::itemAt(int row) const {
    if (!hasRow(row)) throw noCurrentRecord();
    if (pending_) return tail_[static_cast<size_t>(row)];
    const Page& p = pageAt(row / PageSize);
    const size_t i = static_cast<size_t>(row % PageSize);
    if (i < p.items.size()) return p.items[i];
    static thread_local Item blank;
    blank.values = QVariantList();
    for (int c = 0; c < fieldCount(); ++c)
        blank.values.append(QVariant());
    return blank;
}

Recordset::Item* Recordset::cachedItem(int row) {
    if (row < 0) return nullptr;
    if (pending_) return row < static_cast<int>(tail_.size()) ? &tail_[static_cast<size_t>(row)] : nullptr;
    const auto it = pages_.find(row / PageSize);
    if (it == pages_.end()) return nullptr;
    const size_t i = static_cast<size_t>(row % PageSize);
    return i < it->second.items.size() ? &it->second.items[i] : nullptr;
}

int Recordset::heldRows() const {
    int n = static_cast<int>(tail_.size());
    for (const auto& [k, p] : pages_)
        n += static_cast<int>(p.items.size());
    return n;
}

bool Recordset::moveTo(int position) {
    if (!hasRow(position)) return false;
    pos_ = position;
    return true;
}

int Recordset::findRowId(qint64 rowId) const {
    if (!updatable()) return rowId <= INT_MAX && hasRow(static_cast<int>(rowId)) ? static_cast<int>(rowId) : -1;
    if (pending_) {
        if (const int at = tailIndexOf(rowId); at >= 0) return at;
        recordCount();
    }
    auto search = [&]() -> int {
        if (allIds_) {
            const auto it = std::find(ids_.begin(), ids_.end(), rowId);
            return it == ids_.end() ? -1 : static_cast<int>(it - ids_.begin());
        }
        for (const auto& [k, p] : pages_)
            for (size_t i = 0; i < p.items.size(); ++i)
                if (p.items[i].rowId == rowId) return k * PageSize + static_cast<int>(i);
        return -1;
    };
    if (knownCount() == 0) return -1;
    int at = search();
    if (at >= 0 || allIds_) return at;
    // An added row is most often on the last page.
    const int last = (recordCount() - 1) / PageSize;
    if (!pages_.count(last)) {
        pageAt(last);
        if ((at = search()) >= 0) return at;
    }
    readAllIds();
    return search();
}

int Recordset::findRow(int field, const std::function<bool(const QVariant&)>& match, int from) const {
    if (!db_ || field < 0 || field >= fieldCount()) return -1;
    if (pending_) recordCount(); // positions from the first row
    if (!updatable() && !wrappable_) {
        for (int row = std::max(from, 0); row < recordCount(); ++row)
            if (match(valueAt(row, field))) return row;
        return -1;
    }
    const QString sql = updatable() ? QStringLiteral("SELECT ") + Database::quote(names_[field]) + u' ' + from_ +
                                          QStringLiteral(" ORDER BY ") + order_
                                    : sql_;
    const int column = updatable() ? 0 : field;
    StmtGuard g{db_, db_->prepare(sql, params_)};
    int rc;
    for (int row = 0; (rc = sqlite3_step(g.st)) == SQLITE_ROW; ++row)
        if (row >= from && match(fromColumn(g.st, column, types_[field]))) return row;
    if (rc != SQLITE_DONE) db_->fail(rc, sql);
    return -1;
}

bool Recordset::moveToRowId(qint64 rowId) {
    const int at = findRowId(rowId);
    if (at < 0) return false;
    pos_ = at;
    return true;
}

QVariant Recordset::value(int field) const {
    if (mode_ != EditMode::None) return buffer_.at(field);
    if (bof() || eof()) throw noCurrentRecord();
    return itemAt(pos_).values.at(field);
}

QVariant Recordset::value(const QString& field) const {
    return value(fieldIndex(field));
}

qint64 Recordset::rowId() const {
    if (bof() || eof()) throw noCurrentRecord();
    return rowIdAt(pos_);
}

qint64 Recordset::rowIdAt(int row) const {
    if (!updatable()) return row;
    if (allIds_ && row >= 0 && row < static_cast<int>(ids_.size())) return ids_[row];
    return itemAt(row).rowId;
}

void Recordset::addNew() {
    if (!updatable()) throw readOnly();
    buffer_ = QVariantList();
    for (int i = 0; i < fieldCount(); ++i)
        buffer_.append(QVariant());
    mode_ = EditMode::Add;
}

void Recordset::edit() {
    if (!updatable()) throw readOnly();
    if (bof() || eof()) throw noCurrentRecord();
    buffer_ = itemAt(pos_).values;
    mode_ = EditMode::Edit;
}

void Recordset::setValue(int field, const QVariant& v) {
    if (mode_ == EditMode::None)
        throw DbError(3020, QStringLiteral("没有使用 AddNew 或 Edit 的更新或取消更新。"));
    buffer_[field] = v;
}

void Recordset::setValue(const QString& field, const QVariant& v) {
    setValue(fieldIndex(field), v);
}

void Recordset::update() {
    if (mode_ == EditMode::None)
        throw DbError(3020, QStringLiteral("没有使用 AddNew 或 Edit 的更新或取消更新。"));
    const QString t = Database::quote(table_);
    // Where an added row goes in the list's order needs the count.
    if (mode_ == EditMode::Add && pending_) recordCount();
    const bool clean = ownWriteKeepsCount();
    // An edit keeps the number of rows, but over a filter it may take its row out of a new list's rows.
    const bool counted = mode_ == EditMode::Edit && !filtered_ && countStampHolds();
    if (mode_ == EditMode::Add) {
        QString cols;
        for (int i = 0; i < fieldCount(); ++i) {
            if (i) cols += u',';
            cols += Database::quote(names_[i]);
        }
        db_->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, cols, marks(fieldCount())), buffer_);
        const qint64 id = db_->lastInsertRowId();
        mode_ = EditMode::None;
        if (!allIds_) {
            pages_.clear();
            count_ = -1;
            if (const int at = findRowId(id); at >= 0) {
                pos_ = at;
                return;
            }
        }
        // A row outside the list's filter is still shown, at the end, until the rows are read again.
        if (!allIds_) readAllIds();
        ids_.push_back(id);
        count_ = static_cast<int>(ids_.size());
        unstampCount();
        pos_ = count_ - 1;
        pages_.erase(pos_ / PageSize);
        return;
    }
    QString sets;
    for (int i = 0; i < fieldCount(); ++i) {
        if (i) sets += u',';
        sets += Database::quote(names_[i]) + QStringLiteral("=?");
    }
    QVariantList p = buffer_;
    p.append(rowIdAt(pos_));
    db_->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(t, sets), p);
    if (Item* it = cachedItem(pos_)) it->values = buffer_;
    mode_ = EditMode::None;
    if (counted)
        stampCount();
    else
        unstampCount();
    if (clean) startCount();
}

void Recordset::deleteCurrent() {
    if (!updatable()) throw readOnly();
    if (bof() || eof()) throw noCurrentRecord();
    const bool clean = ownWriteKeepsCount();
    const bool counted = countStampHolds();
    db_->exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(Database::quote(table_)), {rowIdAt(pos_)});
    if (pending_) {
        tail_.erase(tail_.begin() + pos_);
        if (clean) startCount();
        return;
    }
    if (allIds_) ids_.erase(ids_.begin() + pos_);
    if (count_ > 0) --count_;
    if (counted)
        stampCount();
    else
        unstampCount();
    pages_.clear(); // the rows after it moved up
}

void Recordset::rereadRow(int row) {
    if (!updatable()) return;
    Item* it = cachedItem(row);
    if (!it) return; // read when it is next needed
    const auto found = readRows(QStringLiteral("SELECT rowid AS __rowid, * FROM ") + Database::quote(table_) +
                                    QStringLiteral(" WHERE rowid=?"),
                                {it->rowId}, true);
    if (!found.empty()) it->values = found.front().values;
}

void Recordset::requery() {
    const bool had = updatable() && !bof() && !eof();
    const qint64 id = had ? rowIdAt(pos_) : 0;
    const int old = pos_;
    mode_ = EditMode::None;
    forget();
    readFields();
    pos_ = 0;
    if (!had) return;
    // Look where it was first: it is there unless rows before it came or went.
    if (hasRow(old)) {
        const Page& p = pageAt(old / PageSize);
        for (size_t i = 0; i < p.items.size(); ++i)
            if (p.items[i].rowId == id) {
                pos_ = (old / PageSize) * PageSize + static_cast<int>(i);
                return;
            }
    }
    moveToRowId(id);
}

} // namespace db

namespace db {

bool Recordset::countableElsewhere() const {
    if (!updatable()) return false;
    const QString path = db_->path();
    const bool inFile =
        !path.isEmpty() && path != QLatin1String(":memory:") && !path.startsWith(QLatin1String("file:"));
    // Another connection sees neither an unfinished transaction nor this connection's scratch tables.
    if (!inFile || !sqlite3_get_autocommit(db_->handle())) return false;
    return db_->scalar(
                  QStringLiteral("SELECT EXISTS (SELECT 1 FROM sqlite_temp_master WHERE type='table' AND "
                                 "name=? COLLATE NOCASE)"),
                  {table_})
               .toInt() == 0;
}

bool Recordset::aheadHolds() const {
    if (!ahead_ || db_->changeStamp() != ahead_->baseline ||
        sqlite3_total_changes(db_->handle()) != ahead_->changes)
        return false;
    std::lock_guard lock(ahead_->state->m);
    return !ahead_->state->error;
}

bool Recordset::opensAtEndUncounted() const {
    if (!db_ || !updatable() || mode_ != EditMode::None || countKnown() || pending_ || reverse_.isEmpty())
        return false;
    if (ahead_ && aheadHolds()) {
        std::lock_guard lock(ahead_->state->m);
        if (ahead_->state->done) return false; // the count is at hand
    }
    return countableElsewhere();
}

void Recordset::openAtEnd() {
    if (!db_) return;
    mode_ = EditMode::None;
    // A count of the same rows already under way is not made again.
    std::shared_ptr<CountJob> ahead = aheadHolds() ? ahead_ : nullptr;
    forget();
    if (reverse_.isEmpty() || !countableElsewhere()) {
        ahead_ = std::move(ahead);
        moveLast();
        return;
    }
    // One row more than a page tells whether there are more.
    std::vector<Item> items = readInOrder(reverse_, PageSize + 1, 0);
    if (static_cast<int>(items.size()) <= PageSize) {
        std::reverse(items.begin(), items.end());
        count_ = static_cast<int>(items.size());
        stampCount();
        keepPage(0, std::move(items));
        pos_ = std::max(count_ - 1, 0);
        return;
    }
    items.pop_back();
    std::reverse(items.begin(), items.end());
    tail_ = std::move(items);
    pending_ = true;
    pos_ = static_cast<int>(tail_.size()) - 1;
    if (ahead)
        job_ = std::move(ahead);
    else
        startCount();
}

void Recordset::startCount() {
    job_.reset();
    job_ = newCountJob();
}

std::shared_ptr<Recordset::CountJob> Recordset::newCountJob() const {
    auto job = std::make_shared<CountJob>();
    job->baseline = db_->changeStamp();
    job->changes = sqlite3_total_changes(db_->handle());
    job->state->promise.start();
    job->future = job->state->promise.future();
    {
        auto& r = CountJob::running();
        std::lock_guard lock(r.m);
        std::erase_if(r.states, [](const auto& weak) { return weak.expired(); });
        r.states.push_back(job->state);
    }
    QThreadPool::globalInstance()->start([st = job->state, path = db_->path(), password = db_->password_,
                                          sql = countSql_, params = params_, hook = CountJob::hook()] {
        try {
            if (st->cancelled) throw DbError(Interrupted, QStringLiteral("计数已停止"));
            const auto reader = Database::open(path, password, Database::Mode::ReadOnly);
            sqlite3_progress_handler(reader->handle(), 1000, CountJob::stopWhenCancelled, st.get());
            {
                std::lock_guard lock(st->m);
                if (!st->cancelled) st->reader = reader->handle();
            }
            struct Unregister {
                CountJob::State& s;
                ~Unregister() {
                    std::lock_guard lock(s.m);
                    s.reader = nullptr;
                }
            } unregister{*st};
            if (!st->reader) throw DbError(Interrupted, QStringLiteral("计数已停止"));
            if (hook) hook(*reader);
            const int n = reader->scalar(sql, params).toInt();
            std::lock_guard lock(st->m);
            st->count = n;
        } catch (const DbError& e) {
            std::lock_guard lock(st->m);
            st->error = e;
        } catch (const std::exception& e) {
            std::lock_guard lock(st->m);
            st->error = DbError(0, QString::fromUtf8(e.what()));
        }
        {
            std::lock_guard lock(st->m);
            st->done = true;
        }
        st->promise.finish();
    });
    return job;
}

QFuture<void> Recordset::countDone() const {
    if (job_) return job_->future;
    return ahead_ ? ahead_->future : QFuture<void>();
}

void Recordset::takeCount() {
    if (!pending_ || !job_) return;
    {
        // A count stopped because the books close is not made again here: the file may be gone.
        std::lock_guard lock(job_->state->m);
        if (!job_->state->done || job_->state->cancelled) return;
    }
    recordCount();
}

bool Recordset::ownWriteKeepsCount() const {
    if (!pending_) return false;
    // Inside a transaction the worker would not see the write: the count is made here first.
    if (db_->inTransaction() || !sqlite3_get_autocommit(db_->handle())) {
        recordCount();
        return false;
    }
    return job_ && db_->changeStamp() == job_->baseline;
}

void Recordset::setGrowHandler(std::function<void(int)> before, std::function<void()> after) {
    grow_.before = std::move(before);
    grow_.after = std::move(after);
}

int Recordset::tailIndexOf(qint64 rowId) const {
    for (size_t i = 0; i < tail_.size(); ++i)
        if (tail_[i].rowId == rowId) return static_cast<int>(i);
    return -1;
}

void Recordset::settle(int n, bool kept) const {
    std::vector<Item> tail = std::move(tail_);
    tail_.clear();
    pending_ = false;
    const int known = static_cast<int>(tail.size());
    const int before = n - known;
    if (kept && before >= 0) {
        if (grow_.before) grow_.before(before);
        count_ = n;
        pos_ += before;
        // The list's last page lies within the rows read.
        if (n > 0) {
            const int lastPage = (n - 1) / PageSize;
            const int first = lastPage * PageSize;
            if (first >= before)
                keepPage(lastPage, std::vector<Item>(std::make_move_iterator(tail.begin() + (first - before)),
                                                     std::make_move_iterator(tail.end())));
        }
        if (grow_.after) grow_.after();
        return;
    }
    // Written meanwhile: positions start afresh, the current row found again by its row id.
    const qint64 id = pos_ >= 0 && pos_ < known ? tail[static_cast<size_t>(pos_)].rowId : -1;
    count_ = n;
    pages_.clear();
    pos_ = std::max(n - 1, 0);
    if (grow_.before) grow_.before(-1);
    try {
        if (id >= 0)
            if (const int at = findRowId(id); at >= 0) pos_ = at;
    } catch (...) {
        if (grow_.after) grow_.after();
        throw;
    }
    if (grow_.after) grow_.after();
}

} // namespace db

namespace db {

Recordset::CountStamp Recordset::stampNow() const {
    const Database::ChangeStamp file = db_->changeStamp();
    return {file.connection, file.commits, file.dataVersion, sqlite3_total_changes(db_->handle())};
}

QString Recordset::unordered(const QString& sql) {
    const QString s = bare(sql);
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    qsizetype at = -1, end = -1;
    for (auto it = orderBy.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        at = m.capturedStart();
        end = m.capturedEnd();
    }
    if (at < 0) return s;
    // Only names, commas and directions may follow: else the ORDER BY may be a subquery's or inside a
    // literal, or a LIMIT after it chooses the rows.
    const QString tail = s.mid(end);
    for (const QChar ch : tail)
        if (!ch.isLetterOrNumber() && !ch.isSpace() && ch != u'_' && ch != u',' && ch != u'"' && ch != u'`' &&
            ch != u'.')
            return {};
    static const QRegularExpression limit(QStringLiteral("\\b(LIMIT|OFFSET)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (tail.contains(limit)) return {};
    return s.left(at).trimmed();
}

bool Recordset::sameRowsAs(const Recordset& other) const {
    if (!db_ || db_ != other.db_ || updatable() != other.updatable() || params_ != other.params_)
        return false;
    if (updatable()) return table_ == other.table_ && from_ == other.from_;
    if (!wrappable_ || !other.wrappable_) return false;
    const QString rows = unordered(sql_);
    return !rows.isEmpty() && rows == unordered(other.sql_);
}

bool Recordset::takeCountOf(const Recordset& other) {
    if (count_ >= 0 || pending_ || other.pending_ || !sameRowsAs(other) || !other.countStampHolds())
        return false;
    count_ = other.count_;
    countStamp_ = other.countStamp_;
    ahead_.reset();
    return true;
}

void Recordset::countAhead(const Recordset* sameRows) {
    if (!db_ || pending_ || ahead_ || countKnown()) return;
    knownCount(); // a first page that holds every row counts them
    if (countKnown() || !countableElsewhere()) return;
    if (sameRows && sameRowsAs(*sameRows)) {
        // The count of the same rows under way, whether of its own start or of a list opened at its end.
        const std::shared_ptr<CountJob>& under = sameRows->ahead_ ? sameRows->ahead_ : sameRows->job_;
        if (under && db_->changeStamp() == under->baseline &&
            sqlite3_total_changes(db_->handle()) == under->changes) {
            ahead_ = under;
            return;
        }
    }
    ahead_ = newCountJob();
}

std::optional<int> Recordset::takeAhead() const {
    if (!ahead_) return std::nullopt;
    const std::shared_ptr<CountJob> job = std::move(ahead_);
    ahead_.reset();
    // Inside a transaction the worker sees neither its writes nor, while it holds the file, the file.
    if (!sqlite3_get_autocommit(db_->handle())) return std::nullopt;
    {
        // A worker still opening its connection is overtaken: counted here at once, sooner for most lists.
        std::lock_guard lock(job->state->m);
        if (!job->state->done && !job->state->reader) return std::nullopt;
    }
    job->future.waitForFinished();
    std::lock_guard lock(job->state->m);
    if (job->state->error) {
        qWarning("%s", qUtf8Printable(QStringLiteral("后台计数失败，改由本连接计数：") +
                                      job->state->error->message()));
        return std::nullopt;
    }
    // Written meanwhile, by any connection: counted again.
    if (job->state->count < 0 || db_->changeStamp() != job->baseline ||
        sqlite3_total_changes(db_->handle()) != job->changes)
        return std::nullopt;
    return job->state->count;
}

} // namespace db
