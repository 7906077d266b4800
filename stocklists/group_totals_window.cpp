/*
 * A scratch-list window that builds a summary table from the hand-over's table, condition, group
 * fields and value fields, then shows it. The table is dropped on quit or on destruction.
 * Form_Load checks disk space, builds and shows the table, then may hand it to the profit callback
 * instead of showing the window. ShowGroupTotalsWith shows the window modally only when Form_Load
 * returns true.
 */
#include "stocklists/group_totals_window.h"

#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "core/window_openers.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "stock/group_totals.h"
#include "stocklists/scratch_list.h"

namespace stocklists {

GroupTotalsWindow::GroupTotalsWindow(QWidget* owner, GroupTotalsOptions options)
    : ScratchListWindow(owner, QStringLiteral("Form5"), QStringLiteral("分类求和"),
                        bool(options.profitReport), 640),
      options_(std::move(options)) {}

GroupTotalsWindow::~GroupTotalsWindow() {
    // This covers closes that bypass the quit key, so the summary table is still dropped.
    DropSummaryTable();
}

bool GroupTotalsWindow::Form_Load() {
    // When disk space is short, the window refuses before any table is built.
    if (!company::CheckDiskSpace()) return false;
    auto& h = core::handOver();
    auto& s = core::session();
    stock::SumSpec spec{h.SumTable, h.SumCondition, h.SumGroupFields, h.SumValueFields};
    stock::BuildResult built;
    try {
        built = stock::buildGroupTotals(*s.Db, spec, s.DecimalPattern);
    } catch (const db::DbError& e) {
        // The build rolled back: no summary, old or new, is shown.
        core::ShowUnknownError(e.code());
        return false;
    }
    summary_ = built.summaryTable;
    try {
        // summary_ is already set at this point, so the destructor still drops the built table if
        // display fails.
        show({summary_, {}});
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return false;
    }
    if (built.userPriceSummed)
        prompts::prompts().message(stock::UserPriceNoteText, prompts::Icon::Question, s.AppTitle);
    // There is one flag per grid column, offset by one: column 0 uses slot 1.
    SummarySortFlags.assign(DBGrid2->columnCount() + 1, false);
    if (!options_.profitReport) return true;
    // In profit mode, any check result other than NotSalesSummary passes the summary to the
    // callback and returns false, so this window is never shown modally. Otherwise the Behalf
    // button is hidden.
    if (h.ProfitMode && stock::checkProfitSource(*s.Db, summary_) != stock::ProfitRefusal::NotSalesSummary) {
        options_.profitReport(summary_, this);
        return false;
    }
    Toolbar1->button(QStringLiteral("Behalf"))->setVisible(false);
    return true;
}

void GroupTotalsWindow::DBGrid2_HeadClick(int column) {
    // An empty sort name means the column cannot be sorted.
    if (sortColumn(DBGrid2, column).isEmpty()) return;
    sortBy(summary_, column, flipSortFlag(SummarySortFlags, static_cast<size_t>(column) + 1));
}

void GroupTotalsWindow::Toolbar1_ButtonClick(const QString& key) {
    // Keys shared by list windows are handled first. Only unhandled keys reach Behalf and quit.
    if (handleListKey(key, summary_)) return;
    if (key == QLatin1String("Behalf") && options_.profitReport) {
        options_.profitReport(summary_, this);
    } else if (key == QLatin1String("quit")) {
        DropSummaryTable();
        reject();
    }
}

void GroupTotalsWindow::DropSummaryTable() {
    // With no summary name or no open database, there is nothing to drop.
    if (summary_.isEmpty()) return;
    auto& db = core::session().Db;
    if (!db) return;
    // A summary that cannot be dropped now is dropped by the next build of the same source.
    core::SkipIfFails("group totals: drop", [&] { stock::dropScratchTable(*db, summary_); });
}

void ShowGroupTotalsWith(QWidget* owner, const GroupTotalsOptions& options) {
    GroupTotalsWindow w(owner, options);
    if (w.Form_Load()) ui::showModal(&w);
}

} // namespace stocklists
