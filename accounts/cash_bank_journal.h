#pragma once
// "Form39" 现金银行: the movements of one kind of fund or of one bank account, with the balance and both
// sums of what is listed; movements added with both amounts 0, their amounts and remarks entered through
// the cell buttons, rows whose two amounts are still 0 removed on closing.
#include "accounts/cash_bank_rules.h"
#include "platform/db/db_error.h"

#include <QDialog>
#include <array>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace accounts {

// What the journal takes from the edition that opens it (the head office's by default).
struct CashJournalOptions {
    const char* exportKey = "Memu_ToExcel";
    // The export key opens the print field chooser on the rows shown, as 打印 does; otherwise it exports
    // them directly.
    bool exportsThroughPrint = false;
    // The value picker the bank and person boxes open on 开户银行 and 人事库; empty: the pick list over
    // the box's input source.
    QString headerPicker;
};
// The shop's: "Memu_TOEXCEL", the same as 打印; bank and person picked in the table browser.
CashJournalOptions storeCashJournalOptions();

class CashBankJournal : public QDialog {
    Q_OBJECT
  public:
    // Loads at once: reads `CashBankKind` and applies the preset kind.
    explicit CashBankJournal(QWidget* owner = nullptr, const CashJournalOptions& options = {});

    ui::KeyedToolBar* Toolbar1;
    QComboBox* Combo1;
    std::array<QLabel*, 11> Label1{};  // 0 (never shown) names the bank field; 1, 3, 4, 5, 6, 10 shown
    std::array<QLineEdit*, 5> Text1{}; // 0 现金银行, 1 经办人员, 3 业务单号, 4 摘要内容
    std::array<QPushButton*, 2> Command2;
    QDateEdit* DTPicker1;
    QLabel* Label3;
    ui::DataGrid* DBGrid1;
    QStatusBar* StatusBar1;
    std::array<QLabel*, 4> Panels;

    std::optional<CashCondition> CashBankCondition; // none before the first change of the 现金银行 box
    double IncreaseSum = 0;
    double DecreaseSum = 0;

    void Form_Load();
    void Combo1_Click();
    void Text1_Change();
    void Command2_Click(int i);
    void DBGrid1_ButtonClick(int column);
    void Toolbar1_ButtonClick(const QString& key);
    void ShowCashBankBalance();
    void ApplyCashBankGridLayout();
    void EditCashBankAmount(int column);

    void done(int r) override;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void addMovement();
    void editRemark();
    void deleteRow();
    void putCellButton();
    void writeFailed(const db::DbError& e);
    void openRows();

    CashJournalOptions options_;
    bool closed_ = false;
};

} // namespace accounts
