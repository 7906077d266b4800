#pragma once
// A small disk for tests of a full disk: a file system of its own where the system allows one to be
// mounted (256 KB), otherwise a limit on the size of the files this process writes while the work runs,
// with the free space read as nearly none. Either way a write past the room fails as on a full disk.
#include "platform/os/files.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testing_support {

class SmallDisk {
  public:
    explicit SmallDisk(const QString& folder) : folder_(folder) {
        QDir().mkpath(folder);
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Runs the work with the disk full as far as its writes go.
    template <class Work> void whileFull(Work work) {
        if (mounted_) {
            work();
            return;
        }
        os::setFreeBytesReader([](const QString&) { return std::optional<qint64>(1000); });
        const auto previous = ::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &small);
        work();
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, previous);
        os::setFreeBytesReader({});
    }
    // Takes what room the mounted disk has left with a file of that name in its folder: true when no byte
    // more could be written.
    bool fillUp(const QString& name = QStringLiteral("filler")) const {
        if (!mounted_) return false;
        const int fd = ::open(QFile::encodeName(QDir(folder_).filePath(name)).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const char block[4096] = {};
        for (size_t size = sizeof block; size > 0; size /= 2)
            while (::write(fd, block, size) == ssize_t(size)) {
            }
        ::close(fd);
        return freeBytes() == 0;
    }
    // Free bytes of the mounted disk.
    qint64 freeBytes() const {
        struct statvfs st {};
        return ::statvfs(QFile::encodeName(folder_).constData(), &st) == 0
                   ? qint64(st.f_bavail) * qint64(st.f_frsize)
                   : -1;
    }

  private:
    QString folder_;
    bool mounted_ = false;
};

} // namespace testing_support
