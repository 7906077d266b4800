#include "platform/db/database.h"

#include "platform/db/jet_functions.h"
#include "platform/db/ordered_sum.h"
#include "platform/db/path_limit.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_sql.h"
#include "platform/os/files.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

int mapEngineCode(int sqliteCode) {
    switch (sqliteCode & 0xff) {
    case SQLITE_FULL:
        return DiskFull;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return DriveNotReady;
    case SQLITE_NOTADB:
        return NotValidPassword;
    default:
        return 10000 + (sqliteCode & 0xff);
    }
}

namespace {

QByteArray utf8(const QString& s) {
    return s.toUtf8();
}

void bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case QMetaType::QDate: {
        const QByteArray b = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        sqlite3_bind_text(st, index, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime: {
        const QByteArray b = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_bind_text(st, index, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, index, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_bind_text(st, index, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    }
}

// Puts a finished file in the target's place in one step of the file system: at every moment the target
// is either the old file or the new one, never missing, so a kill on the way never loses the last copy.
// 0 or the errno.
int replaceFile(const QString& finished, const QString& target) {
    return ::rename(QFile::encodeName(finished).constData(), QFile::encodeName(target).constData()) == 0
               ? 0
               : errno;
}

// Copies a file's bytes into a new file (os::copyBytes) and flushes them to the disk. 0 or the errno.
int copyFileBytes(const QString& source, const QString& target) {
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int out =
        ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    int error = os::copyBytes(in, out);
    // On the disk before the caller goes on: the journal flag written next must never outlive its copy.
    if (!error && ::fdatasync(out) != 0) error = errno;
    ::close(in);
    if (::close(out) != 0 && !error) error = errno;
    return error;
}

std::atomic<quint64> nextSerial{1};

int countCommit(void* counter) {
    ++*static_cast<quint64*>(counter);
    return 0; // the commit goes on
}

DbError noSuchTable(const QString& name) {
    return DbError(NoSuchObject, QStringLiteral("没有此数据表：") + name);
}

struct StmtGuard {
    sqlite3_stmt* st;
    ~StmtGuard() { sqlite3_finalize(st); }
};

// Statements kept for another run, at most.
constexpr size_t MaxIdleStatements = 48;

// Finalizes the kept statements.
template <class Kept> void finalizeAll(Kept& idle) {
    for (const auto& i : idle)
        sqlite3_finalize(i.st);
    idle.clear();
}

// A statement that changes the schema: the engine does not mark the statements compiled before it
// expired, they are compiled anew only when they next run and would tell their old columns until then.
bool changesSchema(const char* sql) {
    while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')
        ++sql;
    for (const char* word : {"CREATE", "DROP", "ALTER"})
        if (sqlite3_strnicmp(sql, word, static_cast<int>(strlen(word))) == 0) return true;
    return false;
}

// "yyyy-MM-dd" as the books write dates, read without the general date parser; an invalid date
// when the text is not written so.
QDate writtenDate(const char* t, int n) {
    if (n != 10 || t[4] != '-' || t[7] != '-') return {};
    int v[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, to[3] = {4, 7, 10};
    for (int k = 0; k < 3; ++k)
        for (int j = from[k]; j < to[k]; ++j) {
            if (t[j] < '0' || t[j] > '9') return {};
            v[k] = v[k] * 10 + (t[j] - '0');
        }
    return QDate(v[0], v[1], v[2]);
}

} // namespace

// Hands a statement of prepare() back when it is done with.
struct Database::Released {
    const Database* db;
    sqlite3_stmt* st;
    ~Released() { db->release(st); }
};

QVariant fromColumn(sqlite3_stmt* st, int i, FieldType type) {
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL) return {};
    if (t == SQLITE_INTEGER) {
        const qint64 v = sqlite3_column_int64(st, i);
        if (type == FieldType::Double) return static_cast<double>(v);
        if (type == FieldType::Text || type == FieldType::Memo) return QString::number(v);
        return v;
    }
    if (t == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(st, i);
        if (type == FieldType::Text || type == FieldType::Memo) return QString::number(v, 'g', 15);
        return v;
    }
    if (t == SQLITE_BLOB)
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    const int bytes = sqlite3_column_bytes(st, i);
    if (type == FieldType::Date)
        if (const QDate d = writtenDate(text, bytes); d.isValid()) return d;
    const QString s = QString::fromUtf8(text, bytes);
    if (type == FieldType::Date) {
        if (s.size() > 10) {
            const QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (dt.isValid()) return dt;
        }
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) return d;
    }
    return s;
}

Database::Database(sqlite3* db, QString path) : db_(db), path_(std::move(path)), serial_(nextSerial++) {
    if (db_) {
        sqlite3_commit_hook(db_, countCommit, &commits_);
        sqlite3_rollback_hook(
            db_, [](void* self) { static_cast<const Database*>(self)->forgetSchema(); }, this);
    }
}

Database::~Database() {
    for (sqlite3_stmt* st : schema_.versions)
        sqlite3_finalize(st);
    finalizeAll(idle_);
    if (db_) sqlite3_close_v2(db_);
}

std::unique_ptr<Database> Database::open(const QString& path, const QString& password, Mode mode) {
    const QFileInfo fi(path);
    const bool exists = fi.exists();
    if ((mode == Mode::OpenExisting || mode == Mode::ReadOnly) && !exists)
        throw DbError(DriveNotReady, QStringLiteral("找不到数据库文件：%1").arg(path));
    if (mode == Mode::CreateNew && exists)
        throw DbError(10000 + SQLITE_CANTOPEN, QStringLiteral("数据库文件已存在：%1").arg(path));
    // The folder as the engine hands it to the system, not cleaned: "link/.." is the link target's parent.
    if (!QFileInfo(fi.path()).isDir())
        throw DbError(DriveNotReady, QStringLiteral("找不到文件夹：%1").arg(fi.path()));
    // Without a key the engine would make or read a file in the clear.
    if (password.isEmpty()) throw DbError(NotValidPassword, QStringLiteral("没有数据库密码：%1").arg(path));
    requireDatabasePathFits(path);
    sqlite3* raw = nullptr;
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                             : SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(utf8(path).constData(), &raw, flags, nullptr);
    std::unique_ptr<Database> d(new Database(raw, path));
    d->password_ = password;
    if (rc != SQLITE_OK) d->fail(rc, path);
    const QByteArray key = utf8(password);
    rc = sqlite3_key(raw, key.constData(), key.size());
    if (rc != SQLITE_OK) d->fail(rc, path);
    sqlite3_busy_timeout(raw, BusyWaitMs);
    // Reading the schema proves the password: a wrong key reads as "not a database".
    rc = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) d->fail(rc, path);
    // A new file is written at once, so it is encrypted from the start rather than left empty.
    if (!exists) {
        rc = sqlite3_exec(raw, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) d->fail(rc, path);
    }
    registerJetFunctions(raw);
    registerOrderedSum(raw);
    return d;
}

void Database::fail(int rc, const QString& context) const {
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(mapEngineCode(rc), msg + QStringLiteral(" (") + context + QStringLiteral(")"));
}

sqlite3_stmt* Database::prepare(const QString& sql, const QVariantList& params) const {
    requireOpenTransaction();
    const QByteArray text = utf8(translateJetSql(sql));
    sqlite3_stmt* st = nullptr;
    // Nothing kept is used while the schema may have changed since it was checked (a rollback, a restore),
    // nor for or after a change of the schema.
    if (schema_.mainVersion < 0 || changesSchema(text.constData())) finalizeAll(idle_);
    for (auto i = idle_.rbegin(); i != idle_.rend(); ++i) {
        if (i->text != text) continue;
        st = i->st;
        idle_.erase(std::next(i).base());
        break;
    }
    // The engine marks a statement expired when the schema, the authorizer or the attached files changed.
    if (st && sqlite3_expired(st)) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    if (!st) {
        const int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &st, nullptr);
        if (rc != SQLITE_OK) fail(rc, sql);
    }
    if (observer_) observer_(sql);
    const int n = sqlite3_bind_parameter_count(st);
    if (n != params.size()) {
        sqlite3_finalize(st);
        throw DbError(10000 + SQLITE_RANGE,
                      QStringLiteral("参数个数不符：%1 / %2 (%3)").arg(params.size()).arg(n).arg(sql));
    }
    for (int i = 0; i < n; ++i)
        bindValue(st, i + 1, params.at(i));
    return st;
}

