#pragma once
// "Form9", "接收门店销售数据": the preview head office shows before it books a shop's sales. It stages
// every line of the file's sales table (the working copy, after head office's own log was replayed on
// it) in 发送数据_待接门店销售收数据, lists the lines of the slips above the store's confirmation, and
// lets the user accept the file or decline it; it prints the staged lines, exports the listed ones and
// starts the calculator. A load that fails is told and leaves only the way out.
#include <QDialog>

class QLabel;

namespace exchange {
class ReceivedPackage;
}
namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace imports {

class StoreSalesPreview : public QDialog {
    Q_OBJECT
  public:
    // `fileTable` is the file's sales table the import reads; `lastReceivedNo` the store's confirmation.
    StoreSalesPreview(QWidget* owner, exchange::ReceivedPackage& package, const QString& fileTable,
                      const QString& lastReceivedNo);

    // True only when the user accepted ("接收数据") a preview that loaded.
    bool ImportAccepted() const { return accepted_; }
    bool loaded() const { return loaded_; }
    // The disk-space check of the load ended the program: the window is not shown.
    bool programEnded() const { return ended_; }

    QLabel* Label1;
    ui::DataGrid* DBGrid1;
    ui::KeyedToolBar* Toolbar1; // 接收数据
    ui::KeyedToolBar* Toolbar2; // 取消接收
    ui::KeyedToolBar* Toolbar3; // print, export, calculator, quit

    void Toolbar1_ButtonClick();
    void Toolbar2_ButtonClick();
    void Toolbar3_ButtonClick(const QString& key);

  private:
    void LoadStoreSalesPreview();

    exchange::ReceivedPackage& package_;
    QString fileTable_;
    QString lastReceivedNo_;
    bool loaded_ = false;
    bool accepted_ = false;
    bool ended_ = false;
};

} // namespace imports
