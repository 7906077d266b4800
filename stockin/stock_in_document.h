#pragma once
// "Form18", "入库单": purchases, opening stock, stock-count surplus, other receipts and purchase returns
// entered as numbered documents in 进货数据. Each quantity and price takes effect on the product's stock
// and moving-average cost at once; the window keeps the crash journal open from its first activation
// (renewed after each child window) until it closes.
#include "documents/document_window.h"

#include <QDate>
#include <array>

namespace stockin {

class StockInDocument : public documents::DocumentWindow {
    Q_OBJECT
  public:
    explicit StockInDocument(QWidget* owner = nullptr);

    QLabel* Label2;
    std::array<QLabel*, 8> Label1{};
    std::array<QLineEdit*, 8> Text1{};
    std::array<QPushButton*, 8> Command1{}; // 4, 5, 6: text entry
    std::array<QPushButton*, 8> Command2{}; // 0, 2, 7: pick
    QGroupBox* Frame1;
    QLabel* Label3;
    QPushButton* Command5;
    QAction* WL_ZH;

    QDate RememberedDate;

    // The window's life.
    void Form_Load() override;
    void Form_Activate() override;
    // The close clean-up; false when the program was ended on the way.
    [[nodiscard]] bool Form_Unload() override;
    const documents::DocumentTable& documentTable() const override;

    // Opening a document and the line status.
    void LoadStockInDocument(const QString& number);
    // The lines shown again with the cursor in the name column; a failure is logged unless told (after a
    // line is deleted).
    void ApplyStockInGridLayout(OnFailure onFailure = OnFailure::Log);
    void Command5_Click();
    void DBGrid1_Click();
    void DBGrid1_DblClick();
    // Sets the captions of the pop-up items for the current line; false when no menu is shown.
    bool PrepareLineMenu();

    // Header editing.
    void Check1_Click();
    void Command1_Click(int index);
    void PickHeaderValue(int index);
    // The maintenance gesture on a pick button: a modifier key held, a warning, the maintenance code;
    // with the right button it then opens the input-source editor of the box's field.
    void Command2_MouseUp(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void DTPicker1_Change();
    void Combo1_GotFocus() override;
    void Command3_Click();

    // Line editing.
    void EditStockInLineCell(int column);
    void DeleteStockInLine();

    // The toolbar's commands.
    void Toolbar1_ButtonClick(const QString& key) override;
    void AddStockInLine();
    void OpenStockInByNumber();
    void ShowPreviousStockIn();
    void ShowNextStockIn();
    void CloseStockInWindow();
    void PrintStockInDocument();

    // The account links.
    void WL_add_Click();
    void WL_ZH_Click();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void buildControls() override;
    void readDocumentLines() override;
    void setTitle(const QString& title);
    void writeHeader(int index, const QString& oldValue);
    void setBoxFocusColour(int index);
    QString category() const;
};

} // namespace stockin
