#pragma once
// What the summary and profit windows share: their grid over a scratch table or a sort statement over it,
// the toolbar's sort, print and export hand-over.
#include "platform/db/bound_sql.h"

#include <QString>
#include <vector>

class QWidget;

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace stocklists {

// Names of the print field chooser and the export window among the registered windows.
inline const QString PrintWindowName = QStringLiteral("PrintFieldChooser");
inline const QString ExportWindowName = QStringLiteral("ExcelExportRunner");

// The toolbar of both windows; print and export are enabled when their windows are part of the program.
void addScratchToolbarButtons(ui::KeyedToolBar* bar, const QString& printKey, bool withProfit);

// Shows the rows of the record source (a bare scratch-table name or a statement) read-only.
void showScratchRows(ui::DataGrid* grid, const db::BoundSql& source);
// The column the sort uses: its caption, or empty when it has none (a memo column never sorts).
QString sortColumn(ui::DataGrid* grid, int column);

// Shows the scratch table ordered by one column; the statement shown stays in `source`. A column without
// a caption (or a memo) does not sort; a failed sort is reported and keeps the rows and statement shown.
void sortScratchRows(ui::DataGrid* grid, const QString& scratch, int column, bool ascending,
                     db::BoundSql& source);
// A header click's flag: flipped (the list grows as needed); the new value says ascending.
bool flipSortFlag(std::vector<bool>& flags, size_t index);

void printScratch(QWidget* owner, const QString& title, const db::BoundSql& source);
void exportScratch(QWidget* owner, const db::BoundSql& source);

} // namespace stocklists
