#pragma once
// "Form7", "商品销售单": the shop's sales slips and return slips (the title `Label7` "销售出库单" or
// "退货单", set by the opener before the window shows) in the shop's 销售出货, numbered "XS" and eight
// digits. A quantity takes effect on the shop's stock at once; slips up to the last one sent to head office
// no longer change. The crash journal is copied at every activation; a failed copy ends the program.
#include "documents/document_window.h"

#include <QDate>
#include <array>

namespace store {

class SalesSlip : public documents::DocumentWindow {
    Q_OBJECT
  public:
    explicit SalesSlip(QWidget* owner = nullptr);

    std::array<QLabel*, 4> Label1{};        // 附加说明, 购货单位, 销售单号, 经办人员
    std::array<QLineEdit*, 4> Text1{};      // the header boxes; Text1(2) the slip number
    std::array<QPushButton*, 4> Command1{}; // "→" of 0, 1 and 3
    QLabel* Label5 = nullptr;               // 销售日期
    QGroupBox* Frame1 = nullptr;            // 应收帐款
    ui::KeyedToolBar* Toolbar4 = nullptr;   // 增加应收帐款
    ui::KeyedToolBar* Toolbar3 = nullptr;   // 收回应收帐款
    QPushButton* Command2 = nullptr;        // 显示

    QString ShopWarehouseName;

    bool returnMode() const;

    void Form_Load() override;
    void Form_Activate() override;
    [[nodiscard]] bool Form_Unload() override;
    const documents::DocumentTable& documentTable() const override;

    void ApplySalesGridLayout();
    // The cursor on the last line, in the name column.
    void layOutSalesGrid();
    void ShowSalesHeader();
    void LoadSalesSlip(const QString& number);
    // False (after its message) when the slip shown was sent to head office.
    [[nodiscard]] bool slipMayChange();
    void ShowSalesSlipTotal();

    void AddSalesLine();
    void OpenSalesSlipByNumber();
    void ShowPreviousSalesSlip();
    void ShowNextSalesSlip();
    void PrintSalesSlip();
    void ExportSalesLines();
    void OpenReceivables(const QString& action);

    void Command1_Click(int index);
    void Check1_Click();
    void DTPicker1_Change();

    void EditSalesLineCell(int column);
    void DeleteSalesLine();
    // Sets the pop-up item's caption for the current line; false when no menu is shown.
    bool ShowLineMenu();
    void ShowSalesLineStatus();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    AfterCommand toolbarCommand(const QString& key) override;

  private:
    void buildControls() override;
    void readDocumentLines() override;
    QString number() const;
    void quantityOfLine();
    void priceOfLine();
};

// Opens the window modally over `owner`, as a return slip when `returns`.
void OpenSalesSlip(QWidget* owner, bool returns);

} // namespace store
