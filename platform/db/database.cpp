#include "platform/db/database.h"

#include "platform/db/jet_functions.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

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

DbError noSuchTable(const QString& name) {
    return DbError(NoSuchObject, QStringLiteral("没有此数据表：") + name);
}

struct StmtGuard {
    sqlite3_stmt* st;
    ~StmtGuard() { sqlite3_finalize(st); }
};

} // namespace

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
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                        sqlite3_column_bytes(st, i));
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

Database::Database(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}

Database::~Database() {
    if (db_) sqlite3_close_v2(db_);
}

std::unique_ptr<Database> Database::open(const QString& path, const QString& password, Mode mode) {
    const QFileInfo fi(path);
    const bool exists = fi.exists();
    if (mode == Mode::OpenExisting && !exists)
        throw DbError(DriveNotReady, QStringLiteral("找不到数据库文件：%1").arg(path));
    if (mode == Mode::CreateNew && exists)
        throw DbError(10000 + SQLITE_CANTOPEN, QStringLiteral("数据库文件已存在：%1").arg(path));
    if (!fi.absoluteDir().exists())
        throw DbError(DriveNotReady, QStringLiteral("找不到文件夹：%1").arg(fi.absolutePath()));
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(utf8(path).constData(), &raw, flags, nullptr);
    std::unique_ptr<Database> d(new Database(raw, path));
    d->password_ = password;
    if (rc != SQLITE_OK) d->fail(rc, path);
    const QByteArray key = utf8(password);
    rc = sqlite3_key(raw, key.constData(), key.size());
    if (rc != SQLITE_OK) d->fail(rc, path);
    sqlite3_busy_timeout(raw, 5000);
    // Reading the schema proves the password: a wrong key reads as "not a database".
    rc = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) d->fail(rc, path);
    // A new file is written at once, so it is encrypted from the start rather than left empty.
    if (!exists) {
        rc = sqlite3_exec(raw, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) d->fail(rc, path);
    }
    registerJetFunctions(raw);
    return d;
}

void Database::fail(int rc, const QString& context) const {
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(mapEngineCode(rc), msg + QStringLiteral(" (") + context + QStringLiteral(")"));
}

sqlite3_stmt* Database::prepare(const QString& sql, const QVariantList& params) const {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = utf8(translateJetSql(sql));
    const int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &st, nullptr);
    if (rc != SQLITE_OK) fail(rc, sql);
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

int Database::exec(const QString& sql, const QVariantList& params) {
    StmtGuard g{prepare(sql, params)};
    int rc;
    while ((rc = sqlite3_step(g.st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(rc, sql);
    return sqlite3_changes(db_);
}

std::vector<Row> Database::rows(const QString& sql, const QVariantList& params) {
    StmtGuard g{prepare(sql, params)};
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

QStringList Database::tables() const {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    const char* sql = "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' "
                      "ESCAPE '\\' ORDER BY rowid";
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) fail(rc, QString::fromUtf8(sql));
    StmtGuard g{st};
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (rc != SQLITE_DONE) fail(rc, QString::fromUtf8(sql));
    return out;
}

QString Database::storedTableName(const QString& name) const {
    for (const QString& t : tables())
        if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
    return QString();
}

bool Database::hasTable(const QString& name) const {
    return !storedTableName(name).isEmpty();
}

ColumnList Database::columns(const QString& table) const {
    const QString q = checkedTable(table);
    ColumnList out;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = (QStringLiteral("PRAGMA table_info(") + q + QStringLiteral(")")).toUtf8();
    int rc = sqlite3_prepare_v2(db_, sql.constData(), sql.size(), &st, nullptr);
    if (rc != SQLITE_OK) fail(rc, QString::fromUtf8(sql));
    StmtGuard g{st};
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        const char* decl = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        out.push_back({name, fieldTypeOf(decl ? QString::fromUtf8(decl) : QString())});
    }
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
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

QString Database::checkedTable(const QString& name) const {
    const QString t = storedTableName(name);
    if (t.isEmpty()) throw noSuchTable(name);
    return quote(t);
}

QString Database::checkedColumn(const QString& table, const QString& column) const {
    for (const auto& c : columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return quote(c.name);
    throw DbError(NoSuchObject, QStringLiteral("数据表“%1”中没有此字段：%2").arg(table, column));
}

void Database::begin() {
    if (depth_ == 0) exec(QStringLiteral("BEGIN IMMEDIATE"));
    ++depth_;
}

void Database::commit() {
    if (depth_ == 0) return;
    if (depth_ == 1) exec(QStringLiteral("COMMIT"));
    --depth_;
}

void Database::rollback() {
    if (depth_ == 0) return;
    depth_ = 0;
    if (!sqlite3_get_autocommit(db_)) exec(QStringLiteral("ROLLBACK"));
}

void Database::backupTo(const QString& targetPath) const {
    // Written to a new file beside the target and renamed over it, so an earlier copy survives a
    // failed one.
    const QString temp = targetPath + QStringLiteral(".part");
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
    QFile::remove(targetPath);
    if (!QFile::rename(temp, targetPath)) {
        QFile::remove(temp);
        throw DbError(DriveNotReady, QStringLiteral("不能写入文件：") + targetPath);
    }
}

void Database::restoreFrom(const QString& sourcePath) {
    const auto source = open(sourcePath, password_, Mode::OpenExisting);
    sqlite3_backup* b = sqlite3_backup_init(db_, "main", source->db_, "main");
    if (!b) fail(sqlite3_errcode(db_), sourcePath);
    const int rc = sqlite3_backup_step(b, -1);
    const int fin = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) fail(rc, sourcePath);
    if (fin != SQLITE_OK) fail(fin, sourcePath);
}

void Database::attach(const QString& path, const QString& alias, const QString& password) {
    exec(QStringLiteral("ATTACH DATABASE ? AS ") + quote(alias) + QStringLiteral(" KEY ?"), {path, password});
}

void Database::detach(const QString& alias) {
    exec(QStringLiteral("DETACH DATABASE ") + quote(alias));
}

int64_t Database::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

} // namespace db
