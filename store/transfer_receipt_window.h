#pragma once
// The shop's receipt of a transfer from head office: the receive window "Form2" ("接收数据") over a
// private copy of the package found in the chosen folder, its preview of the transferred goods, and the
// receipt itself under the store's crash journal.
#include "dialogs/folder_chooser.h"
#include "dialogs/received_file_preview.h"

#include <functional>
#include <memory>

namespace exchange {
class ReceivedPackage;
}

namespace store {

// The menu entry: the folder head office's file was put in (from `chooseFolder`, "" when cancelled), a
// check that the file is there, then the receive window.
void OpenTransferReceipt(QWidget* owner, const dialogs::PickFolder& chooseFolder);

class TransferReceiptWindow : public dialogs::ReceivedFilePreview {
    Q_OBJECT
  public:
    // Loads the preview from the package in `folder`; a package that cannot be read is reported and the
    // window is not to be shown (`loaded()` false).
    TransferReceiptWindow(QWidget* owner, const QString& folder);
    ~TransferReceiptWindow() override;

    bool loaded() const { return package_ != nullptr; }

    void ReceiveFromHeadOffice();

  private:
    void LoadTransferPreview();
    void acceptFile() override { ReceiveFromHeadOffice(); }
    void cancelFile() override { cancelReceipt(); }
    void cancelReceipt();

    QString folder_;
    std::unique_ptr<exchange::ReceivedPackage> package_;
};

} // namespace store
