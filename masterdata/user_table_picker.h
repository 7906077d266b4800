#pragma once
// "Form19" 选择自建表: lists the user-built tables without their prefix, opens the chosen one in the table
// browser and deletes one for an operator who may do everything.
#include <QDialog>

class QLabel;
class QListWidget;

namespace ui {
class KeyedToolBar;
}

namespace masterdata {

class UserTablePicker : public QDialog {
    Q_OBJECT
  public:
    explicit UserTablePicker(QWidget* owner = nullptr);

    QLabel* Label1;
    QListWidget* List1;
    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;
    ui::KeyedToolBar* Toolbar3;

    // Lists the tables (in mode "编辑"); false when the company database cannot be read.
    [[nodiscard]] bool Form_Load();
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar2_ButtonClick(const QString& key);
    void Toolbar3_ButtonClick(const QString& key);
    void List1_DblClick();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    [[nodiscard]] bool fillList();
    void deleteTable();
    void say(const QString& text);
};

} // namespace masterdata
