#pragma once
// "Form5" 分类求和: builds the summary of `SumTable` when it loads, shows it read-only, sorts, prints and
// exports it, and drops it when it closes. In profit mode it hands the sales summary to the profit report
// at once and is never shown.
#include "platform/db/bound_sql.h"

#include <QDialog>
#include <vector>

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace stock {

class GroupTotalsWindow : public QDialog {
    Q_OBJECT
  public:
    explicit GroupTotalsWindow(QWidget* owner = nullptr);
    ~GroupTotalsWindow() override;

    ui::KeyedToolBar* Toolbar1;
    ui::DataGrid* DBGrid2;
    // One flag per column: the next header click sorts ascending when it is false.
    std::vector<bool> SummarySortFlags;

    // The build; true when the window is to be shown.
    bool Form_Load();
    void Toolbar1_ButtonClick(const QString& key);
    void DBGrid2_HeadClick(int column);
    void DropSummaryTable();

    QString summaryTable() const { return summary_; }
    // What the grid shows, and what print and export hand on: the bare name or the sort statement.
    const db::BoundSql& recordSource() const { return source_; }

  private:
    void show(const db::BoundSql& source);
    void sortBy(int column, bool ascending);

    QString summary_;
    db::BoundSql source_;
};

// Loads the window over `owner` and shows it unless its load closed it.
void ShowGroupTotals(QWidget* owner);

} // namespace stock
