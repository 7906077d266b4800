#include "platform/os/file_lock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace os {

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_); // lets the lock go
}

FileLock::Result FileLock::take(const QString& path, std::unique_ptr<FileLock>& lock, QString* error) {
    lock.reset();
    // Read access is enough for the lock: users who share a data folder open one another's lock file.
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return Result::Held;
        if (error) *error = QString::fromLocal8Bit(std::strerror(e));
        return Result::Failed;
    }
    lock.reset(new FileLock(path, fd));
    return Result::Taken;
}

} // namespace os