void Database::release(sqlite3_stmt* st) const {
    if (!st) return;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st); // bound texts and blobs are let go now
    const char* sql = sqlite3_sql(st);
    const QByteArray text = sql ? QByteArray(sql) : QByteArray();
    if (text.isEmpty() || changesSchema(text.constData())) {
        sqlite3_finalize(st);
        finalizeAll(idle_);
        return;
    }
    const bool kept =
        std::any_of(idle_.begin(), idle_.end(), [&](const IdleStatement& i) { return i.text == text; });
    if (kept || sqlite3_expired(st) || schema_.mainVersion < 0) {
        sqlite3_finalize(st);
        return;
    }
    if (idle_.size() >= MaxIdleStatements) {
        sqlite3_finalize(idle_.front().st);
        idle_.erase(idle_.begin());
    }
    idle_.push_back({text, st});
}

int Database::exec(const QString& sql, const QVariantList& params) {
    Released g{this, prepare(sql, params)};
    int rc;
    while ((rc = sqlite3_step(g.st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(rc, sql);
    return sqlite3_changes(db_);
}

std::vector<Row> Database::rows(const QString& sql, const QVariantList& params) {
    Released g{this, prepare(sql, params)};
    const int n = sqlite3_column_count(g.st);
    std::vector<FieldType> types(n);
    for (int i = 0; i < n; ++i) {
        const char* decl = sqlite3_column_decltype(g.st, i);
        types[i] = decl ? fieldTypeOf(QString::fromUtf8(decl)) : FieldType::Other;
    }
    std::vector<Row> out;
    int rc;
    while ((rc = sqlite3_step(g.st)) == SQLITE_ROW) {
        Row r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r.append(fromColumn(g.st, i, types[i]));
        out.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) fail(rc, sql);
    return out;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    const auto r = rows(sql, params);
    if (r.empty() || r.front().isEmpty()) return {};
    return r.front().front();
}

QStringList Database::column(const QString& sql, const QVariantList& params) {
    QStringList out;
    for (const auto& r : rows(sql, params))
        out << (r.isEmpty() ? QString() : r.front().toString());
    return out;
}

Recordset Database::query(const QString& sql, const QVariantList& params) {
    Recordset rs;
    rs.openQuery(this, sql, params);
    return rs;
}

Recordset Database::table(const QString& table, const QString& where, const QVariantList& params,
                          const QString& orderBy) {
    const QString stored = storedTableName(table);
    if (stored.isEmpty()) throw noSuchTable(table);
    Recordset rs;
    rs.openTable(this, stored, where, params, orderBy);
    return rs;
}

namespace {

// A name as the engine's NOCASE collation sees it: ASCII letters folded, every other character kept.
QString engineFolded(QString name) {
    for (QChar& c : name)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return name;
}

} // namespace

QStringList Database::tables() const {
    QStringList out;
    for (const SchemaObject& o : schemaObjects())
        if (o.type == QLatin1String("table") && !o.temporary &&
            !engineFolded(o.name).startsWith(QLatin1String("sqlite_")))
            out << o.name;
    return out;
}

std::vector<SchemaObject> Database::schemaObjects() const {
    std::vector<SchemaObject> out;
    sqlite3_stmt* st = nullptr;
    const char* sql = "SELECT type, name, tbl_name, sql FROM main.sqlite_master ORDER BY rowid";
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) fail(rc, QString::fromUtf8(sql));
    StmtGuard g{st};
    const auto text = [st](int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    };
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // The engine loads a row by its statement; only an index it made for a constraint has none.
        const QString statement = text(3);
        if (statement.isEmpty()) {
            out.push_back({text(0), text(1), text(2)});
            continue;
        }
        const CreatedObject o = createdObject(statement);
        if (o.type.isEmpty())
            out.push_back({QString(), text(1), text(2)}); // a statement of no kind the engine loads
        else
            out.push_back({o.type, o.name, o.table, o.temporary});
    }
    if (rc != SQLITE_DONE) fail(rc, QString::fromUtf8(sql));
    return out;
}

QString Database::objectKind(const QString& name) const {
    const QString wanted = engineFolded(name);
    static const QStringList kinds{QStringLiteral("table"), QStringLiteral("virtual table"),
                                   QStringLiteral("view"), QStringLiteral("index")};
    for (const SchemaObject& o : schemaObjects())
        if (kinds.contains(o.type) && !o.temporary && engineFolded(o.name) == wanted) return o.type;
    return QString();
}

QString Database::storedTableName(const QString& name) const {
    return lookUpTableName(name, schemaCacheValid());
}

QString Database::lookUpTableName(const QString& name, bool cached) const {
    if (cached) {
        const auto at = schema_.storedNames.constFind(name);
        if (at != schema_.storedNames.constEnd()) return *at;
    }
    // A scratch table of this connection hides a stored table of the same name, as in every statement;
    // names compare as the engine compares them.
    static const char* const lookups[] = {
        "SELECT name FROM sqlite_temp_master WHERE type='table' AND name=?1 COLLATE NOCASE",
        "SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE AND "
        "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid LIMIT 1"};
    // A look-up that fails (the file locked by another connection, a read refused) throws: it is never
    // taken for a table that is not there.
    const QByteArray n = name.toUtf8();
    QString found;
    for (const char* sql : lookups) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        if (rc != SQLITE_OK) fail(rc, QString::fromUtf8(sql));
        StmtGuard g{st};
        sqlite3_bind_text(st, 1, n.constData(), n.size(), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            found = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            break;
        }
        if (rc != SQLITE_DONE) fail(rc, QString::fromUtf8(sql));
    }
    if (cached) schema_.storedNames.insert(name, found);
    return found;
}

