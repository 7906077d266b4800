/*
 * Fills the grouped-totals hand-over from the working month's summary spec and opens the
 * registered totals window, which reads it; a spec that fails to build is reported and opens
 * nothing.
 */
#include "stocklists/monthly_summaries.h"
#include "core/window_openers.h"

#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "stocklists/group_totals_window.h"

namespace stocklists {

void RunMonthlySummary(QWidget* owner, stock::MonthlySummary which, bool profit) {
    auto& s = core::session();
    auto& h = core::handOver();
    stock::SumSpec spec;
    try {
        spec = stock::monthlySummary(*s.Db, which, s.isIndustrial(), s.WorkDate);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    h.SumTable = spec.table;
    h.SumCondition = spec.condition;
    h.SumGroupFields = spec.groupFields;
    h.SumValueFields = spec.valueFields;
    h.ProfitMode = profit;
    core::openRegisteredWindow(core::windows::GroupTotalsWindow, owner);
    // ProfitMode is reset once the opener returns, so a later opening of the totals window that
    // leaves the flag alone builds a plain summary.
    h.ProfitMode = false;
}

} // namespace stocklists
