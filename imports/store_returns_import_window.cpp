/*
 * Supplies the shop-returns import as a ShopFileImport subclass. Its constructor fixes the package
 * layout, the safety-copy name and the texts, and its overrides provide the checks, the question,
 * the preview and the booking that run() calls in turn. confirm reserves the next transfer number
 * in number_ before the flag goes to "0", and book later uses that stored number. Both must
 * therefore run on the same object, in that order.
 */
#include "imports/store_returns_import_window.h"

#include "company/exchange_packages.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "documents/slip_lines.h"
#include "documents/transfer_table.h"
#include "exchange/shop_import.h"
#include "exchange/store_returns_import.h"
#include "imports/shop_file_import.h"
#include "imports/store_returns_preview.h"

namespace imports {
namespace {

namespace tables = core::tables;

const QString FailedAndQuit =
    QStringLiteral("接收门店退回商品数据失败,本系统将自动退出，请重登陆后再试一次！");

class StoreReturnsImport : public ShopFileImport {
  public:
    // The texts follow Texts' order: missing (with %1 for the folder) and done, then failed,
    // failedQuit, restoreFailed, unbalanced and flagFailed. Because flagFailed is given as
    // FailedAndQuit, no fallback is needed there.
    StoreReturnsImport()
        : ShopFileImport(company::storeReturnPackage(), exchange::ReturnsSafetyCopyName,
                         {QStringLiteral("在目录：%1下没有找到分店发回的商品退库数据！"),
                          QStringLiteral("已成功接收了分店退回的商品数据！"),
                          {QStringLiteral("接收门店退回商品数据失败，请重登陆本系统后再试一次！"),
                           QStringLiteral("接收门店退回商品数据失败,本系统将自动退出，请重登陆后再接收！"),
                           QStringLiteral("接收门店退回商品数据失败，本系统将自动退出，请重登陆后再接收！"),
                           QStringLiteral("接收门店退库数据失败,本系统将自动退出，请重登陆后再试一次！"),
                           FailedAndQuit}}) {}

  private:
    // The reader words the sender's line for goods sent; a returns file names the goods returned.
    QString refusalText(const exchange::PackageRefusal& r) const override {
        // Only an OtherCompany refusal is reworded; every other kind keeps the reader's message.
        if (r.kind != exchange::PackageRefusal::Kind::OtherCompany) return r.message;
        return QString(r.message).replace(QStringLiteral("发来商品数据的单位是“"),
                                          QStringLiteral("退回商品数据的单位是“"));
    }

    bool checkFile(db::Database& db, exchange::ReceivedPackage& package) override {
        // Head office's renames since the shop's last receipt, run on the copy, so that the products and
        // warehouses carry their current names; then the slip as head office can book it.
        const exchange::ReplayResult replay =
            exchange::ReplayOwnLogOnCopy(db, package, exchange::ReturnsFileScope());
        // refused() tells the user and returns false, which stops the journal step.
        if (replay.refused) return refused(replay.message);
        if (auto refusal = exchange::ReturnShapeRefusal(db, package)) return refused(*refusal);
        return true;
    }

    bool confirm(db::Database& db, exchange::ReceivedPackage& package) override {
        const exchange::StoreReturnSlip slip = exchange::ReturnSlipOf(package);
        if (!core::ask(QStringLiteral("这是“") + package.sender(company::SenderCompany).toString() +
                       QStringLiteral("”的“") + slip.fromWarehouse +
                       QStringLiteral("”门店退回总店的商品数据，你确定接收吗？")))
            return false;
        // Checked after the user agreed, so a slip that was already taken in is refused before any
        // number is reserved.
        if (exchange::ReturnAlreadyReceived(db, slip))
            return refused(QStringLiteral("此退库单已接收过！不能重复接收！"));
        // The number the transfer will take, before anything changes.
        const documents::NewSlipNumber number = documents::NextSlipNumber(db, documents::TransferTable());
        if (number.full) return refused(documents::TransferNumbersUsedText);
        // Kept for book(), which runs only after confirm has returned true.
        number_ = number.number;
        return true;
    }

    bool preview(QWidget* owner, exchange::ReceivedPackage& package, bool& ended) override {
        StoreReturnsPreview preview(owner, package);
        return ShowShopFilePreview(preview, ended);
    }

    void book(db::Database& db, exchange::ReceivedPackage& package) override {
        exchange::BookStoreReturn(db, package, number_, core::session().WorkDate);
    }

    // The stock check after booking covers the products the preview staged in the returns staging
    // table.
    QString keysTable() const override { return exchange::ReturnsStagingTable(); }

    QString number_;
};

} // namespace

void ImportStoreReturns(QWidget* owner, const dialogs::PickFolder& chooseFolder) {
    // The temporary import lives until run() returns, which is as long as its callbacks need it.
    StoreReturnsImport().run(owner, chooseFolder);
}

} // namespace imports
