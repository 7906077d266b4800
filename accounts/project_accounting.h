#pragma once
// "Form12" 项目核算: the stock-out lines issued to one project, read only, and the sum of their amounts.
#include "platform/db/bound_sql.h"

#include <QDialog>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace accounts {

class ProjectAccounting : public QDialog {
    Q_OBJECT
  public:
    explicit ProjectAccounting(QWidget* owner = nullptr);

    ui::KeyedToolBar* Toolbar1;
    QLabel* Label1;
    std::array<QLineEdit*, 1> Text1;
    QPushButton* Command1;
    QLabel* Label4;
    ui::DataGrid* DBGrid1;
    QLabel* Label2;
    QLabel* Label3;

    // What the grid shows: the no-rows statement until a project is chosen. Printed and exported as is.
    db::BoundSql Data1Source;

    void Form_Load();
    void Command1_Click();
    void Toolbar1_ButtonClick(const QString& key);
    void ApplyProjectGridLayout();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    // Shows the lines and the total of the project (none: the no-rows statement). A database error is
    // told and changes nothing shown: false.
    [[nodiscard]] bool showProject(const std::optional<QString>& name);
};

} // namespace accounts
