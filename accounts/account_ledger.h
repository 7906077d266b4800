#pragma once
// "Form2" 应付帐款 / "Form6" 应收帐款: one partner's ledger rows of one mode, amounts that become owed
// ("增加") or that are paid or collected ("支付" / "收回"); rows written at once, totals of both modes in
// the status bar, and after a payment or collection the offer to open the cash and bank journal.
#include "accounts/ledger_rules.h"
#include "platform/db/db_error.h"

#include <QDialog>
#include <QTimer>
#include <array>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace accounts {

// What a ledger takes from the edition that opens it (the head office's by default).
struct LedgerOptions {
    const char* exportKey = "Menu_ToExcel";
    const char* exportTip = ""; // the export button's tool tip
    // The export hands over the partner's rows of both modes, as the print does; otherwise the mode's.
    bool exportsBothModes = false;
    // The value picker the header boxes open on their fixed tables (客户资料, 人事库, the settlement
    // methods); empty: the pick list over the box's input source.
    QString headerPicker;
};
// The shop's: export key "ToEXCEL" with the rows of both modes, the header values picked in the table
// browser.
LedgerOptions storeLedgerOptions();

class AccountLedger : public QDialog {
    Q_OBJECT
  public:
    AccountLedger(LedgerKind kind, QWidget* owner = nullptr, const LedgerOptions& options = {});

    LedgerKind kind() const { return kind_; }
    LedgerMode mode() const { return mode_; }

    ui::KeyedToolBar* Toolbar1;
    std::array<QLabel*, 6> Label1;   // 0..4 name the field of Text1(i); 5 the date
    std::array<QLineEdit*, 5> Text1; // 单位名称, 经办人员, 结算方式, 业务单号, 摘要内容
    std::array<QPushButton*, 3> Command2;
    QDateEdit* DTPicker1;
    QLabel* Label2;
    QLabel* Label3;
    ui::DataGrid* DBGrid1;
    QStatusBar* StatusBar1;
    std::array<QLabel*, 3> Panels;
    QMenu* del;
    QAction* dele;
    QTimer Timer1;

    bool ChangingEntry = false;
    QLineEdit* BlinkBox = nullptr;
    int BlinkTicks = 0;

    // The load, also run again after every change.
    void Form_Load();
    void Command2_Click(int i);
    void DBGrid1_ButtonClick(int column);
    void DBGrid1_DblClick();
    void DBGrid1_MouseUp(const QPoint& globalPos);
    void dele_Click();
    void DBGrid1_ColResize(int column);
    void Text1_GotFocus(int i);
    void Timer1_Timer();
    void Toolbar1_ButtonClick(const QString& key);
    void OfferCashBankPosting();

    // The grid columns the window keeps hidden in its mode.
    QList<int> hiddenColumns() const;
    // The field a header box fills: its label's caption without the "：".
    QString boxField(int i) const;

    void done(int r) override;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void showTotals();
    void amountEntry(int column);
    void remarkEntry();
    void newRow();
    void deleteCurrentRow(const QString& question);
    void print();
    void exportRows();
    void putCellButton();
    // Reports a failed write and reloads.
    void writeFailed(const db::DbError& e);

    LedgerKind kind_;
    LedgerOptions options_;
    LedgerMode mode_ = LedgerMode::None;
    bool closed_ = false;
    bool loading_ = false;
};

} // namespace accounts
