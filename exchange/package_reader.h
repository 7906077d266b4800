#pragma once
// Reads a received exchange file without ever changing it: the file is copied to a private working copy,
// the copy must pass the engine's integrity check, and it is opened read-only; the sender's company
// (使用单位) and the file's shape (its tables and their columns) are checked before anything is asked or
// written. The preview, the checks and a replay of the change log work on that copy. While a reader works
// on a received file it holds the file's advisory lock, so that a sender does not replace it meanwhile.
#include "company/exchange_packages.h"
#include "platform/db/database.h"
#include "platform/os/file_lock.h"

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
        InUse,
        Unreadable,
        Damaged,
        NoSender,
        OtherCompany,
        MissingTable,
        MissingColumn
    } kind;
    QString message;
};

// Takes the lock a reader holds on a received file while it copies it and works on the copy: a sender
// finds it held and does not replace the file. Only a regular file is held, never through a link, and a
// missing file is not made. Refused when no such file is there (Missing), when another program holds it
// (InUse) or when it cannot be opened (Unreadable). Head office's imports take it before their safety
// copy and hand it to ReceivedPackage::open.
[[nodiscard]] std::variant<std::unique_ptr<os::FileLock>, PackageRefusal>
HoldReceivedFile(const QString& receivedPath);

class ReceivedPackage {
  public:
    // Holds `receivedPath` (the hold given, taken from HoldReceivedFile for the same path, or a new one),
    // copies it, checks the copy and opens it read-only; the file stays held until the object goes.
    // `company` is the receiving program's company; the sender's 单位名称, trimmed, must equal it.
    static std::variant<std::unique_ptr<ReceivedPackage>, PackageRefusal>
    open(const QString& receivedPath, const core::PackageLayout& layout, const QString& company,
         std::unique_ptr<os::FileLock> hold = nullptr);

    ReceivedPackage(const ReceivedPackage&) = delete;
    ReceivedPackage& operator=(const ReceivedPackage&) = delete;

    const core::PackageLayout& layout() const { return layout_; }
    // The read-only connection to the working copy.
    db::Database& database() { return *db_; }
    // 使用单位's value of a column ("单位名称" as stored, untrimmed), a null value when it has none.
    QVariant sender(const QString& column) const;
    // The rows of a package table in table order, its layout's columns in their order (by name).
    std::vector<db::Row> rows(const QString& packageTable);
    // The working copy opened for writing (a change-log replay); the received file stays as it was.
    std::unique_ptr<db::Database> openCopyForWriting() const;
    QString copyPath() const { return copy_; }
    // The hold on the received file, given to the caller, which keeps it past this object's end (while it
    // removes the file it has taken in).
    std::unique_ptr<os::FileLock> handOverHold() { return std::move(hold_); }

  private:
    ReceivedPackage(const core::PackageLayout& layout) : layout_(layout) {}

    const core::PackageLayout& layout_;
    std::unique_ptr<os::FileLock> hold_; // on the received file
    QTemporaryDir dir_; // private to this user (0700), removed with the object
    QString copy_;
    std::unique_ptr<db::Database> db_;
    db::Row sender_;
    QStringList senderColumns_;
};

// Removes a received file after it has been taken in: a regular file only, never through a link. True
// when no file of that name is left.
[[nodiscard]] bool RemoveReceivedFile(const QString& path);

} // namespace exchange
