#include "platform/os/file_lock.h"

#include "platform/os/files.h"

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

namespace os {

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_); // lets the lock go
}

FileLock::Result FileLock::take(const QString& path, std::unique_ptr<FileLock>& lock, QString* error,
                                Missing missing) {
    lock.reset();
    // Read access is enough for the lock: users who share a data folder open one another's lock file.
    // Only a regular file is locked: a pipe of that name never holds the program.
    RegularFile file(path, RegularFile::Links::Refuse,
                     missing == Missing::Make ? RegularFile::Missing::Make : RegularFile::Missing::Fail);
    if (!file.isOpen()) {
        if (error)
            *error = file.error() ? systemErrorText(file.error())
                                  : QStringLiteral("它是一个%1").arg(fileKindWord(file.kind()));
        return Result::Failed;
    }
    if (::flock(file.fd(), LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK) return Result::Held;
        if (error) *error = systemErrorText(e);
        return Result::Failed;
    }
    lock.reset(new FileLock(path, file.release()));
    return Result::Taken;
}

} // namespace os
