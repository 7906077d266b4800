#pragma once
// "Form31" 查询结果: the rows of the hand-over query, sortable by a column header or the 升序/降序
// buttons; printed, exported and totalled in the order on screen.
#include "core/query_parts.h"

#include <QDialog>

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace reports {

// What the results window takes from the edition that opens it.
struct QueryResultsOptions {
    int currentColumn = -1; // the grid column made current once the rows are shown (the shop: 5)
};

class QueryResultsWindow : public QDialog {
    Q_OBJECT
  public:
    explicit QueryResultsWindow(QWidget* owner = nullptr, const QueryResultsOptions& options = {});

    ui::DataGrid* DBGrid1;
    ui::KeyedToolBar* Toolbar1;
    std::vector<bool> HeaderSortAscending; // one flag per column

    // Runs the hand-over statement; false (after its message) when the window must not be shown.
    [[nodiscard]] bool Form_Load();
    void Toolbar1_ButtonClick(const QString& key);
    void DBGrid1_HeadClick(int column);

    // The statement the grid shows: the query, with its ORDER BY once sorted.
    const db::BoundSql& recordSource() const { return source_; }

  private:
    void applyLayout();
    void sortBy(int column, bool ascending);

    QueryResultsOptions options_;
    core::QueryParts query_;
    db::BoundSql source_;
};

// Loads the window over `owner` and shows it unless the load refused.
void ShowQueryResults(QWidget* owner);
void ShowQueryResultsWith(QWidget* owner, const QueryResultsOptions& options);
// The edition's results window when one is registered under "QueryResultsWindow", else the head office's.
void OpenQueryResults(QWidget* owner);

} // namespace reports
