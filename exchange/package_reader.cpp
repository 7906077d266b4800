#include "exchange/package_reader.h"

#include "company/data_files.h"
#include "core/skipped_steps.h"
#include "exchange/received_values.h"
#include "platform/db/path_limit.h"
#include "platform/db/statement.h"
#include "platform/os/files.h"
#include "platform/os/settings_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace exchange {
namespace {

namespace fs = std::filesystem;

PackageRefusal refusal(PackageRefusal::Kind kind, const QString& message) {
    return {kind, message};
}

QString quotedColumns(const db::ColumnList& columns) {
    QStringList names;
    for (const db::ColumnDef& c : columns)
        names << db::Database::quote(c.name);
    return names.join(QStringLiteral(", "));
}

QString missingText(const QString& name) {
    return QStringLiteral("没有找到数据文件“%1”！").arg(name);
}

QString unreadableText(const QString& name) {
    return QStringLiteral("不能读取数据文件“%1”！").arg(name);
}

QString damagedText(const QString& name) {
    return QStringLiteral("数据文件“%1”已损坏或不是本系统的数据文件，不能接收！").arg(name);
}

QString notRegularText(const QString& name) {
    return QStringLiteral("数据文件“%1”不是普通文件，不能接收！").arg(name);
}

// The private copies of a received file are made in the system's temporary folder (TMPDIR): when the path
// of one of them is over the engine's limit there, the file is refused as that folder's path too long, never
// as damaged.
std::optional<PackageRefusal> privateCopiesTooLong(const QString& name, const QTemporaryDir& dir,
                                                   const QStringList& copies) {
    qsizetype longest = 0;
    for (const QString& copy : copies)
        longest = std::max(longest, db::databasePathBytes(copy));
    if (longest <= db::MaxDatabasePathBytes) return std::nullopt;
    return refusal(
        PackageRefusal::Kind::PathTooLong,
        QStringLiteral("临时文件夹“%1”的路径太长，数据文件“%2”的副本在其中放不下（它的路径要%3个字节，"
                       "最多只能有%4个字节），不能接收！请把临时文件夹（环境变量TMPDIR）设到路径较短的"
                       "文件夹中再接收。")
            .arg(QFileInfo(dir.path()).path(), name)
            .arg(longest)
            .arg(db::MaxDatabasePathBytes));
}

// Why a received file cannot be read: nothing of its name there, something else than a file, or a file
// that cannot be opened.
PackageRefusal unreadable(const QString& path) {
    using Kind = PackageRefusal::Kind;
    const QString name = QFileInfo(path).fileName();
    switch (os::fileKindAt(path)) {
    case os::FileKind::Missing:
        return refusal(Kind::Missing, missingText(name));
    case os::FileKind::Regular:
    case os::FileKind::Unreachable:
        return refusal(Kind::Unreadable, unreadableText(name));
    default:
        return refusal(Kind::NotRegular, notRegularText(name));
    }
}

// A received file is opened only as a regular file, never through a link, nor waiting on a pipe of
// that name.
constexpr os::RegularFile::Links ReceivedFileLinks = os::RegularFile::Links::Refuse;

// Reads an opened file to its end, each part passed on to `sink` (false stops); its identity and the
// SHA-256 of what was read, nothing when a read or the sink failed.
template <typename Sink> std::optional<ReadFile> readAll(const os::RegularFile& f, Sink&& sink) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(f.fd(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        hash.addData(QByteArrayView(buffer.data(), n));
        if (!sink(buffer.data(), n)) return std::nullopt;
    }
    return ReadFile{f.identity(), hash.result()};
}

// The refusal of the first object of the file that the sending program does not write: anything but the
// layout's tables (使用单位 among them) and their plain indexes, each judged by what the engine loads (its
// statement), never by the type and name stored beside it. A trigger or a view would rewrite or make up the
// values the reader checked once a replay or a booking touches them, a unique index can make a replay drop
// lines, a virtual table runs its module's code when it is read, and an object made TEMP loads into the
// scratch schema of any connection the file is opened or attached in, where it reaches that connection's
// tables; none is ever written by a sender.
std::optional<PackageRefusal> foreignObject(db::Database& d, const company::PackageLayout& layout,
                                            const QString& fileName) {
    QStringList names{company::SenderTable};
    for (const company::PackageTable& t : layout.tables)
        names << t.name;
    const std::vector<db::SchemaObject> objects = d.schemaObjects();
    const auto plainTable = [&names](const db::SchemaObject& o) {
        return o.type == QLatin1String("table") && !o.temporary && names.contains(o.name);
    };
    QStringList tables, uniqueIndexes;
    for (const db::SchemaObject& o : objects) {
        if (!plainTable(o)) continue;
        tables << o.name;
        for (const db::Row& index :
             d.rows(QStringLiteral("PRAGMA main.index_list(%1)").arg(db::Database::quote(o.name))))
            if (index.value(2).toInt() != 0) uniqueIndexes << index.value(1).toString();
    }
    for (const db::SchemaObject& o : objects) {
        if (plainTable(o)) continue;
        if (o.type == QLatin1String("index") && !o.temporary && tables.contains(o.table) &&
            !uniqueIndexes.contains(o.name))
            continue;
        return refusal(PackageRefusal::Kind::ForeignObject,
                       QStringLiteral("数据文件“%1”中有本系统不写入的%2“%3”，不能接收！")
                           .arg(fileName, company::SchemaObjectWord(o.type), o.name));
    }
    return std::nullopt;
}

// The table missing from the file, or the first of its columns the table lacks.
std::optional<PackageRefusal> absentTableOrColumn(db::Database& d, const QString& fileName,
                                                  const QString& table, const db::ColumnList& columns) {
    using Kind = PackageRefusal::Kind;
    if (!d.hasTable(table))
        return refusal(Kind::MissingTable,
                       QStringLiteral("数据文件“%1”中没有“%2”表，不能接收！").arg(fileName, table));
    const QStringList have = d.columnNames(table);
    for (const db::ColumnDef& c : columns)
        if (!have.contains(c.name, Qt::CaseInsensitive))
            return refusal(Kind::MissingColumn,
                           QStringLiteral("数据文件“%1”的“%2”表中没有“%3”字段，不能接收！")
                               .arg(fileName, table, c.name));
    return std::nullopt;
}

// The working copy, made from the layout: its tables (使用单位 last) with their columns as a sender writes
// them and nothing else, filled in table order with the received file's values of those columns. The file
// is read in a read-only connection of its own and each value bound into the copy's connection, so that
// nothing of the file's schema (whatever type its rows claim) is ever loaded where anything is written:
// a trigger stored in it, even one made TEMP, has nothing to fire on. Without `tables` only 使用单位 is
// filled (a table of the layout is missing from the file). The copy's connection, kept for reading only.
std::unique_ptr<db::Database> makeWorkingCopy(db::Database& received, const QString& path,
                                              const company::PackageLayout& layout, bool tables) {
    auto copy = db::Database::open(path, os::databasePassword(), db::Database::Mode::CreateNew);
    // A private file made anew, thrown away when anything fails: nothing of it need outlive a crash.
    copy->exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    copy->exec(QStringLiteral("PRAGMA synchronous=OFF"));
    db::Transaction t(*copy);
    const auto fill = [&](const QString& table, const db::ColumnList& columns, bool rows) {
        copy->createTable(table, columns);
        if (!rows) return;
        const QString quoted = QStringLiteral("main.") + db::Database::quote(table);
        db::Statement values(
            received, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(quotedColumns(columns), quoted));
        const QStringList marks(static_cast<qsizetype>(columns.size()), QStringLiteral("?"));
        values.insertEach(*copy, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(quoted, quotedColumns(columns), marks.join(u',')));
    };
    for (const company::PackageTable& table : layout.tables)
        fill(table.name, table.columns, tables);
    fill(company::SenderTable, layout.sender, true);
    t.commit();
    copy->exec(QStringLiteral("PRAGMA query_only=1"));
    return copy;
}

// The layout's tables and columns, then every value of them and of 使用单位.
std::optional<PackageRefusal> tablesAndValues(db::Database& d, const company::PackageLayout& layout,
                                              const QString& fileName) {
    for (const company::PackageTable& t : layout.tables)
        if (auto r = absentTableOrColumn(d, fileName, t.name, t.columns)) return r;
    if (auto r = ReceivedValueRefusal(d, layout)) return refusal(PackageRefusal::Kind::BadValue, *r);
    return std::nullopt;
}

} // namespace

