#pragma once
// "Form18", "入库单": purchases, opening stock, stock-count surplus, other receipts and purchase returns
// entered as numbered documents in 进货数据. Each quantity and price takes effect on the product's stock
// and moving-average cost at once; the window keeps the crash journal open from its first activation
// (renewed after each child window) until it closes.
#include "core/document_line_target.h"

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QStatusBar;
class QTimer;

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace stockin {

class StockInDocument : public QDialog, public core::DocumentLineTarget {
    Q_OBJECT
  public:
    explicit StockInDocument(QWidget* owner = nullptr);

    QLabel* Label7;
    QLabel* Label2;
    std::array<QLabel*, 8> Label1{};
    std::array<QLineEdit*, 8> Text1{};
    std::array<QPushButton*, 8> Command1{}; // 4, 5, 6: text entry
    std::array<QPushButton*, 8> Command2{}; // 0, 2, 7: pick
    QGroupBox* Frame1;
    QLabel* Label3;
    QDateEdit* DTPicker1;
    QCheckBox* Check1;
    ui::DataGrid* DBGrid1;
    QLabel* Label6;
    QLineEdit* Text5;
    QPushButton* Command5;
    QGroupBox* Frame3;
    QLabel* Label8;
    QComboBox* Combo2;
    QLabel* Label9;
    QComboBox* Combo1;
    QPushButton* Command3;
    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;
    QStatusBar* StatusBar1;
    std::array<QLabel*, 5> Panels{};
    QTimer* Timer1;
    QMenu* find;
    QAction* find1;
    QAction* Dele_rol;
    QMenu* WL; // 往来帐
    QAction* WL_add;
    QAction* WL_ZH;

    QDate RememberedDate;
    qint16 BlinkCount = 0;
    QLineEdit* BlinkBox = nullptr;

    // The window's life.
    void Form_Load();
    void Form_Activate();
    // The close clean-up; false when the program was ended on the way.
    bool Form_Unload();

    // Opening a document and the line status.
    void LoadStockInDocument(const QString& number);
    void ApplyStockInGridLayout();
    void Command5_Click();
    void DBGrid1_Click();
    void DBGrid1_DblClick();
    // Sets the captions of the pop-up items for the current line; false when no menu is shown.
    bool PrepareLineMenu();

    // Header editing.
    void Check1_Click();
    void Command1_Click(int index);
    void PickHeaderValue(int index);
    void DTPicker1_Change();
    void Combo1_GotFocus();
    void Command3_Click();
    void find1_Click();

    // Line editing.
    void EditStockInLineCell(int column);
    void DeleteStockInLine();

    void Timer1_Timer();

    // The toolbar's commands.
    void Toolbar1_ButtonClick(const QString& key);
    void AddStockInLine();
    void OpenStockInByNumber();
    void ShowPreviousStockIn();
    void ShowNextStockIn();
    void CloseStockInWindow();
    void PrintStockInDocument();

    // The account links.
    void Toolbar2_ButtonClick();
    void WL_add_Click();
    void WL_ZH_Click();

    // A picked product reaches the current line.
    QString lineTable() const override;
    std::optional<qint64> currentLineRowId() const override;
    void takeBackLine(db::Database& db, qint64 rowId) override;
    void lineWritten(qint64 rowId) override;

  protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void buildControls();
    void showLines(const QString& where, const QVariantList& params);
    void showDocumentLines();
    void afterChildWindow();
    void setTitle(const QString& title);
    void setCashBox(bool ticked);
    void writeHeader(int index, const QString& oldValue);
    void setBoxFocusColour(int index);
    QString category() const;
    void productCell();
    void quantityCell();
    void priceCell();
    void textCell(int column);
    void reread(int column);
    void openPayables(const QString& action);

    bool activated_ = false;
    bool unloaded_ = false;
    bool loading_ = false;
    QString shownNumber_; // the number whose lines the grid shows
    QStringList numberList_;
    int numberPos_ = -1;
};

} // namespace stockin
