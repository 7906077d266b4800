#pragma once
// "Form14", "接收门店退回商品数据": the preview head office shows before it books a shop's returned
// goods. It stages the file's lines (the working copy, after head office's own log was replayed on it) in
// 门店退回的商品数据 by position, lists their products and quantities, and lets the user accept the file or
// cancel; it prints the staged lines, exports the listed ones and starts the calculator. A load that
// fails is told and leaves only the way out.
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

class StoreReturnsPreview : public QDialog {
    Q_OBJECT
  public:
    StoreReturnsPreview(QWidget* owner, exchange::ReceivedPackage& package);
    ~StoreReturnsPreview() override;

    // True only once 接收数据 was pressed on a window that loaded.
    bool ReturnAccepted = false;
    bool loaded() const { return loaded_; }
    // The disk-space check of the load ended the program: the window is not shown.
    bool programEnded() const { return ended_; }

    QLabel* Label1;
    ui::DataGrid* DBGrid1;
    ui::KeyedToolBar* Toolbar1; // 接收数据
    ui::KeyedToolBar* Toolbar2; // 取消接收
    ui::KeyedToolBar* Toolbar3; // print, export, calculator, quit

    void Toolbar3_ButtonClick(const QString& key);

  private:
    void LoadStoreReturnsPreview(exchange::ReceivedPackage& package);
    void acceptReturn();
    void cancelReturn();

    bool loaded_ = false;
    bool ended_ = false;
};

} // namespace imports
