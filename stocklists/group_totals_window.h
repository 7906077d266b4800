#pragma once
// "Form5" 分类求和: builds the summary of `SumTable` when it loads, shows it read-only, sorts, prints and
// exports it, and drops it when it closes. In profit mode it hands the sales summary to the profit report
// at once and is never shown.
#include "stocklists/scratch_list_window.h"

#include <functional>
#include <vector>

namespace stocklists {

// What the totals window takes from the edition that opens it.
struct GroupTotalsOptions {
    // Opens the profit report over a sales summary (head office); none: the window has no 毛利 button
    // and ignores `ProfitMode` (the shop has no profit report).
    std::function<void(const QString& summary, QWidget* owner)> profitReport;
};

class GroupTotalsWindow : public ScratchListWindow {
    Q_OBJECT
  public:
    explicit GroupTotalsWindow(QWidget* owner = nullptr, GroupTotalsOptions options = {});
    ~GroupTotalsWindow() override;

    // One flag per column: the next header click sorts ascending when it is false.
    std::vector<bool> SummarySortFlags;

    // The build; true when the window is to be shown.
    [[nodiscard]] bool Form_Load();
    void Toolbar1_ButtonClick(const QString& key) override;
    void DBGrid2_HeadClick(int column) override;
    void DropSummaryTable();

    QString summaryTable() const { return summary_; }

  private:
    GroupTotalsOptions options_;
    QString summary_;
};

// Loads the window over `owner` and shows it unless its load closed it.
void ShowGroupTotalsWith(QWidget* owner, const GroupTotalsOptions& options);
// The head office's: with the profit report (stocklists/sales_profit_report.cpp, so that an edition without
// it does not link it).
void ShowGroupTotals(QWidget* owner);
// Makes the head office's grouped totals known to the shared windows by its registry name.
void registerGroupTotals();

} // namespace stocklists
