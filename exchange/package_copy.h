#pragma once
// A received package's rows into the receiving program's tables, by position: the package's working copy
// attached to the receiving connection, so that each table goes in with one INSERT … SELECT, and the
// receiving table's first columns, in its order, taking the package table's columns (the layout's
// receivedInto, whose column order the schemas keep).
#include "exchange/package_reader.h"
#include "platform/db/database.h"

#include <QString>

namespace exchange {

// The package's working copy attached to a connection of the receiving program. Made outside any
// transaction (the engine attaches no file inside one) and let go after the transaction has ended; one at
// a time on a connection.
class AttachedPackage {
  public:
    AttachedPackage(db::Database& db, ReceivedPackage& package);
    ~AttachedPackage();
    AttachedPackage(const AttachedPackage&) = delete;
    AttachedPackage& operator=(const AttachedPackage&) = delete;

    ReceivedPackage& package() const { return package_; }
    // The package's table as a statement of the receiving connection names it, checked against the copy.
    QString table(const QString& packageTable) const;

  private:
    db::Database& db_;
    ReceivedPackage& package_;
};

// Appends the rows of `from` (a quoted table a statement of `db` can name) to the table `into`, in table
// order: `columns` of `from`, by name, into the first columns of `into`, by position. A table `into` with
// fewer columns is NoSuchObject, unless there is nothing to copy.
void CopyByPosition(db::Database& db, const QString& into, const db::ColumnList& columns,
                    const QString& from);

// Empties the receiving table of a package table (its layout's receivedInto) and fills it with every row
// of the package table through the attached copy, in one transaction; returns the receiving table's name.
const QString& StagePackageTable(db::Database& db, ReceivedPackage& package, const QString& packageTable);

} // namespace exchange
