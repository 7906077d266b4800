#pragma once
// Head office takes in a shop's returned goods: the menu command 接收门店退回商品数据 and its preview
// "Form14" ("接收门店退回商品数据"). The command works on a private, checked copy of the file the shop
// sent (the file itself is never changed), replays head office's change log on that copy, shows the
// preview, and books the slip as one marked transfer to the main warehouse under the crash journal.
#include <QDialog>

class QLabel;

namespace exchange {
class ReceivedPackage;
}
namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace documents {

// The menu command: the folder (the folder chooser "Form27"), the file's checks, the question, the
// preview and the booking; every refusal and failure is told.
void ImportStoreReturns(QWidget* owner);

class StoreReturnsPreview : public QDialog {
    Q_OBJECT
  public:
    // Stages the file's lines into 门店退回的商品数据 and lists them. A load that fails is told, and the
    // window then only cancels.
    StoreReturnsPreview(QWidget* owner, exchange::ReceivedPackage& package);
    ~StoreReturnsPreview() override;

    // True only once 接收数据 was pressed on a window that loaded.
    bool ReturnAccepted = false;
    bool loaded() const { return loaded_; }

    QLabel* Label1;
    ui::DataGrid* DBGrid1;
    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;
    ui::KeyedToolBar* Toolbar3;

    void Toolbar3_ButtonClick(const QString& key);

  private:
    void LoadStoreReturnsPreview(exchange::ReceivedPackage& package);
    void acceptReturn();
    void cancelReturn();

    bool loaded_ = false;
};

} // namespace documents
