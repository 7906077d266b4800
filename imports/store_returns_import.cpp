#include "imports/store_returns_import.h"

#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/exchange_packages.h"
#include "company/guarded_change.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "documents/slip_lines.h"
#include "documents/transfer_slip.h"
#include "exchange/package_reader.h"
#include "exchange/shop_import.h"
#include "exchange/store_returns_import.h"
#include "imports/store_returns_preview.h"
#include "platform/os/files.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompts.h"

namespace imports {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;

const QString FailedText = QStringLiteral("接收门店退回商品数据失败，请重登陆本系统后再试一次！");

// The reader words the sender's line for goods sent; a returns file names the goods returned.
QString refusalText(const exchange::PackageRefusal& r) {
    if (r.kind != exchange::PackageRefusal::Kind::OtherCompany) return r.message;
    return QString(r.message).replace(QStringLiteral("发来商品数据的单位是“"),
                                      QStringLiteral("退回商品数据的单位是“"));
}

void refuse(const QString& text) {
    core::tell(text, ui::Icon::Error);
}

const QString FailedAndQuit =
    QStringLiteral("接收门店退回商品数据失败,本系统将自动退出，请重登陆后再试一次！");

exchange::ImportTexts importTexts() {
    exchange::ImportTexts t;
    t.failed = FailedText;
    t.failedQuit = QStringLiteral("接收门店退回商品数据失败,本系统将自动退出，请重登陆后再接收！");
    t.restoreFailed = QStringLiteral("接收门店退回商品数据失败，本系统将自动退出，请重登陆后再接收！");
    t.unbalanced = QStringLiteral("接收门店退库数据失败,本系统将自动退出，请重登陆后再试一次！");
    return t;
}

// The flag back at "1" after a refusal once it was "0"; false when that failed and the program ended.
bool flagBack() {
    if (core::SetModifyFlag(QStringLiteral("1"))) return true;
    core::EndWithMessage(FailedAndQuit);
    return false;
}

} // namespace

void ImportStoreReturns(QWidget* owner, const FolderChooser& chooseFolder) {
    auto& s = core::session();
    if (!s.Db || !core::requireFullRights()) return;
    const QString folder =
        chooseFolder ? chooseFolder(owner, QStringLiteral("请选择要读入数据的文件夹:")) : QString();
    if (folder.isEmpty()) return;
    const exchange::ShopFile file =
        exchange::ShopFileIn(folder, core::storeReturnPackage(), exchange::ReturnsSafetyCopyName);
    if (!os::fileExists(file.path))
        return refuse(QStringLiteral("在目录：") + folder +
                      QStringLiteral("下没有找到分店发回的商品退库数据！"));

    // Held while it is read, so that a shop's send does not replace it meanwhile; the company and the file's
    // tables first, on a private copy; the received file itself is never opened.
    auto held = exchange::HoldReceivedFile(file.path);
    if (auto* refusal = std::get_if<exchange::PackageRefusal>(&held)) return refuse(refusal->message);
    auto opened = exchange::ReceivedPackage::open(file.path, core::storeReturnPackage(), s.CompanyName,
                                                  std::move(std::get<std::unique_ptr<os::FileLock>>(held)));
    if (auto* refusal = std::get_if<exchange::PackageRefusal>(&opened)) return refuse(refusalText(*refusal));
    auto package = std::move(std::get<std::unique_ptr<exchange::ReceivedPackage>>(opened));
    db::Database& db = *s.Db;
    try {
        // Head office's renames since the shop's last receipt, run on the copy, so that the products and
        // warehouses carry their current names; then the slip as head office can book it.
        const exchange::ReplayResult replay =
            exchange::ReplayOwnLogOnCopy(db, *package, exchange::ReturnsFileScope());
        if (replay.refused) return refuse(replay.message);
        if (auto refusal = exchange::ReturnShapeRefusal(db, *package)) return refuse(*refusal);

        if (!core::CopyFileToFolder(core::JournalFolder(), s.DatabasePath, core::companyDatabaseName())) {
            ui::prompts().message(FailedText, ui::Icon::None, QString());
            return;
        }
        exchange::SafetyCopy safety;
        safety.take(file);

        const exchange::StoreReturnSlip slip = exchange::ReturnSlipOf(*package);
        if (!core::ask(QStringLiteral("这是“") + package->sender(core::SenderCompany).toString() +
                       QStringLiteral("”的“") + slip.fromWarehouse +
                       QStringLiteral("”门店退回总店的商品数据，你确定接收吗？")))
            return;
        if (exchange::ReturnAlreadyReceived(db, slip))
            return refuse(QStringLiteral("此退库单已接收过！不能重复接收！"));
        // The number the transfer will take, before anything changes.
        const documents::NewSlipNumber number = documents::NextSlipNumber(db, documents::TransferTable());
        if (number.full) return refuse(documents::TransferNumbersUsedText);

        if (!core::SetModifyFlag(QStringLiteral("0"))) {
            package.reset();
            core::EndWithMessage(FailedAndQuit);
            return;
        }
        bool accepted = false;
        {
            StoreReturnsPreview preview(owner, *package);
            if (preview.programEnded()) return;
            ui::showModal(&preview);
            accepted = preview.ReturnAccepted;
        }
        if (!accepted) {
            flagBack();
            return;
        }
        const auto outcome = exchange::BookShopFile(
            db, [&](db::Database& d) { exchange::BookStoreReturn(d, *package, number.number, s.WorkDate); },
            tables::StoreReturns, safety, importTexts());
        if (outcome != exchange::BookingOutcome::Done) return;
    } catch (const core::ChangeRefused& r) {
        // Taken in meanwhile: nothing was booked.
        if (flagBack()) refuse(r.message);
        return;
    } catch (const db::DbError& e) {
        package.reset();
        exchange::ImportFailed(e.code(), importTexts());
        return;
    }
    // The file stays held until it is removed.
    const auto hold = package->handOverHold();
    package.reset();
    core::tell(QStringLiteral("已成功接收了分店退回的商品数据！"), ui::Icon::Exclamation);
    exchange::RemoveShopFiles(file);
    core::handOver().ChosenFolder.clear();
}

} // namespace imports
