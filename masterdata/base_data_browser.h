#pragma once
// "Form10": one table of the company database in a read-only grid, captioned with the table's name,
// where master data is kept: rows are added and changed through the record entry dialog, deleted
// under the registry's guard, found, sorted by a header click and searched; partners by kind on tabs.
#include "core/ui/value_target.h"
#include "masterdata/record_entry_dialog.h"
#include "platform/db/list_query.h"

#include <QDialog>
#include <QTimer>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;

namespace ui {
class DataGrid;
class DropDownTypeAhead;
class KeyedToolBar;
} // namespace ui

namespace masterdata {

// What the browser's opener and edition give it: the table, the commands the edition offers, and where
// "选入" writes when the browser is opened to pick a value.
struct BrowserOptions {
    QString table; // as given: the caption; trimmed, the table shown
    // Opened from a master-data menu: "修改", "修改数据" and "条件导出" are offered (head office).
    bool fromMenu = false;
    bool partnerTabs = true;   // partners listed by kind on tabs
    bool findButton = true;    // "查找" on the toolbar
    bool deleteCommand = true; // "删除这一行" in the grid's menu
    QString printKey = QStringLiteral("Prin");
    QStringList refusedAdds; // tables whose "增加" answers "禁止增加！"
    // "选入" is on the toolbar (and a double click picks): it writes the current row's name field to
    // `pickTarget`. `pickMode`: opened by a picker, "修改" is off.
    bool pickCommand = false;
    bool pickMode = false;
    // Head office: "修改", "修改数据" and "条件导出" need `fromMenu` and "修改" a row, and a key typed into
    // the grid is answered; the store offers them always ("修改" off in pick mode) and answers "修改" on
    // an empty table with "下列表格里还没有记录！".
    bool changeNeedsMenu = true;
    // The hint under a short list shows at load for 1 to 7 rows (the store), not 2 to 8.
    bool hintFromOneRow = false;
    core::ui::ValueTarget pickTarget;
    RecordEntryOptions entry;

    // Head office: the table and the menu flag from `BaseTableName` and `OpenedFromMenu`.
    static BrowserOptions headOffice();
    // The store: every row of the table, no tabs, no delete, adds of payment methods refused, "选入".
    static BrowserOptions store(const QString& table, bool pickMode = false,
                                core::ui::ValueTarget target = core::ui::ValueTarget());
};

// The field "选入" writes for a table (客户资料 单位名称, 人事库 姓名, 开户银行 银行名称, 应收帐款结算方式
// 结算方式); empty for any other table.
QString PickFieldOf(const QString& table);

class BaseDataBrowser : public QDialog {
    Q_OBJECT
  public:
    explicit BaseDataBrowser(QWidget* parent = nullptr,
                             BrowserOptions options = BrowserOptions::headOffice());

    ui::KeyedToolBar* Toolbar1;
    QMenu* M1;
    QAction* find1;
    QAction* Modify;
    QAction* Add;
    QAction* line1;
    QAction* Dele;
    QMenu* Menu_ToExcel;
    QAction* Menu_To_Z;
    QAction* Menu_To_Line1;
    QAction* Menu_To_If;
    QTabBar* TabStrip1;
    QFrame* TabPane;
    QFrame* Frame1;
    ui::DataGrid* DBGrid1;
    QLabel* Label3;
    QComboBox* Combo1;
    QPushButton* Command1;
    QLabel* Label4;
    QComboBox* Combo2;
    QLineEdit* Text2;
    QLabel* Picture2;
    QTimer Timer2;

    // The source the grid shows without its sort (a tab's filter), and the one it shows now.
    db::ListQuery CurrentSource;
    db::ListQuery Data1Source;
    std::vector<bool> SortAscending; // index 1 to the number of fields
    QString SavedCustomerFilter;

    void Toolbar1_ButtonClick(const QString& key);
    void TabStrip1_Click();
    void DBGrid1_HeadClick(int column);
    void DBGrid1_ButtonClick(int column);
    void DBGrid1_KeyPress();
    void DBGrid1_RowResize();
    void DBGrid1_MouseUp(const QPoint& globalPos);
    void Combo1_GotFocus();
    // The search box's type-ahead.
    const ui::DropDownTypeAhead& typeAhead() const { return *typeAhead_; }
    void Command1_Click();
    void Timer2_Timer();
    void find1_Click();
    void Modify_Click();
    void Add_Click();
    void Dele_Click();
    void Menu_To_Z_Click();
    void Menu_To_If_Click();
    void DBGrid1_DblClick();

    // Whether the hint under a short list is showing, and the picture's top in twips.
    bool hintShown() const;
    int pictureTop() const { return pictureTop_; }

    void done(int r) override;

  protected:
    // Opened to pick a value, "选入" is the default button: an Enter that no control took picks.
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void load();
    void addRow();
    void pick();
    void changeRow();
    void deleteRow();
    void openContacts();
    // The rows again: on the current row (keepRow), on the last row without counting first (atEnd), or
    // on the first row.
    void showRows(bool keepRow = false, bool atEnd = false);
    void setModifyEnabled();
    void showHint(bool on);
    void putCellButton();
    void rowSearch();
    bool isPartnerTable() const;
    bool partnerTabs() const; // partners on tabs by kind
    void movePicture(int top);
    void prepareGridMenu();

    BrowserOptions options_;
    QString table_; // the trimmed table name
    bool fromMenu_ = false;
    int pictureTop_ = 2600;
    bool closed_ = false;
    ui::DropDownTypeAhead* typeAhead_;
};

} // namespace masterdata
