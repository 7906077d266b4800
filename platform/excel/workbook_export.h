#pragma once
// Writes the rows of a query to a new .xlsx workbook: the column names in row 1 from A1, then the rows,
// numbers as numbers and dates as dates. Rows stream from the engine into the file (constant memory),
// so the memory used does not grow with the number of rows.
#include "platform/db/bound_sql.h"

#include <QString>
#include <stdexcept>

namespace db {
class Database;
}

namespace excel {

// A workbook that could not be written: the library's error number, and whether the disk was full.
class WorkbookError : public std::runtime_error {
  public:
    WorkbookError(int code, bool diskFull, const QString& message)
        : std::runtime_error(message.toStdString()), code_(code), diskFull_(diskFull) {}
    int code() const { return code_; }
    bool diskFull() const { return diskFull_; }

  private:
    int code_;
    bool diskFull_;
};

// Writes sheet 1 of a new workbook at `path` (replaced when it exists); returns the number of rows
// written below the headings. Throws db::DbError when the engine refuses the statement, WorkbookError
// when the file cannot be written (a partly written file is removed).
qint64 writeQuery(db::Database& db, const db::BoundSql& statement, const QString& path);

// This user's folder for exported workbooks, under the system's temporary folder, readable by this user
// only; created when missing. Throws WorkbookError when it cannot be made or is not this user's own.
QString userExportFolder();
// Tests put the per-user folder under a folder of their own; an empty text puts it back under the system's
// temporary folder.
void setExportRoot(const QString& folder);
// A new file name in that folder, "<stem>_<date-time>_<n>.xlsx", not yet used.
QString newWorkbookPath(const QString& stem);

} // namespace excel
