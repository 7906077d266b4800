#pragma once
// The window the summary and profit lists share: toolbar over a read-only grid of a scratch table (or a
// sort statement over it), and the toolbar keys both handle alike.
#include "platform/db/bound_sql.h"

#include <QDialog>

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace stocklists {

class ScratchListWindow : public QDialog {
    Q_OBJECT
  public:
    ui::KeyedToolBar* Toolbar1;
    ui::DataGrid* DBGrid2;

    virtual void Toolbar1_ButtonClick(const QString& key) = 0;
    virtual void DBGrid2_HeadClick(int column) = 0;

    // What the grid shows, and what print and export hand on: the bare name or the sort statement.
    const db::BoundSql& recordSource() const { return source_; }

  protected:
    ScratchListWindow(QWidget* owner, const QString& objectName, const QString& title, bool withProfit,
                      int width);

    void show(const db::BoundSql& source);
    void sortBy(const QString& scratch, int column, bool ascending);
    // Sort, print, export and the calculator over `scratch`; false for a key left to the window.
    bool handleListKey(const QString& key, const QString& scratch);

    db::BoundSql source_;
};

} // namespace stocklists
