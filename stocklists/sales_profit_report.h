#pragma once
// "Form44" 销售利润: rebuilds 利润表 from the sales summary it is given and shows it; sorts, prints and
// exports it; "退出" drops it.
#include "stocklists/scratch_list_window.h"

#include <vector>

namespace stocklists {

class SalesProfitReport : public ScratchListWindow {
    Q_OBJECT
  public:
    // `summaryTable`: the summary the totals window has just built.
    SalesProfitReport(const QString& summaryTable, QWidget* owner = nullptr);

    std::vector<bool> AscendingFlags;

    // Builds 利润表; false (after the refusal or the error) when the window is not to be shown.
    [[nodiscard]] bool Form_Load();
    void Toolbar1_ButtonClick(const QString& key) override;
    void DBGrid2_HeadClick(int column) override;

  private:
    QString summary_;
};

} // namespace stocklists
