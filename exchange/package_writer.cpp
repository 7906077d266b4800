#include "exchange/package_writer.h"

#include "platform/db/database.h"
#include "platform/db/path_limit.h"
#include "platform/db/table_def.h"
#include "platform/os/file_lock.h"
#include "platform/os/files.h"
#include "platform/os/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace exchange {
namespace {

namespace fs = std::filesystem;

Q_LOGGING_CATEGORY(sendLog, "numora.send")

const QString Source = QStringLiteral("src");

fs::path pathOf(const QString& p) {
    return fs::path(p.toStdU16String());
}

// The lock of an older file of the package's name, for as long as it may be replaced: a reader that holds
// it stops the send, anything but a regular file too. None when nothing is there, or when a regular file
// cannot be opened for its lock (then no reader of this system holds it either). A name that cannot be
// looked at is let through: the writing or the rename meets it and says what it is.
std::unique_ptr<os::FileLock> holdOlderPackage(const QString& target) {
    const os::FileKind kind = os::fileKindAt(target);
    if (kind == os::FileKind::Missing || kind == os::FileKind::Unreachable) return nullptr;
    if (kind != os::FileKind::Regular) throw PackageNameTaken{target, kind};
    std::unique_ptr<os::FileLock> lock;
    if (os::FileLock::take(target, lock, nullptr, os::FileLock::Missing::Fail) == os::FileLock::Result::Held)
        throw PackageInTheWay{target};
    return lock;
}

void removeWorkingFiles(const QString& temp) {
    std::error_code ec;
    fs::remove(pathOf(temp), ec);
    fs::remove(pathOf(temp + QStringLiteral("-journal")), ec);
}

// A name beside the package's in its folder, hidden, with nothing at it: ".<name>.<16 hex>" and `suffix`.
QString nameBeside(const QString& folder, const QString& fileName, QLatin1String suffix) {
    for (;;) {
        const QString name = QStringLiteral(".%1.%2%3")
                                 .arg(fileName)
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
                                 .arg(suffix);
        const QString path = QDir(folder).filePath(name);
        // A name that cannot be looked at is given too: writing to it fails and is told.
        const os::FileKind kind = os::fileKindAt(path);
        if (kind == os::FileKind::Missing || kind == os::FileKind::Unreachable) return path;
    }
}

// The working name the new file is written at, and the side name an older file waits at while the new
// one has its place: of the same length, so the measure of the one holds for the other.
constexpr char WorkingSuffix[] = ".part";
constexpr char SideSuffix[] = ".prev";
static_assert(sizeof(WorkingSuffix) == sizeof(SideSuffix));

// Renames a file within the folder in one step; what stops it is thrown as a send tells it.
void renameWithin(const QString& folder, const QString& from, const QString& to) {
    std::error_code ec;
    fs::rename(pathOf(from), pathOf(to), ec);
    if (!ec) return;
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
        ec == std::errc::read_only_file_system)
        throw FolderNotWritable{folder};
    throw db::DbError(
        ec == std::errc::no_space_on_device ? db::DiskFull : db::DriveNotReady,
        QStringLiteral("不能写入文件：%1 (%2)").arg(to, os::systemErrorText(ec.value())));
}

// The source table's columns must be the layout's, in its order and of its kinds of value.
void checkSourceColumns(db::Database& pkg, const company::PackageTable& t) {
    // The engine's table_info rows: cid, name, type, ...
    const auto rows = pkg.rows(QStringLiteral("PRAGMA %1.table_info(%2)")
                                   .arg(db::Database::quote(Source), db::Database::quote(t.source)));
    bool same = rows.size() == t.columns.size();
    for (size_t i = 0; same && i < rows.size(); ++i)
        same = rows[i].value(1).toString() == t.columns[i].name &&
               db::valueKindOf(db::fieldTypeOf(rows[i].value(2).toString())) ==
                   db::valueKindOf(t.columns[i].type);
    if (!same)
        throw db::DbError(db::NoSuchObject,
                          QStringLiteral("“%1”表的字段与交换文件的格式不一致").arg(t.source));
}

void copyTable(db::Database& pkg, const company::PackageTable& t, const std::vector<RowFilter>& filters) {
    checkSourceColumns(pkg, t);
    pkg.createTable(t.name, t.columns);
    QStringList names;
    for (const db::ColumnDef& c : t.columns)
        names << db::Database::quote(c.name);
    const QString list = names.join(QStringLiteral(", "));
    QString sql = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%4")
                      .arg(db::Database::quote(t.name), list, db::Database::quote(Source),
                           db::Database::quote(t.source));
    QVariantList params;
    QStringList tests;
    for (const RowFilter& f : filters) {
        if (f.packageTable != t.name) continue;
        const auto known = std::find_if(t.columns.begin(), t.columns.end(),
                                        [&](const db::ColumnDef& c) { return c.name == f.column; });
        if (known == t.columns.end())
            throw db::DbError(db::NoSuchObject, QStringLiteral("no column %1 in %2").arg(f.column, t.name));
        tests << db::Database::quote(f.column) +
                     (f.op == RowFilter::Op::Equal ? QStringLiteral("=?") : QStringLiteral(">?"));
        params << f.value;
    }
    if (!tests.isEmpty()) sql += QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY rowid");
    pkg.exec(sql, params);
}

// A new file can be made in the folder: tried at the temporary name, which the writing then takes. A folder
// that cannot be written stops the send with its own word before anything is written; any other failure is
// met again by the writing, which says what it is.
void requireWritableFolder(const QString& folder, const QString& temp) {
    const QByteArray name = QFile::encodeName(temp);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(name.constData());
        return;
    }
    if (errno == EACCES || errno == EPERM || errno == EROFS) throw FolderNotWritable{folder};
}

