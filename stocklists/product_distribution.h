#pragma once
// "Form46" 产品分布状况: the stock of one product in every warehouse that holds some, computed afresh when
// it opens; "明细" opens the stock list of the current row's warehouse.
#include "platform/db/bound_sql.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace stocklists {

class ProductDistribution : public QDialog {
    Q_OBJECT
  public:
    explicit ProductDistribution(QWidget* owner = nullptr);
    ~ProductDistribution() override;

    std::array<QLineEdit*, 3> Text1;
    QLabel* Label2;
    ui::DataGrid* DBGrid1;
    ui::KeyedToolBar* Toolbar1;

    // The build; false when the window is not to be shown (no warehouse, or a failure).
    [[nodiscard]] bool Form_Load();
    void Toolbar1_ButtonClick(const QString& key);

    static const db::BoundSql& listStatement();
};

void ShowProductDistribution(QWidget* owner);

} // namespace stocklists
