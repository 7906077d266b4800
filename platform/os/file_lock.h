#pragma once
// An advisory lock on a file, held by this object until it is destroyed: another holder of the same
// file, in this program or another, is refused. The system lets it go when the program ends, however it
// ends, so it is never left stale.
#include <QString>
#include <memory>

namespace os {

class FileLock {
  public:
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Result { Taken, Held, Failed };
    enum class Missing { Make, Fail };
    // Takes the lock on the file (made when missing, unless `missing` says Fail); without waiting, never
    // through a link, only on a regular file. `Held` when another holder has it, `Failed` when the file
    // cannot be made or opened (`error` says why: the system's words, or what stands there, "它是一个管道").
    [[nodiscard]] static Result take(const QString& path, std::unique_ptr<FileLock>& lock,
                                     QString* error = nullptr, Missing missing = Missing::Make);

    const QString& path() const { return path_; }

  private:
    FileLock(QString path, int fd) : path_(std::move(path)), fd_(fd) {}
    QString path_;
    int fd_ = -1;
};

} // namespace os
