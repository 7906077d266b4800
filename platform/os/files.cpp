#include "platform/os/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

FileKind fileKindOfMode(unsigned mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISLNK(mode)) return FileKind::Link;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Other;
}

FileKind fileKindAt(const QString& path, int* error) {
    if (error) *error = 0;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) return fileKindOfMode(st.st_mode);
    if (errno == ENOENT || errno == ENOTDIR) return FileKind::Missing;
    if (error) *error = errno;
    return FileKind::Unreachable;
}

QString fileKindWord(FileKind kind) {
    switch (kind) {
    case FileKind::Link:
        return QStringLiteral("链接");
    case FileKind::Folder:
        return QStringLiteral("文件夹");
    case FileKind::Pipe:
        return QStringLiteral("管道");
    case FileKind::Device:
        return QStringLiteral("设备");
    case FileKind::Socket:
        return QStringLiteral("套接字");
    default:
        return QStringLiteral("特殊文件");
    }
}

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

std::optional<FileIdentity> fileIdentityAt(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

std::optional<FileIdentity> fileIdentityOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

RegularFile::RegularFile(const QString& path, Links links, Missing missing) {
    const int follow = links == Links::Refuse ? O_NOFOLLOW : 0;
    const int make = missing == Missing::Make ? O_CREAT : 0;
    fd_ = ::open(QFile::encodeName(path).constData(),
                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | follow | make, 0666);
    if (fd_ < 0) {
        const int e = errno;
        // A link refused is told as the link it is, not as the system's "too many levels of links".
        if (e == ELOOP && links == Links::Refuse && fileKindAt(path) == FileKind::Link)
            kind_ = FileKind::Link;
        else
            error_ = e;
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        error_ = errno;
    } else {
        kind_ = fileKindOfMode(st.st_mode);
        size_ = st.st_size;
        identity_ = {quint64(st.st_dev), quint64(st.st_ino)};
        permissions_ = st.st_mode & 0777;
        if (kind_ == FileKind::Regular) return;
    }
    ::close(fd_);
    fd_ = -1;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

int RegularFile::release() {
    return std::exchange(fd_, -1);
}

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
// Writes the whole of an open file into `out` from its start and onto the disk, and closes `out`; true
// when every byte is written. The copy takes the source's rights where its file system keeps rights (a
// drive formatted for another system may refuse them, and the copy is as good without).
bool writeWhole(const RegularFile& source, int out) {
    (void)::fchmod(out, source.permissions());
    bool ok = true;
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0; ok;) {
        const ssize_t n = ::pread(source.fd(), buffer.data(), buffer.size(), at);
        if (n == 0) break;
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        at += n;
        for (ssize_t written = 0; ok && written < n;) {
            const ssize_t w = ::write(out, buffer.data() + written, size_t(n - written));
            if (w > 0)
                written += w;
            else
                ok = w < 0 && errno == EINTR;
        }
    }
    ok = ok && ::fdatasync(out) == 0;
    return ::close(out) == 0 && ok;
}

// Copies `source`, opened once, into a file of its own beside `target`, then `place` moves the finished
// copy to `target`; the copy goes when that fails.
bool copyThenPlace(const QString& source, const QString& target,
                   bool (*place)(const QString& finished, const QString& target)) {
    const RegularFile in(source, RegularFile::Links::Follow);
    if (!in.isOpen()) return false;
    const QString temp = target + QStringLiteral(".copy");
    QFile::remove(temp);
    const QByteArray name = QFile::encodeName(temp);
    const int out = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) return false;
    if (writeWhole(in, out) && place(temp, target)) return true;
    ::unlink(name.constData());
    return false;
}

bool placeAtNewName(const QString& finished, const QString& target) {
    const QByteArray from = QFile::encodeName(finished), to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: looked at just before.
    if (fileKindAt(target) != FileKind::Missing) return false;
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
