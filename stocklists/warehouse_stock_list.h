#pragma once
// "Form47" 仓库储存产品明况: the stock of every product in `StockListWarehouse`, built afresh when it opens,
// beside the category tree that narrows it. Opened for a document line it is a picker: "选取" writes the
// current product into that line.
#include "core/product_key.h"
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

namespace stocklists {

// What the list's opener and edition give it.
struct StockListOptions {
    // The document line a pick writes into; none when the list was opened only to look.
    core::DocumentLineTarget* line = nullptr;
    // Head office: the stock of `StockListWarehouse`, built into 仓库商品明细 when the list opens, under
    // the warehouse's caption. A shop (one warehouse): 产品明细 itself, read as it stands, with the
    // category tree under its own caption, prices hidden and a "帮助" button.
    bool shopStock = false;
    // "选取" shows every 销售出货 row of the current product in the results window instead (the shop's
    // sale-price tracking); the list stays open.
    bool trackSales = false;

    static StockListOptions headOffice(core::DocumentLineTarget* line) { return {line, false, false}; }
    static StockListOptions shop(core::DocumentLineTarget* line, bool trackSales = false) {
        return {line, true, trackSales};
    }
};

class WarehouseStockList : public QDialog {
    Q_OBJECT
  public:
    // `line`: the document line a pick writes into; none when it was opened only to look.
    explicit WarehouseStockList(QWidget* owner = nullptr, core::DocumentLineTarget* line = nullptr);
    WarehouseStockList(QWidget* owner, const StockListOptions& options);
    ~WarehouseStockList() override;

    ui::KeyedToolBar* Toolbar1;
    QTreeWidget* TreeView1;
    QLabel* Label1;
    QLabel* Label2; // the tree's caption (the shop's list)
    ui::DataGrid* DBGrid1;
    QMenu* B_ToExcel;

    // The build; false when the window is not to be shown.
    [[nodiscard]] bool Form_Load();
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
    void trackSales();
    // The eight key fields of the current row as stored (a null field as " ").
    core::ProductKey productOfCurrentRow() const;
    // The table the list reads: 仓库商品明细 or 产品明细.
    QString table() const;

    StockListOptions options_;
    core::DocumentLineTarget* line_;
    db::BoundSql source_;
};

// Opens the list over `owner`, for a document line when `line` is given.
void ShowWarehouseStockList(QWidget* owner, core::DocumentLineTarget* line);
void ShowWarehouseStockList(QWidget* owner, const StockListOptions& options);

} // namespace stocklists
