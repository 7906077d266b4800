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

// A workbook that could not be written: the library's error number, whether the disk was full, and the
// folder it was written to.
class WorkbookError : public std::runtime_error {
  public:
    WorkbookError(int code, bool diskFull, const QString& message, const QString& folder = QString())
        : std::runtime_error(message.toStdString()), code_(code), diskFull_(diskFull), folder_(folder) {}
    int code() const { return code_; }
    bool diskFull() const { return diskFull_; }
    QString folder() const { return folder_; }

  private:
    int code_;
    bool diskFull_;
    QString folder_;
};

// Texts longer than a cell holds (32,767 characters), written cut to that length: how many, and the first
// one's row in the sheet (the headings are row 1) and column name.
struct CutCells {
    int count = 0;
    qint64 firstRow = 0;
    QString firstColumn;
};

// Writes sheet 1 of a new workbook at `path` (replaced when it exists); returns the number of rows
// written below the headings. Throws db::DbError when the engine refuses the statement, WorkbookError
// when the file cannot be written (a partly written file is removed, and no working file of the library
// is left open or on the disk).
qint64 writeQuery(db::Database& db, const db::BoundSql& statement, const QString& path,
                  CutCells* cut = nullptr);

// This user's folder for exported workbooks, under the system's temporary folder, readable by this user
// only; created when missing. Throws WorkbookError when it cannot be made or is not this user's own.
QString userExportFolder();
// Tests put the per-user folder under a folder of their own; an empty text puts it back under the system's
// temporary folder.
void setExportRoot(const QString& folder);
// A new file name in that folder, "<stem>_<date-time>_<n>.xlsx", not yet used.
QString newWorkbookPath(const QString& stem);

} // namespace excel
