#pragma once
// "Form1" 数据表设计: the operator names and types the fields of a new table in a two-row grid over the
// scratch design table, names the table and creates it as "用户自建_<name>".
#include <QDialog>

class QLabel;

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace masterdata {

class UserTableDesigner : public QDialog {
    Q_OBJECT
  public:
    explicit UserTableDesigner(QWidget* owner = nullptr);

    ui::KeyedToolBar* Toolbar1;
    QLabel* Label1;
    QLabel* Label2;
    ui::DataGrid* DBGrid1;

    // The disk check and the grid over the scratch table; false when the program ends.
    [[nodiscard]] bool Form_Load();
    void Toolbar1_ButtonClick(const QString& key);
    void DBGrid1_ButtonClick(int column);
    void DBGrid1_DblClick();
    void DBGrid1_RowResize();

  private:
    void bindGrid();
    void save();
    void goTo(int row, int column);
    void say(const QString& text);
};

} // namespace masterdata
