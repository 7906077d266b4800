#pragma once
// "Form30", the category dialog "存货分类目录": the tree of 产品分类 with the fixed root "未分类的产品", as a
// category picker (`CategoryPickMode`), as the target of a move of products (`ReclassifyMode` with the
// source its opener hands in), and as a place to add categories.
#include "catalogue/category_changes.h"
#include "core/window_openers.h"

#include <QDialog>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class KeyedToolBar;
}

namespace catalogue {

// What the dialog's edition gives it.
struct CategoryDialogOptions {
    // The category adds are for an operator of level "1" even where the edition grants every operator
    // every right (the shop, whose categories otherwise come from head office only).
    bool addsNeedLevelOne = false;

    static CategoryDialogOptions headOffice() { return {}; }
    static CategoryDialogOptions store() { return {true}; }
};

class CategoryTreeDialog : public QDialog {
    Q_OBJECT
  public:
    // `source`: what a move takes (the catalogue's current product or selected category); none for a picker.
    explicit CategoryTreeDialog(QWidget* parent = nullptr, std::optional<MoveSource> source = std::nullopt,
                                CategoryDialogOptions options = CategoryDialogOptions::headOffice());

    ui::KeyedToolBar* Toolbar1;
    QMenu* AddMenu; // the button menu of "App_nods"
    QAction* Add_Tj;
    QAction* Tool_Line1;
    QAction* Add_Sj;
    QLabel* Label1;
    QTreeWidget* TreeView1;
    QPushButton* Command1;

    QStringList CategoryDialogPath; // slots 1 to 10 (index 0 is slot 1)

    void TreeView1_Click();
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar1_ButtonMenuClick(const QString& key);
    void Command1_Click();
    void AddSiblingCategory();
    void AddChildCategory();

    // What "确定" chose as a picker; none before it, and none after a close without it.
    const std::optional<core::PickedCategory>& picked() const { return picked_; }

    void done(int r) override;

  private:
    void load();
    QStringList selectedPath() const; // texts from the top, trimmed
    void addCategoryNode(QTreeWidgetItem* node, const QStringList& path, NewCategoryPlace place);
    void pick();
    [[nodiscard]] bool mayAdd() const; // tells the operator when not

    CategoryDialogOptions options_;
    bool pickMode_ = false;
    std::optional<MoveSource> source_;
    std::optional<core::PickedCategory> picked_;
};

} // namespace catalogue
