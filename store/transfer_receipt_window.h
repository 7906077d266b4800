#pragma once
// The shop's receipt of a transfer from head office: the receive window "Form2" ("接收数据") over a
// private copy of the package found in the chosen folder, its preview of the transferred goods, and the
// receipt itself under the store's crash journal.
#include <QDialog>
#include <functional>
#include <memory>

class QLabel;

namespace exchange {
class ReceivedPackage;
}
namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace store {

// Asks for the folder head office's file was put in; an empty text when cancelled.
using FolderChooser = std::function<QString(QWidget* owner)>;

// The menu entry: the folder, a check that the file is there, then the receive window.
void OpenTransferReceipt(QWidget* owner, const FolderChooser& chooseFolder);

class TransferReceiptWindow : public QDialog {
    Q_OBJECT
  public:
    // Loads the preview from the package in `folder`; a package that cannot be read is reported and the
    // window is not to be shown (`loaded()` false).
    TransferReceiptWindow(QWidget* owner, const QString& folder);
    ~TransferReceiptWindow() override;

    bool loaded() const { return package_ != nullptr; }

    ui::KeyedToolBar* Toolbar3;
    QLabel* Label1;
    ui::DataGrid* DBGrid1;
    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;

    void ReceiveFromHeadOffice();
    void Toolbar3_ButtonClick(const QString& key);

  private:
    void LoadTransferPreview();
    void cancelReceipt();
    // Sets the journal flag back to "1" after a refusal; false when that failed and the program ended.
    bool flagBack();
    void failedReceipt(int code);

    QString folder_;
    std::unique_ptr<exchange::ReceivedPackage> package_;
};

} // namespace store
