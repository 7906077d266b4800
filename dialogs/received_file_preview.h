#pragma once
// A window that shows a received file before it is taken in: the print, export, calculator and exit
// toolbar, the blue heading, the grid, and the accept and cancel buttons. The base lays the controls out
// and runs the toolbar (打印 prints the staged table whole, 导出 exports the listed rows, 退出 cancels);
// each window loads its own rows and gives its accept and cancel steps.
#include <QDialog>
#include <QString>

class QLabel;
namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace dialogs {

struct ReceivedFilePreviewLayout {
    QString objectName; // "Form…"
    QString title;
    QString heading;
    int headingWidth = 0;  // twips
    bool toolGaps = false; // separators between the toolbar's groups
    QString printTable;    // the table 打印 prints
};

class ReceivedFilePreview : public QDialog {
    Q_OBJECT
  public:
    ui::KeyedToolBar* Toolbar3; // print, export, calculator, quit
    QLabel* Label1;
    ui::DataGrid* DBGrid1;
    ui::KeyedToolBar* Toolbar1; // 接收数据
    ui::KeyedToolBar* Toolbar2; // 取消接收

    void Toolbar3_ButtonClick(const QString& key);

  protected:
    // Sizes, lays out and centres the window; the derived window loads its rows after.
    ReceivedFilePreview(QWidget* owner, const ReceivedFilePreviewLayout& layout);
    // 接收数据; 取消接收 and the toolbar's 退出.
    virtual void acceptFile() = 0;
    virtual void cancelFile() = 0;

  private:
    QString printTable_;
};

} // namespace dialogs
