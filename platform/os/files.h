#pragma once
// File and drive helpers: what stands at a path, a regular file opened without waiting, copies that
// replace, removal, folders, free space of a path's drive.
#include <QString>
#include <functional>
#include <optional>

namespace os {

// What stands at a path.
enum class FileKind { Missing, Regular, Link, Folder, Pipe, Device, Socket, Other, Unreachable };

// What stands at a path, looked at without opening or following it. `Unreachable` when it cannot be
// looked at (a folder on the way that may not be searched, a name too long): `error` then receives the
// system's number of the cause.
FileKind fileKindAt(const QString& path, int* error = nullptr);
// The kind of a file of this mode, as stat gives it.
FileKind fileKindOfMode(unsigned mode);
// The word for what stands at a path when it is not a regular file ("链接", "文件夹", "管道", "设备",
// "套接字", else "特殊文件"), as in "它是一个管道".
QString fileKindWord(FileKind kind);
// The cause of a file not opened because /proc, through which a file looked at is opened, is not mounted:
// no number of the system's says it. Told by `systemErrorText` as the system's numbers are.
inline constexpr int ProcNotMounted = -1;
// The system's own text for an error number (errno), and the words for `ProcNotMounted`.
QString systemErrorText(int error);

// The device and inode of a file: two names of one file have the same.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the file a path leads to; none when nothing can be found there.
std::optional<FileIdentity> fileIdentityAt(const QString& path);
// The identity of the file an open descriptor holds; none when the descriptor is not open.
std::optional<FileIdentity> fileIdentityOf(int fd);

// A regular file opened for reading, and nothing else ever opened. What stands at the name is first held
// without being opened (O_PATH) and judged by its kind; only a regular file is then opened, through that
// hold (/proc/self/fd) and never by its name again, so that whatever takes the name in between is not
// opened instead. A pipe or a device of the name is never opened (opening a pipe, even without waiting,
// lets a program waiting to write into it go on; a device's open can act). A link of the name leads to its
// file (`Links::Follow`) or is refused (`Links::Refuse`). A missing name is not opened (`Missing::Fail`)
// or gets an empty file made there (`Missing::Make`, with the rights the umask leaves; never through a
// link). Without /proc nothing is opened (`ProcNotMounted`). Opened without waiting (a lease another
// program holds on the file refuses the open).
class RegularFile {
  public:
    enum class Links { Follow, Refuse };
    enum class Missing { Fail, Make };
    RegularFile(const QString& path, Links links, Missing missing = Missing::Fail);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // When it did not open: the system's number of the cause (or `ProcNotMounted`), 0 when something other
    // than a regular file stands there (`kind` says what).
    int error() const { return error_; }
    FileKind kind() const { return kind_; }
    qint64 size() const { return size_; }
    FileIdentity identity() const { return identity_; }
    // Who may read, write and run the file (the mode's 0777 bits).
    unsigned permissions() const { return permissions_; }
    // Hands the open descriptor to the caller, who closes it; the object holds none afterwards.
    [[nodiscard]] int release();

  private:
    // Opens the regular file a hold (O_PATH) names; judges anything else by its kind.
    void openHeld(int held);
    // Keeps an open descriptor and what fstat tells of it; closes it when fstat fails.
    void take(int fd);
    int fd_ = -1;
    int error_ = 0;
    FileKind kind_ = FileKind::Missing;
    qint64 size_ = 0;
    FileIdentity identity_;
    unsigned permissions_ = 0;
};

// Copies every byte of the open file `in`, from its start, into the empty open file `out`: a reflink clone
// where the file system offers one, otherwise the kernel's in-place copy, otherwise reads and writes. 0 or
// the errno. Neither is flushed nor closed.
int copyBytes(int in, int out);

bool fileExists(const QString& path);
bool folderExists(const QString& path);
// Creates one folder level; true when it exists afterwards.
[[nodiscard]] bool makeFolder(const QString& path);
// Copies a file, replacing the target; true on success. The source is opened once, as a `RegularFile`
// (a link leads to its file), and the copy is written whole and on the disk before it takes the target's
// name, with the source's rights: a pipe or a device put in the source's place never holds the program.
[[nodiscard]] bool copyFile(const QString& source, const QString& target);
// Copies a file as `copyFile` does, to a name where nothing is: the finished copy takes the name only while
// nothing of that name is there, so that a file put there meanwhile is never replaced. True on success.
[[nodiscard]] bool copyFileToNewName(const QString& source, const QString& target);
// Puts a finished file in the target's place in one step (the target is never missing on the way);
// true on success.
[[nodiscard]] bool replaceFile(const QString& finished, const QString& target);
[[nodiscard]] bool removeFile(const QString& path);

// The root of the file system that holds the path ("/" or "/media/usb/"), as the drive shown to the user.
QString driveOf(const QString& path);
// The message of an export or a file printed that did not fit on the disk of `path`, naming its drive.
QString outputDiskFullText(const QString& path);
// Free bytes on the path's drive; nothing when it cannot be found.
std::optional<qint64> freeBytes(const QString& path);
// Tests replace the reading with a fixed figure; an empty function puts the real one back.
void setFreeBytesReader(std::function<std::optional<qint64>(const QString&)> reader);

} // namespace os
