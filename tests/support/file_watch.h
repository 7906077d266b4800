#pragma once
// The system's watch (inotify) on a file or folder: set before an act, read after it, it has every event
// of the act, however short and whatever the load, in their order.
#include <QFile>
#include <QString>
#include <cstdint>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

class FileWatch {
  public:
    struct Event {
        std::uint32_t mask;
        QString name; // the entry's name in a watched folder; empty for the watched file itself
    };

    // `mask`: the IN_… events to watch for.
    FileWatch(const QString& path, std::uint32_t mask) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), mask) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    bool isValid() const { return fd_ >= 0; }

    // The events since the watch was set or last read.
    std::vector<Event> events() {
        std::vector<Event> seen;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                seen.push_back({e->mask, e->len ? QString::fromUtf8(e->name) : QString()});
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        return seen;
    }

  private:
    int fd_;
};

} // namespace testing_support
