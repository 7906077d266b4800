#pragma once
// "Form16" 条件查询: the operator restricts a query over the hand-over `QueryTable` by a period option,
// up to eleven condition rows or a typed condition, and OK hands the query to the results window, the
// print window (export mode) or the grouped totals (custom summary, profit).
#include "reports/query_building.h"

#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolButton;

namespace ui {
class KeyedToolBar;
}

namespace reports {

struct RowPlaces;

class ConditionQueryDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int RowCount = 11;
    explicit ConditionQueryDialog(QWidget* owner = nullptr);
    ~ConditionQueryDialog() override;

    QGroupBox* Frame9;
    std::array<QRadioButton*, 5> Option1{};
    std::array<QGroupBox*, RowCount> Frame2{};
    std::array<QLabel*, RowCount> Label5{};
    std::array<QComboBox*, RowCount> Combo1{};
    std::array<QComboBox*, RowCount> Combo2{};
    std::array<QLineEdit*, RowCount> Text4{};
    std::array<QDateEdit*, RowCount> DTPicker1{};
    std::array<QToolButton*, RowCount> Command3{};
    std::array<QLabel*, RowCount> Label2{};    // 1 to 10
    std::array<QComboBox*, RowCount> Combo5{}; // 1 to 10
    QToolButton* Command12;
    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;
    QTimer* Timer1;

    int ConditionRowCount = 0;
    QString PeriodDateField;
    QString AdvancedCondition;
    db::BoundSql PickedCategoryCondition;
    QLineEdit* BlinkBox = nullptr;
    int BlinkTicks = 0;

    void Form_Load();
    void Combo1_Click(int i);
    void Command12_Click();
    void Combo5_Click(int n);
    void Command3_Click(int i);
    // Shift, Ctrl or Alt with the right button: the row's field becomes the input-source key and the
    // focus goes into its value box.
    void Command3_MouseUp(int i, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void Option1_Click(int k);
    void Timer1_Timer();
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar2_ButtonClick(const QString& key);

    PeriodOption chosenOption() const;
    // The dialog's state as the query builder reads it.
    QueryRequest request() const;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void resetRows();
    void placeToolbars();
    db::FieldType fieldType(const QString& field) const;
    void dispatch(const core::QueryParts& parts);

    db::ColumnList columns_;
    // The typed condition as its check built it: OK hands it on without checking it again.
    BuiltQuery checkedAdvanced_;
    std::unique_ptr<RowPlaces> places_; // where the rows, the add button and the toolbars stand
};

// Opens the dialog modally over `owner` and clears the opener's switches afterwards.
void ShowConditionQuery(QWidget* owner);

} // namespace reports
