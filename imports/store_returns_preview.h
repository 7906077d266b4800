#pragma once
// "Form14", "接收门店退回商品数据": the preview head office shows before it books a shop's returned
// goods. It stages the file's lines (the working copy, after head office's own log was replayed on it) in
// 门店退回的商品数据 by position, lists their products and quantities, and lets the user accept the file or
// cancel; it prints the staged lines, exports the listed ones and starts the calculator. A load that
// fails is told and leaves only the way out.
#include "imports/shop_file_preview.h"

namespace exchange {
class ReceivedPackage;
}

namespace imports {

class StoreReturnsPreview : public ShopFilePreview {
    Q_OBJECT
  public:
    StoreReturnsPreview(QWidget* owner, exchange::ReceivedPackage& package);

  private:
    [[nodiscard]] bool loadRows() override;

    exchange::ReceivedPackage& package_;
};

} // namespace imports
