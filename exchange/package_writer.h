#pragma once
// Writes an exchange file: a new encrypted database at a temporary name in the chosen folder, each table
// made from the package's layout and filled by named columns from the sending program's database (an
// attached file, its path and key bound), 使用单位 written, then closed, flushed and given the fixed name,
// an older file of that name moved aside until the send is through. A half-written file never carries
// that name, and an older file of that name stays byte-identical until the new one takes its place.
#include "company/exchange_packages.h"
#include "platform/os/file_lock.h"
#include "platform/os/files.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace exchange {

// Which rows of a source table go into its package table: the source column compared with a value ("="
// or ">", text comparison). A table without a filter is copied whole.
struct RowFilter {
    QString packageTable;
    QString column;
    enum class Op { Equal, Above } op = Op::Equal;
    QVariant value;
};

struct PackageRequest {
    const company::PackageLayout* layout = nullptr;
    QString folder;     // the chosen folder
    QString sourcePath; // the sending program's database file (its writes committed)
    std::vector<RowFilter> rows;
    QVariantList sender; // the one row of 使用单位, in its column order
};

// An older file of the package's name that a reader holds (its lock taken, see HoldReceivedFile): it is
// left as it is and the new file does not take its place.
struct PackageInTheWay {
    QString path;
};

// Something that is no regular file (a folder, a link, a pipe) at the package's name: it is left alone
// and nothing is written.
struct PackageNameTaken {
    QString path;
    os::FileKind kind;
};
// The word to the user when a send found something other than a file at the package's name.
QString PackageNameTakenText(const PackageNameTaken& taken);

// A folder in which no file can be made (its rights, a drive mounted read-only): nothing is written and
// an older file of the package's name stays.
struct FolderNotWritable {
    QString folder; // as chosen
};
// The word to the user when a send found its folder not writable.
QString FolderNotWritableText(const QString& folder);

// The word to the user when the package's path in the folder chosen, at its temporary name or its own, is
// longer than the engine opens (a db::DbError of code db::PathTooLong).
QString PackagePathTooLongText(const QString& folder);

// The word to the user when a send failed on any other database error: its number.
QString SendErrorText(int code);

// A package written whole at a temporary name in the chosen folder, not yet under its own name; it is
// removed when it goes without having taken that name. The checks come before anything is written, in
// this order: both paths within the engine's limit (db::requireDatabasePathFits: else a db::DbError of
// code db::PathTooLong), a file can be made in the folder (FolderNotWritable), and what stands at the
// package's name may be replaced (nothing, or a regular file no reader holds: else PackageNameTaken or
// PackageInTheWay). A failure of the writing is a db::DbError (a full disk is DiskFull; a source table
// whose columns differ from the layout is NoSuchObject). After any failure the folder is as it was.
class WrittenPackage {
  public:
    explicit WrittenPackage(const PackageRequest& request);
    // Placed and not settled (its send failed): the older file takes its name back over the new one in one
    // step, or the new one is removed when there was none; the folder is as place() found it. What cannot
    // be put back goes to the program's log.
    ~WrittenPackage();
    WrittenPackage(const WrittenPackage&) = delete;
    WrittenPackage& operator=(const WrittenPackage&) = delete;

    // The package's path under its own name.
    const QString& path() const { return target_; }
    // Gives the package its name: an older file of that name (a regular file no reader holds, never
    // through a link) is renamed to a side name in the same folder, then the new file to the name. Until
    // settle() or the object's end both are held (their locks taken): no reader takes the new file while
    // its send may still be undone. Throws PackageInTheWay, PackageNameTaken, FolderNotWritable or
    // db::DbError, the older file then back at its name as it was. Returns path().
    QString place();
    // The send is through: the older file goes from its side name, both files are let go.
    void settle();

  private:
    void putBack();

    QString folder_;
    QString target_;
    QString temp_;
    QString side_; // the older file's name while the new one has its place; empty when there was none
    std::unique_ptr<os::FileLock> olderLock_, newLock_;
    enum class State { Written, Placed, Done } state_ = State::Written;
};

// Writes the package and gives it its name (WrittenPackage, place(), settle()); returns its path.
QString WritePackage(const PackageRequest& request);

} // namespace exchange
