#pragma once
// "Form44" 销售利润: rebuilds 利润表 from the sales summary it is given and shows it; sorts, prints and
// exports it; "退出" drops it.
#include "platform/db/bound_sql.h"

#include <QDialog>
#include <vector>

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace stock {

class SalesProfitReport : public QDialog {
    Q_OBJECT
  public:
    // `summaryTable`: the summary the totals window has just built.
    SalesProfitReport(const QString& summaryTable, QWidget* owner = nullptr);

    ui::KeyedToolBar* Toolbar1;
    ui::DataGrid* DBGrid2;
    std::vector<bool> AscendingFlags;

    // Builds 利润表; false (after the refusal or the error) when the window is not to be shown.
    bool Form_Load();
    void Toolbar1_ButtonClick(const QString& key);
    void DBGrid2_HeadClick(int column);

    const db::BoundSql& recordSource() const { return source_; }

  private:
    void show(const db::BoundSql& source);
    void sortBy(int column, bool ascending);

    QString summary_;
    db::BoundSql source_;
};

} // namespace stock
