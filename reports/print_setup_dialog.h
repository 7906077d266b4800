#pragma once
// The print setup dialog "Form33" ("打印设置"): title, footer, their alignments, the alignment of the
// table's contents and the switches for title, footer and page numbers, written into the laid-out table
// report before its preview.
#include "platform/report/report_design.h"
#include "reports/table_report.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class KeyedToolBar;
}

namespace reports {

class PrintSetupDialog : public QDialog {
    Q_OBJECT
  public:
    // `design` is the table report laid out by the print field chooser; the dialog writes into it.
    PrintSetupDialog(report::ReportDesign& design, QWidget* owner = nullptr);

    QGroupBox* Frame1 = nullptr; // "表头设置："
    QGroupBox* Frame2 = nullptr; // "表脚设置："
    QLineEdit* Text1[2] = {};
    QComboBox* Combo1 = nullptr; // title alignment
    QComboBox* Combo2 = nullptr; // footer alignment
    QComboBox* Combo3 = nullptr; // contents alignment
    QCheckBox* Check1[3] = {};   // 0: title, 2: footer
    QCheckBox* Check2 = nullptr; // page numbers
    QLabel* Label5 = nullptr;    // "页    码："
    ui::KeyedToolBar* Toolbar1 = nullptr;
    ui::KeyedToolBar* Toolbar2 = nullptr;
    QPushButton* Command1 = nullptr; // "打 印", reached with the Tab key only
    QPushButton* Command2 = nullptr; // "取 消"

    void Toolbar1_ButtonClick();
    void Toolbar2_ButtonClick();
    void Command1_Click();
    void Command2_Click();

    // The settings as the controls hold them.
    PrintSetup settings() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void print(bool trimFooter);

    report::ReportDesign& design_;
};

} // namespace reports
