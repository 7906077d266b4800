/*
 * Builds and shows the sales profit report over a summary table handed in by the totals window,
 * and supplies the head office's totals opener that wires this report in as the 毛利 step. Loading
 * checks that the summary can yield profit, rebuilds 利润表, shows it by name and sizes the sort
 * flags to its columns. Header clicks and the shared sort, print and export keys work on that
 * table, and quitting drops it.
 */
#include "stocklists/sales_profit_report.h"

#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "core/window_openers.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "stock/group_totals.h"
#include "stocklists/group_totals_window.h"
#include "stocklists/scratch_list.h"

namespace stocklists {

// withProfit is false, so this window has no 毛利 button of its own.
SalesProfitReport::SalesProfitReport(const QString& summaryTable, QWidget* owner)
    : ScratchListWindow(owner, QStringLiteral("Form44"), QStringLiteral("销售利润"), false, 760),
      summary_(summaryTable) {}

bool SalesProfitReport::Form_Load() {
    if (!company::CheckDiskSpace()) return false;
    auto& s = core::session();
    try {
        // Each refusal shows its message and returns before anything is built, so an earlier 利润表
        // is left as it was.
        switch (stock::checkProfitSource(*s.Db, summary_)) {
        case stock::ProfitRefusal::NotSalesSummary:
            prompts::prompts().message(stock::NotSalesSummaryText, prompts::Icon::Error, s.AppTitle);
            return false;
        case stock::ProfitRefusal::MissingColumns:
            prompts::prompts().message(stock::missingProfitColumnsText(), prompts::Icon::Error, s.AppTitle);
            return false;
        case stock::ProfitRefusal::None:
            break;
        }
        stock::buildProfitTable(*s.Db, summary_, s.DecimalPattern);
        // The bare table name is shown; showScratchRows turns a name that is not a SELECT into
        // SELECT * FROM it.
        show({stock::ProfitTable, {}});
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return false;
    }
    // All flags start false, so the first click on any column flips it to true and sorts
    // ascending; for example, column 2 sorts ascending, then descending on the next click.
    AscendingFlags.assign(DBGrid2->columnCount(), false);
    return true;
}

void SalesProfitReport::DBGrid2_HeadClick(int column) {
    // A memo column or an out-of-range index returns before the flag flips, so its direction is
    // not used up.
    if (sortColumn(DBGrid2, column).isEmpty()) return;
    sortBy(stock::ProfitTable, column, flipSortFlag(AscendingFlags, static_cast<size_t>(column)));
}

void SalesProfitReport::Toolbar1_ButtonClick(const QString& key) {
    // Only "quit" is left for this window once the shared keys are handled.
    if (handleListKey(key, stock::ProfitTable)) return;
    if (key == QLatin1String("quit")) {
        // A table that cannot be dropped now is dropped by the next report before it rebuilds.
        core::SkipIfFails("sales profit quit: drop",
                          [] { stock::dropScratchTable(*core::session().Db, stock::ProfitTable); });
        reject();
    }
}

void ShowGroupTotals(QWidget* owner) {
    GroupTotalsOptions options;
    options.profitReport = [](const QString& summary, QWidget* totals) {
        SalesProfitReport report(summary, totals);
        // The report is modal, with the totals window as its owner, and its table stays until its
        // own "退出".
        if (report.Form_Load()) ui::showModal(&report);
    };
    ShowGroupTotalsWith(owner, options);
}

void registerGroupTotals() {
    core::registerWindowOpener(core::windows::GroupTotalsWindow, ShowGroupTotals);
}

} // namespace stocklists

// The window's meta-object in its own object file: an edition that does not open the window does not link it.
#include "moc_sales_profit_report.cpp"
