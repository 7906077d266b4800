#include "platform/os/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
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
    if (error == ProcNotMounted) return QStringLiteral("系统没有挂载进程文件系统 /proc，不能安全地打开文件");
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
    const QByteArray name = QFile::encodeName(path);
    const int follow = links == Links::Refuse ? O_NOFOLLOW : 0;
    // A name found missing is made by an open that makes it or fails, never through a link: whatever took
    // the name in between is looked at again, a few times over.
    for (int tries = 3;; --tries) {
        // Held without being opened: a pipe, a device or a link (refused, held as itself) never is.
        const int held = ::open(name.constData(), O_PATH | O_CLOEXEC | follow);
        if (held >= 0) {
            openHeld(held);
            ::close(held);
            return;
        }
        error_ = errno;
        if (error_ != ENOENT || missing == Missing::Fail || tries == 0) return;
        const int made =
            ::open(name.constData(),
                   O_RDONLY | O_NONBLOCK | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (made >= 0) {
            error_ = 0;
            take(made);
            return;
        }
        if (errno != EEXIST) {
            error_ = errno;
            return;
        }
    }
}

void RegularFile::openHeld(int held) {
    struct stat seen {};
    if (::fstat(held, &seen) != 0) {
        error_ = errno;
        return;
    }
    kind_ = fileKindOfMode(seen.st_mode);
    if (kind_ != FileKind::Regular) return;
    // Opened for reading through the hold, never by its name again, which may lead elsewhere by now. Only
    // the system's /proc is asked: whatever else stands at that name could be anything.
    const int fds = ::open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fds < 0) {
        const int e = errno;
        error_ = e == ENOENT || e == ENOTDIR ? ProcNotMounted : e;
        return;
    }
    struct statfs system {};
    const bool proc = ::fstatfs(fds, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
    const int fd = proc ? ::openat(fds, QByteArray::number(held).constData(),
                                   O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
                        : -1;
    const int e = errno;
    ::close(fds);
    if (fd < 0) {
        error_ = proc ? e : ProcNotMounted;
        return;
    }
    // Another file than the one held would come only from a /proc gone wrong.
    if (fileIdentityOf(fd) != FileIdentity{quint64(seen.st_dev), quint64(seen.st_ino)}) {
        ::close(fd);
        error_ = ESTALE;
        return;
    }
    take(fd);
}

void RegularFile::take(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error_ = errno;
        ::close(fd);
        return;
    }
    fd_ = fd;
    kind_ = fileKindOfMode(st.st_mode);
    size_ = st.st_size;
    identity_ = {quint64(st.st_dev), quint64(st.st_ino)};
    permissions_ = st.st_mode & 0777;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

int RegularFile::release() {
    return std::exchange(fd_, -1);
}

int copyBytes(int in, int out) {
    int error = 0;
    bool done = false;
    done = ::ioctl(out, FICLONE, in) == 0;
    if (!done) {
        struct stat st {};
        if (::fstat(in, &st) != 0) error = errno;
        off_t left = st.st_size;
        while (!error && left > 0) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
            if (n > 0) {
                left -= n;
            } else if (n == 0) {
                break; // the file became shorter meanwhile: read to its end below
            } else if (errno == EINTR) {
                continue;
            } else if (left == st.st_size &&
                       (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                break; // not offered here: plain reads and writes below
            } else {
                error = errno;
            }
        }
        done = !error && left == 0;
    }
    if (!done && !error) {
        if (::lseek(out, 0, SEEK_SET) != 0 || ::ftruncate(out, 0) != 0 || ::lseek(in, 0, SEEK_SET) != 0)
            error = errno;
        std::vector<char> buffer(1 << 20);
        while (!error) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n == 0) break;
            if (n < 0) {
                if (errno != EINTR) error = errno;
                continue;
            }
            for (ssize_t written = 0; written < n && !error;) {
                const ssize_t w = ::write(out, buffer.data() + written, static_cast<size_t>(n - written));
                if (w > 0)
                    written += w;
                else if (w == 0)
                    error = EIO;
                else if (errno != EINTR)
                    error = errno;
            }
        }
    }
    return error;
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
// Writes the whole of an open file into `out` (copyBytes) and onto the disk, and closes `out`; true when
// every byte is written. The copy takes the source's rights where its file system keeps rights (a drive
// formatted for another system may refuse them, and the copy is as good without).
bool writeWhole(const RegularFile& source, int out) {
    (void)::fchmod(out, source.permissions());
    const bool ok = copyBytes(source.fd(), out) == 0 && ::fdatasync(out) == 0;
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
