#pragma once
// "Form10": one table of the company database in a read-only grid, captioned with the table's name,
// where master data is kept: rows are added and changed through the record entry dialog, deleted
// under the registry's guard, found, sorted by a header click and searched; partners by kind on tabs.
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
class KeyedToolBar;
} // namespace ui

namespace masterdata {

class BaseDataBrowser : public QDialog {
    Q_OBJECT
  public:
    explicit BaseDataBrowser(QWidget* parent = nullptr);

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
    QString TypeAheadText;
    int TypeAheadIndex = -1;

    void Toolbar1_ButtonClick(const QString& key);
    void TabStrip1_Click();
    void DBGrid1_HeadClick(int column);
    void DBGrid1_ButtonClick(int column);
    void DBGrid1_KeyPress();
    void DBGrid1_RowResize();
    void DBGrid1_MouseUp(const QPoint& globalPos);
    void Combo1_GotFocus();
    // True when the key was handled here.
    bool Combo1_KeyPress(QKeyEvent* e);
    void Command1_Click();
    void Timer2_Timer();
    void find1_Click();
    void Modify_Click();
    void Add_Click();
    void Dele_Click();
    void Menu_To_Z_Click();
    void Menu_To_If_Click();

    // Whether the hint under a short list is showing, and the picture's top in twips.
    bool hintShown() const;
    int pictureTop() const { return pictureTop_; }

    void done(int r) override;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void load();
    void addRow();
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
    void movePicture(int top);
    void prepareGridMenu();

    QString table_; // the trimmed table name
    bool fromMenu_ = false;
    int pictureTop_ = 2600;
    bool closed_ = false;
};

} // namespace masterdata
