#pragma once
// "Form11", the product catalogue: the products of 产品明细 under the five-level category tree of
// 产品分类. Opened from the main menu for upkeep or as the plain list "存货明细", by a one-product report
// as its chooser, by the pick list to complete the catalogue, and by a document line as its product
// picker (then with the line it writes into).
#include "catalogue/category_changes.h"
#include "catalogue/category_path.h"

#include <QDialog>
#include <QTimer>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace core {
class DocumentLineTarget;
}
namespace ui {
class DataGrid;
class DropDownTypeAhead;
class KeyedToolBar;
} // namespace ui

namespace catalogue {

class ProductCatalogue : public QDialog {
    Q_OBJECT
  public:
    explicit ProductCatalogue(QWidget* parent = nullptr, core::DocumentLineTarget* line = nullptr);

    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;
    QMenu* Tool_Add; // the arrow of "增加"
    QAction* Add_CP;
    QAction* Add_FN;
    QMenu* Menu_To_Excel; // the arrow of "导出"
    QAction* Menu_To_Excel_To;
    QAction* Menu_To_Excel_If;
    QMenu* Ware_Svalue; // the arrow of the low-stock button
    QAction* Ware_Svalue_All;
    QAction* Ware_Svalue_If;
    QMenu* M1;
    QAction* and_or;
    QAction* Append_size;
    QAction* look_lx;
    QAction* chang_lx;
    QAction* line1;
    QAction* ModifyProductItem;
    QMenu* M2;
    QAction* append_node;
    QAction* append_child;
    QAction* chang_Fl;
    QAction* dele_child;
    QAction* line4;
    QAction* Menu_Add_CP;
    QAction* Edit_1;
    QAction* append_find;
    QAction* retuer;
    QLabel* Label1;
    QTreeWidget* TreeView1;
    QLabel* Label2;
    ui::DataGrid* DBGrid1;
    QLabel* Label3;
    QComboBox* Combo1;
    QPushButton* Command1;
    QLabel* Label4;
    QComboBox* Combo2;
    QLabel* Text1;
    QLabel* Picture1;
    QTimer Timer1;
    QLabel* Text2;
    QLabel* Picture2;
    QTimer Timer2;

    // The selected node's condition (the path itself is handOver().CataloguePath).
    CategoryCondition CategoryWhere;
    // The statement of the rows the list shows, in their order: what print and export hand on.
    db::BoundSql ListSource;
    std::vector<bool> ColumnSortAscending; // index c + 1 for column c

    // Rebuilds the path, the condition, the caption, the list, the search values and the list hint for
    // the tree's selected node.
    void ShowCategoryProducts();
    // "选入": the current product into the waiting document line; closes the catalogue.
    void PickProductIntoDocument();
    void retuer_Click();
    void DBGrid1_HeadClick(int column);
    void Combo1_GotFocus();
    void Command1_Click();
    void Toolbar1_ButtonClick(const QString& key);
    // "增加": a product under the selected category, after the question naming it.
    void AddProduct();
    // "增加产品" of the arrow's menu and "增加该分类下的产品" of the tree's: the same, with the node's text
    // as the new product's name.
    void Add_CP_Click();
    void Add_FN_Click();
    // "增加规格型号": a further product in the current product's category, its name, unit, minimum stock
    // and note offered.
    void Append_size_Click();
    // "修改" and "修改内容": the current product in the record entry dialog.
    void ModifyProduct();
    // "查看该产品分类类别".
    void look_lx_Click();
    // "分布": the current product's stock in every warehouse.
    void ShowDistribution();
    // "仓库": the stock of one warehouse chosen from the pick list.
    void ShowWarehouseStock();
    void PrintList();
    void Menu_To_Excel_To_Click();
    void Menu_To_Excel_If_Click();
    // The low-stock list: every product at or below its minimum, or those of a condition.
    void Toolbar2_ButtonClick();
    void Ware_Svalue_If_Click();
    void Timer1_Timer();
    void Timer2_Timer();

    // The category commands of the tree's menu.
    void AddSiblingCategory();
    void AddChildCategory();
    void DeleteCategory();
    void FindCategoryNode();
    // "修改分类": labels of the tree become editable; the edit of a label renames its category.
    void Edit_1_Click();
    bool labelEditOn() const { return labelEdit_; }
    QString OldCategoryName;
    void TreeView1_BeforeLabelEdit(QTreeWidgetItem* node);
    // The rename when a label edit ends with `typed`: the label the node keeps, or none when the tree was
    // built again (the node is gone).
    std::optional<QString> TreeView1_AfterLabelEdit(const QString& typed);
    // Moving products: the current product ("改变产品分类类别") or all of the selected bottom-level category.
    void chang_lx_Click();
    void chang_Fl_Click();

    // Which role the window was opened in.
    bool openedFromMenu() const { return fromMenu_; }
    bool catalogueMode() const { return catalogueMode_; }
    bool queryMode() const { return queryMode_; }
    // The hints, and their pictures' tops in twips.
    bool categoryHintShown() const;
    bool listHintShown() const;
    int picture1Top() const { return picture1Top_; }
    int picture2Top() const { return picture2Top_; }
    // Sets the captions and enabled items of the pop-up menus as they open.
    void prepareTreeMenu();
    void prepareListMenu();

    void done(int r) override;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void load();
    void fillTree();
    void fillSearchValues();
    void showListHint(bool on);
    void hideCategoryHint();
    void rowSearch();
    void warnFigures();
    bool treeMouseDown(QMouseEvent* e);
    void treeMouseUp(QMouseEvent* e);
    void gridMouseUp(const QPoint& globalPos);
    void moveHint(QLabel* picture, int& top, int to);
    void addCategoryNode(QTreeWidgetItem* node, const QStringList& path, NewCategoryPlace place);

    core::DocumentLineTarget* line_;
    bool fromMenu_ = false;
    bool catalogueMode_ = false;
    bool queryMode_ = false;
    bool categoryHintGone_ = false;
    int picture1Top_ = 4700;
    int picture2Top_ = 4700;
    bool closed_ = false;
    bool labelEdit_ = false;
    QTreeWidgetItem* editedNode_ = nullptr;
    ui::DropDownTypeAhead* typeAhead_;
    void setLabelEdit(bool on);
    // A product under the selected node, after the question unless the node is the unclassified root or
    // the only one; `offeredName` goes into the name box after that question. True when it was asked.
    bool addUnderSelectedNode(const QString& offeredName);
};

} // namespace catalogue