// The schema is read again only when it may have changed: a change of the file's tables, by any
// connection, moves the file's schema version, a change of this connection's scratch tables that of its
// temp schema. A rollback can take a version back to a number already seen with other tables, and a
// restore brings another file's numbers: both forget what was read.
bool Database::schemaCacheValid() const {
    static const char* const sql[] = {"PRAGMA main.schema_version", "PRAGMA temp.schema_version"};
    qint64 now[2];
    for (int i = 0; i < 2; ++i) {
        sqlite3_stmt*& st = schema_.versions[i];
        if (!st && sqlite3_prepare_v2(db_, sql[i], -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        const bool read = st && sqlite3_step(st) == SQLITE_ROW;
        now[i] = read ? sqlite3_column_int64(st, 0) : -1;
        if (st) sqlite3_reset(st);
        if (!read) {
            forgetSchema();
            finalizeAll(idle_);
            return false;
        }
    }
    if (now[0] == schema_.mainVersion && now[1] == schema_.tempVersion) return true;
    // Statements kept from before are compiled anew too: the engine sees another connection's change of
    // the schema only when it next runs one, and a kept statement tells its columns before it runs.
    finalizeAll(idle_);
    forgetSchema();
    schema_.mainVersion = now[0];
    schema_.tempVersion = now[1];
    return true;
}

void Database::forgetSchema() const {
    schema_.storedNames.clear();
    schema_.columns.clear();
    schema_.mainVersion = schema_.tempVersion = -1;
}

bool Database::hasTable(const QString& name) const {
    return !storedTableName(name).isEmpty();
}

ColumnList Database::columns(const QString& table) const {
    const bool cached = schemaCacheValid();
    const QString stored = lookUpTableName(table, cached);
    if (stored.isEmpty()) throw noSuchTable(table);
    return columnsOf(stored, cached);
}

ColumnList Database::columnsOf(const QString& stored, bool cached) const {
    if (cached) {
        const auto at = schema_.columns.constFind(stored);
        if (at != schema_.columns.constEnd()) return *at;
    }
    bool complete = false;
    ColumnList read = readColumns(stored, &complete);
    if (cached && complete) schema_.columns.insert(stored, read);
    return read;
}

ColumnList Database::readColumns(const QString& storedName, bool* complete) const {
    ColumnList out;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        (QStringLiteral("PRAGMA table_info(") + quote(storedName) + QStringLiteral(")")).toUtf8();
    int rc = sqlite3_prepare_v2(db_, sql.constData(), sql.size(), &st, nullptr);
    if (rc != SQLITE_OK) fail(rc, QString::fromUtf8(sql));
    StmtGuard g{st};
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        const char* decl = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        out.push_back({name, fieldTypeOf(decl ? QString::fromUtf8(decl) : QString())});
    }
    if (complete) *complete = rc == SQLITE_DONE;
    return out;
}

QStringList Database::columnNames(const QString& table) const {
    QStringList out;
    for (const auto& c : columns(table))
        out << c.name;
    return out;
}

void Database::createTable(const QString& name, const ColumnList& columns) {
    QString sql = QStringLiteral("CREATE TABLE ") + quote(name) + QStringLiteral(" (");
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) sql += QStringLiteral(", ");
        sql += quote(columns[i].name) + u' ' + declaredType(columns[i].type);
    }
    sql += u')';
    exec(sql);
}

