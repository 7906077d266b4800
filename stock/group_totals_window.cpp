/*
 * Dialog that builds a grouped summary from the hand-over's settings and shows it in a read-only
 * grid. The user can sort it by a column-head click or a toolbar key, print or export it, or open
 * the sales profit report. `ShowGroupTotals` makes the window, runs `Form_Load` and shows it
 * modally only when loading succeeds. The summary's scratch table is dropped on quit and again in
 * the destructor.
 */
#include "stock/group_totals_window.h"

#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "dialogs/form_helpers.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompts.h"
#include "platform/ui/window_setup.h"
#include "stock/group_totals.h"
#include "stock/sales_profit_report.h"
#include "stock/scratch_list.h"

#include <QVBoxLayout>

namespace stock {

GroupTotalsWindow::GroupTotalsWindow(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("分类求和"));
    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    addScratchToolbarButtons(Toolbar1, QStringLiteral("print"), true);
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar1_ButtonClick(k); });
    DBGrid2 = new ui::DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setEditable(false);
    connect(DBGrid2, &ui::DataGrid::headClick, this, [this](int c) { DBGrid2_HeadClick(c); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(Toolbar1);
    v->addWidget(DBGrid2, 1);
    setFixedSize(640, 440);
    ui::centreOnScreen(this);
}

GroupTotalsWindow::~GroupTotalsWindow() {
    // Drops the summary however the window ends; a second drop after "quit" is harmless because of
    // IF EXISTS.
    DropSummaryTable();
}

bool GroupTotalsWindow::Form_Load() {
    // A failed disk check stops before anything is built.
    if (!core::CheckDiskSpace()) return false;
    auto& h = core::handOver();
    auto& s = core::session();
    SumSpec spec{h.SumTable, h.SumCondition, h.SumGroupFields, h.SumValueFields};
    BuildResult built;
    try {
        built = buildGroupTotals(*s.Db, spec, s.DecimalPattern);
    } catch (const db::DbError& e) {
        // The build rolled back: no summary, old or new, is shown.
        core::ShowUnknownError(e.code());
        return false;
    }
    // Set before showing, so the destructor drops the summary even when the grid cannot show it.
    summary_ = built.summaryTable;
    try {
        show({summary_, {}});
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return false;
    }
    if (built.userPriceSummed) ui::prompts().message(UserPriceNoteText, ui::Icon::Question, s.AppTitle);
    // The flags are indexed by column + 1, one per grid column.
    SummarySortFlags.assign(DBGrid2->columnCount() + 1, false);
    // In profit mode, any summary that is not refused as a non-sales one goes to the report, whose
    // own load decides. Returning false keeps this window from showing, and its destructor then
    // drops the summary.
    if (h.ProfitMode && checkProfitSource(*s.Db, summary_) != ProfitRefusal::NotSalesSummary) {
        SalesProfitReport report(summary_, this);
        if (report.Form_Load()) ui::showModal(&report);
        return false;
    }
    Toolbar1->button(QStringLiteral("Behalf"))->setVisible(false);
    return true;
}

void GroupTotalsWindow::show(const db::BoundSql& source) {
    showScratchRows(DBGrid2, source);
    // Kept only after the grid showed it, so a failed show leaves the previous source in place.
    source_ = source;
}

void GroupTotalsWindow::sortBy(int column, bool ascending) {
    sortScratchRows(DBGrid2, summary_, column, ascending, source_);
}

void GroupTotalsWindow::DBGrid2_HeadClick(int column) {
    // A column that gives no sort name is ignored.
    if (sortColumn(DBGrid2, column).isEmpty()) return;
    sortBy(column, flipSortFlag(SummarySortFlags, static_cast<size_t>(column) + 1));
}

void GroupTotalsWindow::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("Menu_Bof") || key == QLatin1String("Menu_Eof")) {
        const int column = DBGrid2->currentColumn();
        // Menu_Bof sorts the current column ascending, Menu_Eof descending.
        sortBy(column, key == QLatin1String("Menu_Bof"));
    } else if (key == QLatin1String("print")) {
        printScratch(this, summary_, source_);
    } else if (key == QLatin1String("Menu_TO32")) {
        exportScratch(this, source_);
    } else if (key == QLatin1String("add")) {
        core::RunCalculator();
    } else if (key == QLatin1String("Behalf")) {
        SalesProfitReport report(summary_, this);
        if (report.Form_Load()) ui::showModal(&report);
    } else if (key == QLatin1String("quit")) {
        DropSummaryTable();
        reject();
    }
}

void GroupTotalsWindow::DropSummaryTable() {
    // Nothing to drop when no summary was built, or when the session has no open database.
    if (summary_.isEmpty()) return;
    auto& db = core::session().Db;
    if (!db) return;
    try {
        dropScratchTable(*db, summary_);
    } catch (const db::DbError&) {
        // A summary that cannot be dropped now is dropped by the next build of the same source.
    }
}

void ShowGroupTotals(QWidget* owner) {
    // The window lives on the stack and is destroyed on return, which drops its summary.
    GroupTotalsWindow w(owner);
    if (w.Form_Load()) ui::showModal(&w);
}

} // namespace stock
