#pragma once
// "Form7", "发出存货": sales, requisitions, stock-count losses, other issues and the sales and material
// returns (negative issues) entered as numbered documents in 发出存货 or 销售出货 (`StockOutTable`).
// Each quantity takes effect on the product's stock at once; the window keeps the crash journal open from
// its first activation (renewed after each child window) until it closes; a failed copy is told and the
// window goes on.
#include "documents/document_window.h"
#include "stockout/stock_out_lines.h"

#include <QDate>
#include <array>

namespace stockout {

class StockOutDocument : public documents::DocumentWindow {
    Q_OBJECT
  public:
    explicit StockOutDocument(QWidget* owner = nullptr);

    QLabel* Label3;
    std::array<QLabel*, 11> Label1{};
    std::array<QLineEdit*, 11> Text1{};     // no index 9: Text1(4) is the warehouse box of Label1(9)
    std::array<QPushButton*, 8> Command1{}; // 0, 3, 7: registry pick
    std::array<QPushButton*, 9> Command2{}; // 5, 6, 8: text entry
    QPushButton* Command10;                 // warehouse
    QPushButton* Command11;                 // 附加说明
    QGroupBox* Frame1;
    QPushButton* Command4;
    QAction* DispList_FB;
    QAction* WL_SH;

    const Layout& layout() const { return layout_; }

    // The window's life.
    void Form_Load() override;
    void Form_Activate() override;
    // The close clean-up; false when the program was ended on the way.
    [[nodiscard]] bool Form_Unload() override;
    const documents::DocumentTable& documentTable() const override;

    // Opening a document.
    void LoadStockOutDocument(const QString& number);
    // The lines shown again with the cursor in the name column; a failure is logged unless told (after a
    // line is deleted).
    void ApplyStockOutGridLayout(OnFailure onFailure = OnFailure::Log);
    [[nodiscard]] bool StoreSalesReadOnlyGuard();
    void DTPicker1_Change();

    // Toolbar.
    void AddStockOutLine();
    void OpenStockOutDocumentByNumber();
    void ShowPreviousStockOutDocument();
    void ShowNextStockOutDocument();
    void ExportStockOutLines();
    // The document on screen in DataReport2; false when there is no number to print.
    [[nodiscard]] bool PrintStockOutDocument();

    // Header editing.
    void Check1_Click();
    void PickHeaderValue(int index);
    void Command10_Click();
    void Command11_Click();
    void Command2_Click(int index);

    // Total.
    void Command4_Click();

    // Lines.
    void EditStockOutLineCell(int column);
    void ShowLineProductStock();
    // Sets the captions of the pop-up items for the current line; false when no menu is shown.
    bool ShowLineMenu();
    void DeleteStockOutLine();
    void ShowLineDistribution();
    void OpenStockOutReceivables(const QString& mode);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    [[nodiscard]] bool beforeToolbarCommand() override;
    AfterCommand toolbarCommand(const QString& key) override;
    void afterToolbarCommand() override;

  private:
    void buildControls() override;
    void readDocumentLines() override;
    void setTitle(const QString& title);
    QString boxField(int index) const;
    void commitHeader(int index, int label, const QString& oldValue);
    void startBlink(QLineEdit* box);
    QString category() const;
    void shipperCell(int column);
    void showCashTickOfCompany();

    Layout layout_;
    bool loadedSinceActivation_ = false; // the load's steps ran and no activation since
};

} // namespace stockout