bool ReceivedFileThere(const QString& receivedPath) {
    const os::FileKind kind = os::fileKindAt(receivedPath);
    return kind != os::FileKind::Missing && kind != os::FileKind::Folder && kind != os::FileKind::Unreachable;
}

std::optional<ReadFile> ReadFileAt(const QString& path) {
    // The type first: opening a pipe, even without waiting on it, lets a program waiting to write go on.
    if (os::fileKindAt(path) != os::FileKind::Regular) return std::nullopt;
    const os::RegularFile f(path, ReceivedFileLinks);
    if (!f.isOpen()) return std::nullopt;
    return readAll(f, [](const char*, ssize_t) { return true; });
}

QByteArray FileDigest(const QString& path) {
    const auto read = ReadFileAt(path);
    return read ? read->digest : QByteArray();
}

bool StillTheFileRead(const QString& path, const ReadFile& read) {
    return !read.digest.isEmpty() && ReadFileAt(path) == read;
}

std::variant<std::unique_ptr<os::FileLock>, PackageRefusal> HoldReceivedFile(const QString& receivedPath) {
    using Kind = PackageRefusal::Kind;
    const QString name = QFileInfo(receivedPath).fileName();
    if (os::fileKindAt(receivedPath) != os::FileKind::Regular) return unreadable(receivedPath);
    std::unique_ptr<os::FileLock> hold;
    switch (os::FileLock::take(receivedPath, hold, nullptr, os::FileLock::Missing::Fail)) {
    case os::FileLock::Result::Taken:
        return hold;
    case os::FileLock::Result::Held:
        return refusal(Kind::InUse, QStringLiteral("数据文件“%1”正在使用，不能接收！").arg(name));
    case os::FileLock::Result::Failed:
        break;
    }
    // Gone or replaced by something else since it was looked at, or not readable.
    return unreadable(receivedPath);
}

