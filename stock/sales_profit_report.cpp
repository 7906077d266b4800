/*
 * Builds and shows the profit table for a sales summary handed over by the totals window. The
 * constructor lays out a toolbar above a read-only grid and wires both to the handlers. Form_Load
 * must run before the window is shown: it checks the disk, checks the summary, builds ProfitTable,
 * fills the grid and then sizes AscendingFlags. Sorting, printing and exporting all start from
 * source_, the statement the grid was last filled from. The quit button drops ProfitTable before
 * closing.
 */
#include "stock/sales_profit_report.h"

#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "dialogs/form_helpers.h"
#include "core/session.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/prompts.h"
#include "platform/ui/window_setup.h"
#include "stock/group_totals.h"
#include "stock/scratch_list.h"

#include <QVBoxLayout>

namespace stock {

SalesProfitReport::SalesProfitReport(const QString& summaryTable, QWidget* owner)
    : QDialog(owner), summary_(summaryTable) {
    setObjectName(QStringLiteral("Form44"));
    setWindowTitle(QStringLiteral("销售利润"));
    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    addScratchToolbarButtons(Toolbar1, QStringLiteral("print"), false);
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar1_ButtonClick(k); });
    DBGrid2 = new ui::DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setEditable(false);
    connect(DBGrid2, &ui::DataGrid::headClick, this, [this](int c) { DBGrid2_HeadClick(c); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(Toolbar1);
    v->addWidget(DBGrid2, 1);
    setFixedSize(760, 440);
    ui::centreOnScreen(this);
}

bool SalesProfitReport::Form_Load() {
    // Without enough disk space nothing is built and the load reports that the window is not to be
    // shown.
    if (!core::CheckDiskSpace()) return false;
    auto& s = core::session();
    try {
        switch (checkProfitSource(*s.Db, summary_)) {
        case ProfitRefusal::NotSalesSummary:
            ui::prompts().message(NotSalesSummaryText, ui::Icon::Error, s.AppTitle);
            return false;
        case ProfitRefusal::MissingColumns:
            ui::prompts().message(missingProfitColumnsText(), ui::Icon::Error, s.AppTitle);
            return false;
        case ProfitRefusal::None:
            break;
        }
        buildProfitTable(*s.Db, summary_, s.DecimalPattern);
        show({ProfitTable, {}});
    } catch (const db::DbError& e) {
        // Any database error while checking or building ends the load with the window unshown, and
        // AscendingFlags is left as it was.
        core::ShowUnknownError(e.code());
        return false;
    }
    // Sized only after the grid is filled, so there is one flag for each column now shown, all of
    // them false.
    AscendingFlags.assign(DBGrid2->columnCount(), false);
    return true;
}

// The bound statement is kept after the grid is filled because sortBy, print and export all reuse
// it.
void SalesProfitReport::show(const db::BoundSql& source) {
    showScratchRows(DBGrid2, source);
    source_ = source;
}

void SalesProfitReport::sortBy(int column, bool ascending) {
    sortScratchRows(DBGrid2, ProfitTable, column, ascending, source_);
}

void SalesProfitReport::DBGrid2_HeadClick(int column) {
    // A column with no sort name is ignored, and its flag keeps its value.
    if (sortColumn(DBGrid2, column).isEmpty()) return;
    sortBy(column, flipSortFlag(AscendingFlags, static_cast<size_t>(column)));
}

void SalesProfitReport::Toolbar1_ButtonClick(const QString& key) {
    // Menu_Bof sorts the current column ascending and Menu_Eof sorts it descending; neither reads
    // nor changes AscendingFlags.
    if (key == QLatin1String("Menu_Bof") || key == QLatin1String("Menu_Eof")) {
        sortBy(DBGrid2->currentColumn(), key == QLatin1String("Menu_Bof"));
    } else if (key == QLatin1String("print")) {
        printScratch(this, ProfitTable, source_);
    } else if (key == QLatin1String("Menu_TO32")) {
        exportScratch(this, source_);
    } else if (key == QLatin1String("add")) {
        core::RunCalculator();
    } else if (key == QLatin1String("quit")) {
        try {
            dropScratchTable(*core::session().Db, ProfitTable);
        } catch (const db::DbError&) {
            // Left for the next report, which drops it before it rebuilds.
        }
        // The window closes whether or not the drop succeeded.
        reject();
    }
}

} // namespace stock
