/*
 * Helpers shared by the scratch-table list windows: the toolbar layout, loading a grid from either
 * a bare scratch-table name or a full statement, and column sorting that replaces the shown
 * statement with an ordered one. They also keep the per-column sort-direction flags and hand the
 * current record source to the print and export windows through the hand-over.
 */
#include "stocklists/scratch_list.h"

#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "stock/group_totals.h"

namespace stocklists {

void addScratchToolbarButtons(ui::KeyedToolBar* bar, const QString& printKey, bool withProfit) {
    // line1, Line_32 and line3 part the groups, as gaps.
    bar->addGap(QStringLiteral("line1"));
    bar->addButton(QStringLiteral("Menu_Bof"), QStringLiteral("升序"),
                   QStringLiteral("表格中选中的项升序排序"));
    bar->addButton(QStringLiteral("Menu_Eof"), QStringLiteral("降序"),
                   QStringLiteral("表格中选中的项降序排序"));
    bar->addGap(QStringLiteral("Line_32"));
    // The print key is passed in; ScratchListWindow passes "print", which is what handleListKey
    // matches.
    bar->addButton(printKey, QStringLiteral("打印"), QStringLiteral("打印表格内容"))
        ->setEnabled(core::hasWindowOpener(PrintWindowName));
    bar->addButton(QStringLiteral("Menu_TO32"), QStringLiteral("导出"))
        ->setEnabled(core::hasWindowOpener(ExportWindowName));
    bar->addGap(QStringLiteral("line3"));
    bar->addButton(QStringLiteral("add"), QStringLiteral("计算"), QStringLiteral("调出计算器"));
    if (withProfit)
        bar->addButton(QStringLiteral("Behalf"), QStringLiteral("毛利"),
                       QStringLiteral("求出下列销售报表中的毛利润"));
    bar->addButton(QStringLiteral("quit"), QStringLiteral("退出"), QStringLiteral("退出"));
}

void showScratchRows(ui::DataGrid* grid, const db::BoundSql& source) {
    auto& db = *core::session().Db;
    // The text is trimmed and compared without case, so " select …" counts as a statement. Any
    // other text is taken as a scratch-table name and its params are not used.
    const bool statement = source.sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive);
    grid->setRecordset(statement
                           ? db.query(source.sql, source.params)
                           : db.query(QStringLiteral("SELECT * FROM ") + stock::scratchTable(source.sql)));
}

QString sortColumn(ui::DataGrid* grid, int column) {
    if (column < 0 || column >= grid->columnCount()) return {};
    const auto& rs = grid->recordset();
    // A memo column yields an empty name, so it is never sorted.
    if (rs.fieldType(column) == db::FieldType::Memo) return {};
    return grid->columnCaption(column).trimmed();
}

void sortScratchRows(ui::DataGrid* grid, const QString& scratch, int column, bool ascending,
                     db::BoundSql& source) {
    const QString name = sortColumn(grid, column);
    if (name.isEmpty()) return;
    try {
        // `source` is assigned only after the sorted rows are shown, so a throw leaves the
        // previous statement for print and export.
        const db::BoundSql sorted = stock::scratchRecordSource(*core::session().Db, scratch, name, ascending);
        showScratchRows(grid, sorted);
        source = sorted;
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    // The cursor goes to the first row of the sorted column, or to -1 when the result is empty.
    grid->setCurrentRow(grid->rowCount() > 0 ? 0 : -1, column);
}

bool flipSortFlag(std::vector<bool>& flags, size_t index) {
    // Missing flags are added as false; for example, with 3 flags, index 5 grows the list to 6 and
    // returns true (ascending).
    if (index >= flags.size()) flags.resize(index + 1, false);
    flags[index] = !flags[index];
    return flags[index];
}

void printScratch(QWidget* owner, const QString& title, const db::BoundSql& source) {
    auto& h = core::handOver();
    h.PrintTable = title;
    h.PrintSql = source;
    core::openRegisteredWindow(PrintWindowName, owner);
}

void exportScratch(QWidget* owner, const db::BoundSql& source) {
    // Export gets a statement derived from the shown source, not the source text itself.
    core::handOver().ExportSql = stock::exportStatement(source);
    core::openRegisteredWindow(ExportWindowName, owner);
}

} // namespace stocklists