std::variant<std::unique_ptr<ReceivedPackage>, PackageRefusal>
ReceivedPackage::open(const QString& receivedPath, const company::PackageLayout& layout,
                      const QString& company, std::unique_ptr<os::FileLock> hold) {
    using Kind = PackageRefusal::Kind;
    const QString name = QFileInfo(receivedPath).fileName();
    if (!hold) {
        auto held = HoldReceivedFile(receivedPath);
        if (auto* r = std::get_if<PackageRefusal>(&held)) return *r;
        hold = std::move(std::get<std::unique_ptr<os::FileLock>>(held));
    }
    std::unique_ptr<ReceivedPackage> p(new ReceivedPackage(layout));
    p->hold_ = std::move(hold);
    if (!p->dir_.isValid()) return refusal(Kind::Unreadable, unreadableText(name));
    p->copy_ = p->dir_.filePath(name);
    // One reading of the file copies its bytes and tells which file it was and what it held, so that only
    // that file is removed once it has been taken in.
    const QString bytes = p->dir_.filePath(QStringLiteral("received"));
    if (auto r = privateCopiesTooLong(name, p->dir_, {bytes, p->copy_})) return *r;
    const os::RegularFile source(receivedPath, ReceivedFileLinks);
    if (!source.isOpen()) return unreadable(receivedPath);
    QFile copy(bytes);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return refusal(Kind::Unreadable, unreadableText(name));
    const auto read =
        readAll(source, [&copy](const char* data, ssize_t n) { return copy.write(data, n) == n; });
    if (!read || !copy.flush()) return refusal(Kind::Unreadable, unreadableText(name));
    copy.close();
    p->read_ = *read;

    const QString damaged = damagedText(name);
    std::unique_ptr<db::Database> received;
    try {
        received = db::Database::open(bytes, os::databasePassword(), db::Database::Mode::ReadOnly);
        const QStringList check = received->column(QStringLiteral("PRAGMA integrity_check"));
        if (check != QStringList{QStringLiteral("ok")}) return refusal(Kind::Damaged, damaged);
    } catch (const db::DbError& e) {
        core::SkipFailedStep("received package: open", e);
        return refusal(Kind::Damaged, damaged);
    }

    // A table or column of the layout that the file lacks, told once the sender has been checked.
    std::optional<PackageRefusal> absent;
    try {
        // Nothing but the tables a sender writes, before anything of them is read.
        if (auto r = foreignObject(*received, layout, name)) return *r;
        if (auto r = absentTableOrColumn(*received, name, company::SenderTable, layout.sender)) return *r;
        for (const company::PackageTable& t : layout.tables)
            if ((absent = absentTableOrColumn(*received, name, t.name, t.columns))) break;
        p->db_ = makeWorkingCopy(*received, p->copy_, layout, !absent);
        received.reset();
        QFile::remove(bytes);
    } catch (const db::DbError& e) {
        core::SkipFailedStep("received package: working copy", e);
        // A full disk stops the copy as it stops the file's bytes.
        if (e.code() == db::DiskFull) return refusal(Kind::Unreadable, unreadableText(name));
        return refusal(Kind::Damaged, damaged);
    }

    db::Database& d = *p->db_;
    try {
        // The sender first, before anything else is looked at.
        const auto senders =
            d.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                       .arg(quotedColumns(layout.sender), d.checkedTable(company::SenderTable)));
        if (senders.empty())
            return refusal(Kind::NoSender,
                           QStringLiteral("数据文件“%1”中没有发送单位，不能接收！").arg(name));
        p->sender_ = senders.front();
        for (const db::ColumnDef& c : layout.sender)
            p->senderColumns_ << c.name;
        const QString from = p->sender(company::SenderCompany).toString();
        if (from.trimmed() != company.trimmed())
            return refusal(Kind::OtherCompany, QStringLiteral("此时门店版的使用单位是“") + company +
                                                   QStringLiteral("”\r发来商品数据的单位是“") + from +
                                                   QStringLiteral("”\r   使用单位不一样！不能接收数据！"));
        if (absent) return *absent;
        if (auto r = tablesAndValues(d, layout, name)) return *r;
    } catch (const db::DbError& e) {
        core::SkipFailedStep("received package: check", e);
        return refusal(Kind::Damaged, damaged);
    }
    return p;
}

