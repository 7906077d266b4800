#pragma once
// Reads a received exchange file without ever changing it: the file's bytes are copied to a private folder,
// the copy must pass the engine's integrity check, and it is opened read-only in a connection of its own;
// it must hold nothing but the tables a sender writes, each object judged by the statement the engine
// loads (no trigger, view or other object, which could rewrite or make up values after they were checked),
// and the tables and columns of the layout. The private working copy is then made from this program's own
// layout (its tables and columns, nothing else) and filled with the file's values of those columns alone,
// so that nothing of the file's schema ever runs; the sender's company (使用单位), the tables and every value
// of the tables a reader takes in (exchange/received_values.h) are checked on it before anything is asked
// or written. The preview, the checks and a replay of the change log work on that copy, and a copy written
// to by a replay is checked again. While a reader works on a received file it holds the file's advisory
// lock, so that a sender does not replace it meanwhile.
#include "company/exchange_packages.h"
#include "platform/db/database.h"
#include "platform/os/file_lock.h"
#include "platform/os/files.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <variant>

namespace exchange {

// Why a received file is refused, with the message that says so.
struct PackageRefusal {
    enum class Kind {
        Missing,
        NotRegular, // a link, a folder or a pipe of the file's name
        InUse,
        Unreadable,
        PathTooLong, // the private copies' paths in the temporary folder are over the engine's limit
        Damaged,
        ForeignObject, // a trigger, a view, a table or an index no sender writes
        NoSender,
        OtherCompany,
        MissingTable,
        MissingColumn,
        BadValue
    } kind;
    QString message;
};

// Takes the lock a reader holds on a received file while it copies it and works on the copy: a sender
// finds it held and does not replace the file. Only a regular file is held, never through a link, and a
// missing file is not made. Refused when nothing of that name is there (Missing), when it is no regular
// file (NotRegular), when another program holds it (InUse) or when it cannot be opened (Unreadable).
// Head office's imports take it before their safety copy and hand it to ReceivedPackage::open.
[[nodiscard]] std::variant<std::unique_ptr<os::FileLock>, PackageRefusal>
HoldReceivedFile(const QString& receivedPath);

// Whether anything of the received file's name is there to be read: a file, or a link or a pipe (which
// the reader then refuses as no regular file). A folder of that name counts as no file. Nothing is opened.
bool ReceivedFileThere(const QString& receivedPath);

// The file a reader read: which file it was (device and inode) and the SHA-256 of the bytes it read.
struct ReadFile {
    os::FileIdentity identity;
    QByteArray digest; // empty: nothing was read
    bool operator==(const ReadFile&) const = default;
};

// The regular file at `path` as it is now, read through without following a link; nothing when there is
// no such file, it cannot be read or it is anything but a regular file (which is then never opened).
std::optional<ReadFile> ReadFileAt(const QString& path);
// The SHA-256 of a regular file's bytes (never through a link); empty when it cannot be read.
QByteArray FileDigest(const QString& path);
// Whether the file at `path` is still the file that was read: the same file (device and inode, never
// through a link) holding the same bytes. False when nothing was read, and for anything but a regular
// file, which is not opened.
bool StillTheFileRead(const QString& path, const ReadFile& read);

class ReceivedPackage {
  public:
    // Holds `receivedPath` (the hold given, taken from HoldReceivedFile for the same path, or a new one),
    // copies it, checks it, makes the working copy from the layout with its values and checks that; the
    // file stays held until the object goes.
    // `company` is the receiving program's company; the sender's 单位名称, trimmed, must equal it.
    static std::variant<std::unique_ptr<ReceivedPackage>, PackageRefusal>
    open(const QString& receivedPath, const company::PackageLayout& layout, const QString& company,
         std::unique_ptr<os::FileLock> hold = nullptr);

    ReceivedPackage(const ReceivedPackage&) = delete;
    ReceivedPackage& operator=(const ReceivedPackage&) = delete;

    const company::PackageLayout& layout() const { return layout_; }
    // The connection to the working copy (the layout's tables and columns only), which only reads.
    db::Database& database() { return *db_; }
    // 使用单位's value of a column ("单位名称" as stored, untrimmed), a null value when it has none.
    QVariant sender(const QString& column) const;
    // The rows of a package table in table order, its layout's columns in their order (by name).
    std::vector<db::Row> rows(const QString& packageTable);
    // The working copy opened for writing (a change-log replay); the received file stays as it was.
    std::unique_ptr<db::Database> openCopyForWriting() const;
    // The checks of `open` after the sender's (no object but the layout's tables and their indexes, the
    // tables and columns, every value), again on the working copy once it has been written to; the
    // refusal, or nothing when the copy still holds only what a sender writes.
    [[nodiscard]] std::optional<PackageRefusal> checkAgain();
    QString copyPath() const { return copy_; }
    // The received file as it was read into the working copy.
    const ReadFile& readFile() const { return read_; }
    // The hold on the received file, given to the caller, which keeps it past this object's end (while it
    // removes the file it has taken in).
    std::unique_ptr<os::FileLock> handOverHold() { return std::move(hold_); }

  private:
    ReceivedPackage(const company::PackageLayout& layout) : layout_(layout) {}

    const company::PackageLayout& layout_;
    std::unique_ptr<os::FileLock> hold_; // on the received file
    QTemporaryDir dir_;                  // private to this user (0700), removed with the object
    QString copy_;
    ReadFile read_;
    std::unique_ptr<db::Database> db_;
    db::Row sender_;
    QStringList senderColumns_;
};

// Removes a file of a fixed name beside a received file (an older sender's copy): a regular file only,
// never through a link. True when no file of that name is left.
[[nodiscard]] bool RemoveReceivedFile(const QString& path);

enum class Removal {
    Removed,
    Gone,    // nothing of that name was there
    Changed, // another file, or other bytes, than the ones read: left as it is
    Failed,  // the file read could not be removed
};
// Removes a received file after it has been taken in, only while it is still the file that was read
// (the same file, holding the same bytes): a file put in its place or changed since, by a copy of the
// user's or a synchronised folder, is not what was taken in and stays. Never through a link.
[[nodiscard]] Removal RemoveReceivedFile(const QString& path, const ReadFile& read);

// The word to the user when the received file was left because it changed after it was read.
QString ChangedSinceReadText(const QString& path);

} // namespace exchange
