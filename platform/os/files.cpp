#include "platform/os/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cstdio>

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

bool copyFile(const QString& source, const QString& target) {
    if (!fileExists(source)) return false;
    const QString temp = target + QStringLiteral(".copy");
    QFile::remove(temp);
    if (!QFile::copy(source, temp)) {
        QFile::remove(temp);
        return false;
    }
    if (!replaceFile(temp, target)) {
        QFile::remove(temp);
        return false;
    }
    return true;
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
