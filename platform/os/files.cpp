#include "platform/os/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace os {
namespace {
std::function<std::optional<qint64>(const QString&)> freeReader;

// The nearest existing folder at or above the path.
QString existingAncestor(const QString& path) {
    QFileInfo fi(path);
    QString p = fi.absoluteFilePath();
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        const QString up = QFileInfo(p).absolutePath();
        if (up == p) break;
        p = up;
    }
    return p;
}
} // namespace

bool fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}
bool folderExists(const QString& path) {
    return QFileInfo(path).isDir();
}

bool makeFolder(const QString& path) {
    if (folderExists(path)) return true;
    return QDir().mkdir(path) || folderExists(path);
}

namespace {
// Copies `source` beside `target` under a name of its own, then `place` moves the finished copy to
// `target`; the copy goes when that fails.
bool copyThenPlace(const QString& source, const QString& target,
                   bool (*place)(const QString& finished, const QString& target)) {
    if (!fileExists(source)) return false;
    const QString temp = target + QStringLiteral(".copy");
    QFile::remove(temp);
    if (QFile::copy(source, temp) && place(temp, target)) return true;
    QFile::remove(temp);
    return false;
}

bool placeAtNewName(const QString& finished, const QString& target) {
    const QByteArray from = QFile::encodeName(finished), to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: looked at just before.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0 || errno != ENOENT) return false;
    return ::rename(from.constData(), to.constData()) == 0;
}
} // namespace

bool copyFile(const QString& source, const QString& target) {
    return copyThenPlace(source, target, replaceFile);
}

bool copyFileToNewName(const QString& source, const QString& target) {
    return copyThenPlace(source, target, placeAtNewName);
}

bool replaceFile(const QString& finished, const QString& target) {
    return ::rename(QFile::encodeName(finished).constData(), QFile::encodeName(target).constData()) == 0;
}

bool removeFile(const QString& path) {
    return QFile::remove(path);
}

QString driveOf(const QString& path) {
    const QStorageInfo info(existingAncestor(path));
    QString root = info.isValid() ? info.rootPath() : QStringLiteral("/");
    if (!root.endsWith(u'/')) root += u'/';
    return root;
}

QString outputDiskFullText(const QString& path) {
    return QStringLiteral("磁盘“") + driveOf(path) + QStringLiteral("”的空间不足！不能正确导出数据。");
}

std::optional<qint64> freeBytes(const QString& path) {
    if (freeReader) return freeReader(path);
    const QStorageInfo info(existingAncestor(path));
    if (!info.isValid() || !info.isReady()) return std::nullopt;
    return info.bytesAvailable();
}

void setFreeBytesReader(std::function<std::optional<qint64>(const QString&)> reader) {
    freeReader = std::move(reader);
}

} // namespace os
