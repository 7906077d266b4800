#pragma once
// "Form5" 分类求和: builds the summary of `SumTable` when it loads, shows it read-only, sorts, prints and
// exports it, and drops it when it closes. In profit mode it hands the sales summary to the profit report
// at once and is never shown.
#include "stock/scratch_list_window.h"

#include <vector>

namespace stock {

class GroupTotalsWindow : public ScratchListWindow {
    Q_OBJECT
  public:
    explicit GroupTotalsWindow(QWidget* owner = nullptr);
    ~GroupTotalsWindow() override;

    // One flag per column: the next header click sorts ascending when it is false.
    std::vector<bool> SummarySortFlags;

    // The build; true when the window is to be shown.
    bool Form_Load();
    void Toolbar1_ButtonClick(const QString& key) override;
    void DBGrid2_HeadClick(int column) override;
    void DropSummaryTable();

    QString summaryTable() const { return summary_; }

  private:
    QString summary_;
};

// Loads the window over `owner` and shows it unless its load closed it.
void ShowGroupTotals(QWidget* owner);
// Makes the grouped totals known to the shared windows by its registry name.
void registerGroupTotals();

} // namespace stock
