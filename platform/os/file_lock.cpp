#include "platform/os/file_lock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_); // lets the lock go
}

FileLock::Result FileLock::take(const QString& path, std::unique_ptr<FileLock>& lock, QString* error,
                                Missing missing) {
    lock.reset();
    // Read access is enough for the lock: users who share a data folder open one another's lock file.
    const QByteArray name = QFile::encodeName(path);
    const int make = missing == Missing::Make ? O_CREAT : 0;
    // Not blocking on a pipe of that name: only a regular file is locked.
    int fd = ::open(name.constData(), O_RDONLY | make | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return Result::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = QString::fromLocal8Bit(std::strerror(EINVAL));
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
