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

QString temporaryName(const QString& folder, const QString& fileName) {
    for (;;) {
        const QString name = QStringLiteral(".%1.%2.part")
                                 .arg(fileName)
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QString path = QDir(folder).filePath(name);
        // A name that cannot be looked at is given too: writing to it fails and is told.
        const os::FileKind kind = os::fileKindAt(path);
        if (kind == os::FileKind::Missing || kind == os::FileKind::Unreachable) return path;
    }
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
    temp_ = temporaryName(folder_, layout.fileName);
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
    if (!placed_) removeWorkingFiles(temp_);
}

QString WrittenPackage::place() {
    if (placed_) return target_;
    // Held through the rename: no reader takes the older file meanwhile.
    const std::unique_ptr<os::FileLock> older = holdOlderPackage(target_);
    std::error_code ec;
    fs::rename(pathOf(temp_), pathOf(target_), ec);
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
        ec == std::errc::read_only_file_system)
        throw FolderNotWritable{folder_};
    if (ec)
        throw db::DbError(ec == std::errc::no_space_on_device ? db::DiskFull : db::DriveNotReady,
                          QStringLiteral("不能写入文件：%1 (%2)")
                              .arg(target_, QString::fromLocal8Bit(ec.message().c_str())));
    placed_ = true;
    return target_;
}

QString WritePackage(const PackageRequest& request) {
    WrittenPackage package(request);
    return package.place();
}

} // namespace exchange