// The file's bytes on the disk before it takes the package's name.
void flushToDisk(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) throw db::DbError(db::DriveNotReady, path);
    if (::fsync(f.handle()) != 0) throw db::DbError(db::DiskFull, path);
}

} // namespace

QString FolderNotWritableText(const QString& folder) {
    return QStringLiteral("数据发送失败，文件夹“%1”不能写入，请选择其他文件夹！").arg(folder);
}

QString PackageNameTakenText(const PackageNameTaken& taken) {
    return QStringLiteral("数据发送失败，所选文件夹中的“%1”是一个%2，不是数据文件，没有替换它，"
                          "请将其移走或选择其他文件夹！")
        .arg(QFileInfo(taken.path).fileName(), os::fileKindWord(taken.kind));
}

QString SendErrorText(int code) {
    return QStringLiteral("数据发送失败,错误编码:") + QString::number(code);
}

QString PackagePathTooLongText(const QString& folder) {
    return QStringLiteral("数据发送失败，文件夹“%1”的路径太长，数据文件不能写在其中，"
                          "请选择路径较短的文件夹！")
        .arg(folder);
}

WrittenPackage::WrittenPackage(const PackageRequest& request) : folder_(request.folder) {
    const company::PackageLayout& layout = *request.layout;
    target_ = QDir(folder_).filePath(layout.fileName);
    temp_ = nameBeside(folder_, layout.fileName, QLatin1String(WorkingSuffix));
    // The engine opens the package at both names: here at the temporary one, at the other side at its own.
    db::requireDatabasePathFits(target_);
    db::requireDatabasePathFits(temp_);
    requireWritableFolder(folder_, temp_);
    // Told before the writing; asked again when the file takes the name.
    (void)holdOlderPackage(target_);
    try {
        {
            const QString key = os::databasePassword();
            auto pkg = db::Database::open(temp_, key, db::Database::Mode::CreateNew);
            pkg->attach(request.sourcePath, Source, key);
            {
                db::Transaction t(*pkg);
                for (const company::PackageTable& table : layout.tables)
                    copyTable(*pkg, table, request.rows);
                pkg->createTable(company::SenderTable, layout.sender);
                QStringList marks;
                for (size_t i = 0; i < layout.sender.size(); ++i)
                    marks << QStringLiteral("?");
                pkg->exec(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                              .arg(db::Database::quote(company::SenderTable), marks.join(u',')),
                          request.sender);
                t.commit();
            }
            pkg->detach(Source);
        }
        flushToDisk(temp_);
    } catch (...) {
        removeWorkingFiles(temp_);
        throw;
    }
}

WrittenPackage::~WrittenPackage() {
    if (state_ == State::Written) removeWorkingFiles(temp_);
    if (state_ == State::Placed) putBack();
}

QString WrittenPackage::place() {
    if (state_ != State::Written) return target_;
    // Held through the renames and until the send is settled or put back: no reader takes the older file
    // meanwhile, nor the new one while its send may still be undone.
    olderLock_ = holdOlderPackage(target_);
    // A new file that cannot be opened for its lock cannot be by a reader either.
    if (os::FileLock::take(temp_, newLock_, nullptr, os::FileLock::Missing::Fail) !=
        os::FileLock::Result::Taken)
        newLock_.reset();
    // No hard link (a stick's FAT or exFAT has none): the older file moves to a side name in the same
    // folder, never opened by the engine, and stays there until the send is through.
    try {
        if (os::fileKindAt(target_) != os::FileKind::Missing) {
            const QString side =
                nameBeside(folder_, QFileInfo(target_).fileName(), QLatin1String(SideSuffix));
            renameWithin(folder_, target_, side);
            side_ = side;
        }
        renameWithin(folder_, temp_, target_);
    } catch (...) {
        if (!side_.isEmpty()) {
            std::error_code ec;
            fs::rename(pathOf(side_), pathOf(target_), ec);
            if (ec)
                qCWarning(sendLog).noquote() << QStringLiteral("older file left at %1: %2")
                                                    .arg(side_, os::systemErrorText(ec.value()));
            else
                side_.clear();
        }
        olderLock_.reset();
        newLock_.reset();
        throw;
    }
    state_ = State::Placed;
    return target_;
}

void WrittenPackage::settle() {
    if (state_ != State::Placed) return;
    state_ = State::Done;
    std::error_code ec;
    if (!side_.isEmpty() && !fs::remove(pathOf(side_), ec) && ec)
        qCWarning(sendLog).noquote() << QStringLiteral("older file not removed from %1: %2")
                                            .arg(side_, os::systemErrorText(ec.value()));
    olderLock_.reset();
    newLock_.reset();
}

void WrittenPackage::putBack() {
    if (state_ != State::Placed) return;
    state_ = State::Done;
    std::error_code ec;
    if (side_.isEmpty())
        fs::remove(pathOf(target_), ec);
    else
        fs::rename(pathOf(side_), pathOf(target_), ec);
    if (ec)
        qCWarning(sendLog).noquote() << QStringLiteral("folder not put back after a failed send: %1 (%2)%3")
                                            .arg(target_, os::systemErrorText(ec.value()),
                                                 side_.isEmpty()
                                                     ? QString()
                                                     : QStringLiteral(", older file at ") + side_);
    olderLock_.reset();
    newLock_.reset();
}

QString WritePackage(const PackageRequest& request) {
    WrittenPackage package(request);
    package.place();
    package.settle();
    return package.path();
}

} // namespace exchange
