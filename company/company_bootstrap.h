#pragma once
// Makes the signed-in company's database ready for work when the main window loads: opens or creates
// the file, adds the tables it lacks with their seed rows, reads the number format, opens the report
// connection and puts the journal copy back after an unfinished change.
#include "core/schema_names.h"
#include "platform/db/database.h"

#include <QString>

namespace company {

inline const QString& SalesTableCommercial = core::tables::StockOutLines;
inline const QString& SalesTableIndustrial = core::tables::SalesLines;

// Runs after the main window's load has checked the disk space and set the window up for the company kind
// (that side needs no database). Sets
// `StockOutTable`, `DatabasePath`, `Db`, `DecimalPattern`, `AdoConn` and `JetProvider`. Returns false when
// the program has been ended: a database that could not be opened or built
// (the failure is shown first; tables are added all or none).
[[nodiscard]] bool LoadCompanyDatabase();

// What keeps an open file from being the company's books as they stand: the first table of the
// edition's schema that lacks a column, holds one out of its place or of another kind, or whose name the
// file gives to a view or an index (LayoutDifferenceText). Empty when every table is whole. Reads the
// schema only.
[[nodiscard]] QString CompanyLayoutProblem(const db::Database& db);

// What keeps a copy of `books` from standing in for them: CompanyLayoutProblem, or the first table of the
// edition's schema the books hold and the copy lacks ("缺少数据表“…”"). Books an earlier release left lack
// the tables added since, and so does their copy: the load adds them after the copy is put back. Empty
// when it is whole. Reads the schemas only.
[[nodiscard]] QString CompanyCopyProblem(const db::Database& copy, const db::Database& books);

// Why the open company file cannot be worked on as it stands (CompanyLayoutProblem): the message names the
// file, the table and the column, and the company's newest backup. Empty when every table is whole.
[[nodiscard]] QString DamagedCompanyFileText(const db::Database& db);

} // namespace company