void Database::dropTable(const QString& name) {
    exec(QStringLiteral("DROP TABLE ") + checkedTable(name));
}

QString Database::quote(const QString& name) {
    // Back-quotes: the engine reads a name in double quotes that it cannot find as a text value, so a
    // column a table lacks would compare as text instead of failing.
    QString n = name;
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

QString Database::checkedTable(const QString& name) const {
    const QString t = storedTableName(name);
    if (t.isEmpty()) throw noSuchTable(name);
    return quote(t);
}

void Database::setStatementObserver(std::function<void(const QString& sql)> observer) {
    observer_ = std::move(observer);
}

QStringList Database::queryPlan(const QString& sql) const {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = utf8(QStringLiteral("EXPLAIN QUERY PLAN ") + translateJetSql(sql));
    const int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &st, nullptr);
    if (rc != SQLITE_OK) fail(rc, sql);
    StmtGuard g{st};
    QStringList out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    return out;
}

QStringList Database::checkedNames(const QString& table, const QStringList& names) const {
    const bool cached = schemaCacheValid();
    const QString stored = lookUpTableName(table, cached);
    if (stored.isEmpty()) throw noSuchTable(table);
    return QStringList{quote(stored)} + matchColumns(table, columnsOf(stored, cached), names);
}

QString Database::checkedColumn(const QString& table, const QString& column) const {
    return checkedColumns(table, {column}).front();
}

