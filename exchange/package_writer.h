#pragma once
// Writes an exchange file: a new encrypted database at a temporary name in the chosen folder, each table
// made from the package's layout and filled by named columns from the sending program's database (an
// attached file, its path and key bound), 使用单位 written, then closed and renamed to the fixed name. A
// half-written file never carries that name.
#include "company/exchange_packages.h"

#include <QString>
#include <QVariant>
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

// A file of the package's name that is no regular file (a folder, a link), that a reader holds (its lock
// taken, see HoldReceivedFile) or that cannot be removed: it is left alone and nothing is written.
struct PackageInTheWay {
    QString path;
};

// A folder in which no file can be made (its rights, a drive mounted read-only): nothing is written and
// an older file of the package's name stays.
struct FolderNotWritable {
    QString folder; // as chosen
};
// The word to the user when a send found its folder not writable.
QString FolderNotWritableText(const QString& folder);

// Removes an older file of the package's name (a regular file no reader holds, never through a link), writes
// the package and returns its path. Throws FolderNotWritable, PackageInTheWay, db::DbError (a full disk is
// DiskFull; a source table whose columns differ from the layout is NoSuchObject); after a failure no file
// of the package's name and no temporary file is left in the folder.
QString WritePackage(const PackageRequest& request);

} // namespace exchange
