#pragma once
// "Form47" 仓库储存产品明况: the stock of every product in `StockListWarehouse`, built afresh when it opens,
// beside the category tree that narrows it. Opened for a document line it is a picker: "选取" writes the
// current product into that line.
#include "platform/db/bound_sql.h"

#include <QDialog>

class QLabel;
class QMenu;
class QTreeWidget;

namespace core {
class DocumentLineTarget;
}
namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace stock {

class WarehouseStockList : public QDialog {
    Q_OBJECT
  public:
    // `line`: the document line a pick writes into; none when it was opened only to look.
    explicit WarehouseStockList(QWidget* owner = nullptr, core::DocumentLineTarget* line = nullptr);
    ~WarehouseStockList() override;

    ui::KeyedToolBar* Toolbar1;
    QTreeWidget* TreeView1;
    QLabel* Label1;
    ui::DataGrid* DBGrid1;
    QMenu* B_ToExcel;

    // The build; false when the window is not to be shown.
    bool Form_Load();
    void Toolbar1_ButtonClick(const QString& key);
    void TreeView1_Click();
    void L_ToExcel_Click();
    void If_ToExcel_Click();
    void DBGrid1_DblClick();

    // What the list shows, and what print and direct export hand on.
    const db::BoundSql& listStatement() const { return source_; }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // Every way out clears `StockListWarehouse`.
    void done(int result) override;

  private:
    void show(const db::BoundSql& source);
    void pick();

    core::DocumentLineTarget* line_;
    db::BoundSql source_;
};

// Opens the list over `owner`, for a document line when `line` is given.
void ShowWarehouseStockList(QWidget* owner, core::DocumentLineTarget* line);

} // namespace stock
