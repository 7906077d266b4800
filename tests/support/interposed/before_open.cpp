#include "tests/support/interposed/before_open.h"

#include <atomic>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/types.h>

namespace testing_support {
namespace {

std::mutex showing;
std::function<void(const QByteArray&)>* watcher = nullptr; // guarded by `showing`
std::atomic<bool> watching = false;
thread_local bool inWatcher = false;

void show(const char* path) {
    if (!watching.load() || inWatcher || !path) return;
    const std::lock_guard lock(showing);
    if (!watcher) return;
    inWatcher = true;
    (*watcher)(QByteArray(path));
    inWatcher = false;
}

using OpenFunction = int (*)(const char*, int, ...);

// The open shown, then made by the C library's open (`large`: open64).
int shownThenOpened(bool large, const char* path, int flags, va_list arguments) {
    static const OpenFunction library[] = {reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, "open")),
                                           reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, "open64"))};
    const OpenFunction real = library[large ? 1 : 0];
    // The mode an open that makes a file passes.
    const bool makes = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = makes ? mode_t(va_arg(arguments, int)) : 0;
    show(path);
    return real(path, flags, mode);
}

} // namespace

BeforeOpen::BeforeOpen(std::function<void(const QByteArray& path)> seen) {
    const std::lock_guard lock(showing);
    watcher = new std::function<void(const QByteArray&)>(std::move(seen));
    watching = true;
}

BeforeOpen::~BeforeOpen() {
    const std::lock_guard lock(showing);
    watching = false;
    delete watcher;
    watcher = nullptr;
}

} // namespace testing_support

// This program's open and open64 (the names Qt, the engine and the os helpers call).
extern "C" int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const int fd = testing_support::shownThenOpened(false, path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const int fd = testing_support::shownThenOpened(true, path, flags, arguments);
    va_end(arguments);
    return fd;
}
