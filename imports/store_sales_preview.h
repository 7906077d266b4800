#pragma once
// "Form9", "接收门店销售数据": the preview head office shows before it books a shop's sales. It stages
// every line of the file's sales table (the working copy, after head office's own log was replayed on
// it) in 发送数据_待接门店销售收数据, lists the lines of the slips above the store's confirmation, and
// lets the user accept the file or decline it; it prints the staged lines, exports the listed ones and
// starts the calculator. A load that fails is told and leaves only the way out.
#include "imports/shop_file_preview.h"

namespace exchange {
class ReceivedPackage;
}

namespace imports {

class StoreSalesPreview : public ShopFilePreview {
    Q_OBJECT
  public:
    // `fileTable` is the file's sales table the import reads; `lastReceivedNo` the store's confirmation.
    StoreSalesPreview(QWidget* owner, exchange::ReceivedPackage& package, const QString& fileTable,
                      const QString& lastReceivedNo);

    // True only when the user accepted ("接收数据") a preview that loaded.
    bool ImportAccepted() const { return accepted(); }

    void Toolbar1_ButtonClick() { acceptFile(); }
    void Toolbar2_ButtonClick() { cancelFile(); }

  private:
    [[nodiscard]] bool loadRows() override;

    exchange::ReceivedPackage& package_;
    QString fileTable_;
    QString lastReceivedNo_;
};

} // namespace imports