QStringList Database::checkedColumns(const QString& table, const QStringList& names) const {
    return matchColumns(table, columns(table), names);
}

QStringList Database::matchColumns(const QString& table, const ColumnList& present,
                                   const QStringList& names) {
    QStringList out;
    for (const QString& name : names) {
        const auto at = std::find_if(present.begin(), present.end(), [&](const ColumnDef& c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (at == present.end())
            throw DbError(NoSuchObject, QStringLiteral("数据表“%1”中没有此字段：%2").arg(table, name));
        out << quote(at->name);
    }
    return out;
}

namespace {
QString savepointName(int depth) {
    return QStringLiteral("numora_%1").arg(depth);
}
} // namespace

void Database::begin() {
    exec(depth_ == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                     : QStringLiteral("SAVEPOINT ") + savepointName(depth_));
    ++depth_;
}

void Database::commit() {
    if (depth_ == 0) return;
    exec(depth_ == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepointName(depth_ - 1));
    --depth_;
}

void Database::rollback() {
    if (depth_ == 0) return;
    --depth_;
    forgetSchema();
    // After some failures (disk full, I/O) the engine has already rolled the whole transaction back; the
    // scopes still open then fail at their next statement instead of writing outside a transaction.
    if (sqlite3_get_autocommit(db_)) return;
    if (depth_ == 0) {
        exec(QStringLiteral("ROLLBACK"));
    } else {
        const QString name = savepointName(depth_);
        exec(QStringLiteral("ROLLBACK TO ") + name);
        exec(QStringLiteral("RELEASE ") + name);
    }
}

Q_LOGGING_CATEGORY(databaseLog, "numora.db")

Transaction::~Transaction() {
    if (done_) return;
    try {
        db_.rollback();
    } catch (const DbError& e) {
        qCWarning(databaseLog).noquote()
            << QStringLiteral("rollback failed: ") + QString::number(e.code()) + u' ' + e.message();
    } catch (const std::exception& e) {
        qCWarning(databaseLog).noquote()
            << QStringLiteral("rollback failed: 0 ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        qCWarning(databaseLog) << "rollback failed";
    }
}

void Database::requireOpenTransaction() const {
    if (depth_ > 0 && sqlite3_get_autocommit(db_))
        throw DbError(10000 + SQLITE_ABORT,
                      QStringLiteral("事务已被数据库引擎撤销，其后的语句不再执行 (") + path_ + u')');
}

void Database::backupTo(const QString& targetPath) const {
    // Written to a new file beside the target and renamed over it, so an earlier copy survives a
    // failed one.
    const QString temp = targetPath + CopyTempSuffix;
    requireDatabasePathFits(temp);
    QFile::remove(temp);
    sqlite3* dest = nullptr;
    int rc =
        sqlite3_open_v2(utf8(temp).constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto abandon = [&](int code) {
        const QString msg = QString::fromUtf8(dest ? sqlite3_errmsg(dest) : sqlite3_errstr(code));
        sqlite3_close_v2(dest);
        QFile::remove(temp);
        throw DbError(mapEngineCode(code), msg + QStringLiteral(" (") + targetPath + QStringLiteral(")"));
    };
    if (rc != SQLITE_OK) abandon(rc);
    const QByteArray key = utf8(password_);
    rc = sqlite3_key(dest, key.constData(), key.size());
    if (rc != SQLITE_OK) abandon(rc);
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", db_, "main");
    if (!b) abandon(sqlite3_errcode(dest));
    rc = sqlite3_backup_step(b, -1);
    const int fin = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) abandon(rc);
    if (fin != SQLITE_OK) abandon(fin);
    sqlite3_close_v2(dest);
    if (const int e = replaceFile(temp, targetPath)) {
        QFile::remove(temp);
        throw DbError(
            e == ENOSPC ? DiskFull : DriveNotReady,
            QStringLiteral("不能写入文件：%1 (%2)").arg(targetPath, QString::fromLocal8Bit(strerror(e))));
    }
}

Database::ChangeStamp Database::changeStamp() const {
    ChangeStamp stamp{serial_, commits_, 0};
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        stamp.dataVersion = sqlite3_column_int64(st, 0);
    else
        stamp.dataVersion = -1; // unknown: never equal to a stamp read before
    sqlite3_finalize(st);
    if (stamp.dataVersion < 0) stamp.commits = ++commits_;
    return stamp;
}

void Database::copyFileTo(const QString& targetPath) const {
    if (!sqlite3_get_autocommit(db_))
        throw DbError(10000 + SQLITE_LOCKED, QStringLiteral("事务未完成，不能复制数据库：") + path_);
    // A file in write-ahead mode is not whole without its log: the engine copies it.
    sqlite3_stmt* st = nullptr;
    QString mode;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
        backupTo(targetPath);
        return;
    }
    // The read lock: a reader keeps every writer (this program's other connections too) from changing
    // the file, and a hot journal left by a crash is rolled back before it is granted.
    int rc = sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const DbError error(mapEngineCode(sqlite3_errcode(db_)),
                            QString::fromUtf8(sqlite3_errmsg(db_)) + QStringLiteral(" (") + path_ + u')');
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw error;
    }
    const QString temp = targetPath + CopyTempSuffix;
    QFile::remove(temp);
    int error = copyFileBytes(path_, temp);
    if (!error) error = replaceFile(temp, targetPath);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (!error) return;
    QFile::remove(temp);
    throw DbError(
        error == ENOSPC ? DiskFull : DriveNotReady,
        QStringLiteral("不能写入文件：%1 (%2)").arg(targetPath, QString::fromLocal8Bit(strerror(error))));
}

QString Database::quickCheck() const {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(5)", -1, &st, nullptr);
    QStringList found;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const QString line = text ? QString::fromUtf8(text) : QString();
            if (line != QLatin1String("ok")) found << line;
        }
    }
    if (rc != SQLITE_DONE) found << QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(st);
    return found.join(u'\n');
}

QString Database::quickCheckFile(const QString& path, const QString& password) {
    try {
        return open(path, password, Mode::ReadOnly)->quickCheck();
    } catch (const DbError& e) {
        return e.message();
    }
}

void Database::restoreFrom(const QString& sourcePath) {
    restoreFrom(*open(sourcePath, password_, Mode::OpenExisting));
}

void Database::restoreFrom(const Database& source) {
    ++commits_; // whatever happens below, the content may differ from before
    forgetSchema();
    finalizeAll(idle_);
    sqlite3_backup* b = sqlite3_backup_init(db_, "main", source.db_, "main");
    if (!b) fail(sqlite3_errcode(db_), source.path_);
    const int rc = sqlite3_backup_step(b, -1);
    const int fin = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) fail(rc, source.path_);
    if (fin != SQLITE_OK) fail(fin, source.path_);
}

void Database::attach(const QString& path, const QString& alias, const QString& password) {
    requireDatabasePathFits(path);
    exec(QStringLiteral("ATTACH DATABASE ? AS ") + quote(alias) + QStringLiteral(" KEY ?"), {path, password});
}

void Database::detach(const QString& alias) {
    exec(QStringLiteral("DETACH DATABASE ") + quote(alias));
}

int64_t Database::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

} // namespace db