std::optional<PackageRefusal> ReceivedPackage::checkAgain() {
    const QString name = QFileInfo(copy_).fileName();
    try {
        if (auto r = foreignObject(*db_, layout_, name)) return r;
        if (auto r = absentTableOrColumn(*db_, name, company::SenderTable, layout_.sender)) return r;
        return tablesAndValues(*db_, layout_, name);
    } catch (const db::DbError& e) {
        core::SkipFailedStep("received package: check again", e);
        return refusal(PackageRefusal::Kind::Damaged, damagedText(name));
    }
}

QVariant ReceivedPackage::sender(const QString& column) const {
    const qsizetype i = senderColumns_.indexOf(column);
    return i < 0 ? QVariant() : sender_.value(i);
}

std::vector<db::Row> ReceivedPackage::rows(const QString& packageTable) {
    const company::PackageTable& t = layout_.table(packageTable);
    return db_->rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                         .arg(quotedColumns(t.columns), db_->checkedTable(t.name)));
}

std::unique_ptr<db::Database> ReceivedPackage::openCopyForWriting() const {
    return db::Database::open(copy_, os::databasePassword(), db::Database::Mode::OpenExisting);
}

bool RemoveReceivedFile(const QString& path) {
    const os::FileKind kind = os::fileKindAt(path);
    if (kind == os::FileKind::Missing) return true;
    if (kind != os::FileKind::Regular) return false;
    std::error_code ec;
    return fs::remove(fs::path(path.toStdU16String()), ec) && !ec;
}

Removal RemoveReceivedFile(const QString& path, const ReadFile& read) {
    if (os::fileKindAt(path) == os::FileKind::Missing) return Removal::Gone;
    if (!StillTheFileRead(path, read)) return Removal::Changed;
    std::error_code ec;
    return fs::remove(fs::path(path.toStdU16String()), ec) && !ec ? Removal::Removed : Removal::Failed;
}

QString ChangedSinceReadText(const QString& path) {
    return QStringLiteral("数据文件“%1”在读取后已被改动或替换，此文件没有删除！")
        .arg(QFileInfo(path).fileName());
}

} // namespace exchange
