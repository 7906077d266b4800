#include "store/transfer_receipt_window.h"

#include "company/disk_guard.h"
#include "company/exchange_packages.h"
#include "company/journal.h"
#include "core/edition.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "dialogs/received_file_preview.h"
#include "exchange/package_reader.h"
#include "exchange/shop_import.h"
#include "exchange/transfer_receipt.h"
#include "platform/db/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QLabel>
#include <QTime>

namespace store {
namespace {

namespace columns = core::columns;

// Ends the program: the flag could not be set, or a restore was made at once.
const QString FailedAndQuit = QStringLiteral("接收总店商品数据失败,本系统将自动退出，请重登陆后再试一次！");

QString packagePath(const QString& folder) {
    return QDir(folder).filePath(company::transferPackage().fileName);
}

// The safety copy an older sender may leave beside the package; it goes with the package.
const QString PackageBackupName = QStringLiteral("调拔到门店的数据备份.mdb");

db::Database& storeDb() {
    return *core::session().Db;
}

// The receipt's journal: a database error puts the copy back at once and ends the program.
company::JournalPolicy receiptJournal() {
    company::JournalPolicy p;
    p.afterCopyFailure = company::AfterCopyFailure::GoOn;
    p.afterDatabaseError = company::AfterDatabaseError::RestoreAtOnce;
    p.texts.copyFailed = QStringLiteral("接收总店商品数据失败，请重登陆本系统后再试一次！");
    p.texts.flagDownFailed = FailedAndQuit;
    p.texts.flagUpFailed = FailedAndQuit;
    p.texts.workFailed = FailedAndQuit;
    // The copy could not be put back: the flag stays "0" (the user was told), so the next start tries again.
    p.texts.restoreFailed = QStringLiteral("接收总店商品数据失败，本系统将自动退出，请重登陆后再试一次！");
    p.texts.diskFull = company::ReceiveDiskFullText();
    p.texts.failedBeforeFlag =
        QStringLiteral("接收总店商品数据失败，本系统将自动退出，请重登陆本系统后再试一次！");
    p.texts.endWhenFailedBeforeFlag = true;
    return p;
}

} // namespace

void OpenTransferReceipt(QWidget* owner, const dialogs::PickFolder& chooseFolder) {
    const QString folder = chooseFolder ? chooseFolder(owner, {}) : QString();
    if (folder.isEmpty()) return;
    if (!exchange::ReceivedFileThere(packagePath(folder))) {
        core::tell(QStringLiteral("在“") + folder +
                       QStringLiteral("”下没有找到数据，请确认总店是否正确将商品数据发送在此目录下！"),
                   prompts::Icon::Error);
        return;
    }
    TransferReceiptWindow w(owner, folder);
    if (w.loaded()) ui::showModal(&w);
}

TransferReceiptWindow::TransferReceiptWindow(QWidget* owner, const QString& folder)
    : ReceivedFilePreview(owner, {QStringLiteral("Form2"), QStringLiteral("接收数据"),
                                  QStringLiteral("要接收的数据如下："), 4000, false,
                                  exchange::TransferStagingTable()}),
      folder_(folder) {
    LoadTransferPreview();
}

TransferReceiptWindow::~TransferReceiptWindow() = default;

void TransferReceiptWindow::LoadTransferPreview() {
    if (!company::CheckDiskSpace()) return;
    auto& s = core::session();
    auto opened =
        exchange::ReceivedPackage::open(packagePath(folder_), company::transferPackage(), s.CompanyName);
    if (auto* refusal = std::get_if<exchange::PackageRefusal>(&opened)) {
        core::tell(refusal->message, prompts::Icon::Error);
        return;
    }
    auto package = std::move(std::get<std::unique_ptr<exchange::ReceivedPackage>>(opened));
    try {
        // Goods taken back out of the shop must be there, before anything is staged.
        if (auto refusal = exchange::TransferStockRefusal(storeDb(), *package)) {
            core::tell(*refusal, prompts::Icon::Error);
            return;
        }
        exchange::FillTransferPreview(storeDb(), *package);
        DBGrid1->setRecordset(storeDb().query(
            QStringLiteral("SELECT %1, %2, %3, %4 FROM %5")
                .arg(columns::ProductName, columns::Specification, columns::Unit, columns::Quantity,
                     storeDb().checkedTable(exchange::TransferStagingTable()))));
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    package_ = std::move(package);
}

void TransferReceiptWindow::cancelReceipt() {
    package_.reset();
    DBGrid1->setRecordset(db::Recordset());
    reject();
}

void TransferReceiptWindow::ReceiveFromHeadOffice() {
    if (folder_.isEmpty() || !package_) return;
    auto& s = core::session();
    using company::JournalStep;
    exchange::TransferHeader transfer;
    const exchange::AttachedPackage* attached = nullptr;
    QString pattern;
    company::JournalledChange receipt;
    receipt.policy = receiptJournal();
    // The company was checked when the package was opened; its shape before anything is written.
    receipt.beforeCopy = [&](db::Database& store) {
        if (auto refusal = exchange::TransferShapeRefusal(store, *package_))
            return JournalStep::stop(*refusal);
        return JournalStep::go();
    };
    receipt.afterCopy = [&](db::Database& store) {
        transfer = exchange::TransferOf(*package_);
        if (auto text = exchange::AlreadyReceivedText(store, transfer.number))
            return JournalStep::stop(*text);
        return JournalStep::go();
    };
    // Head office's log is replayed and kept, also when a question is declined afterwards.
    receipt.whileFlagDown = [&](db::Database& store) {
        const exchange::ReplayResult replay = exchange::ReplayTransferLog(store, *package_);
        if (replay.refused) return JournalStep::stop(replay.message);
        const QString sender = package_->sender(company::SenderCompany).toString();
        if (!core::ask(QStringLiteral("这是“") + sender + QStringLiteral("”的总店发送给“") +
                       transfer.toWarehouse + QStringLiteral("”的数据，你确定接收吗？")))
            return JournalStep::stop();
        const QString bound = exchange::BoundWarehouse(store);
        if (bound != QLatin1String(" ")) {
            if (bound != transfer.toWarehouse)
                return JournalStep::stop(QStringLiteral("不能接收此次数据！本门店只能接收总店发给“") +
                                         vb::Trim(bound) + QStringLiteral("”的数据！"));
        } else if (!core::ask(QStringLiteral("如果接收此次数据，今后此门店就只能接收总店发给“") +
                              transfer.toWarehouse + QStringLiteral("”的数据，你确定接收吗？"))) {
            return JournalStep::stop();
        }
        return JournalStep::go();
    };
    receipt.beforeTransaction = [&](db::Database& store) {
        auto a = std::make_shared<exchange::AttachedPackage>(store, *package_);
        attached = a.get();
        return std::shared_ptr<void>(a);
    };
    receipt.work = [&](db::Database& store) {
        pattern = exchange::TakeOverTransfer(store, *attached, s.WorkDate, QTime::currentTime());
    };
    // A row without its category is damage: nothing of the take-over is kept, and the flag stays "0" so
    // that the next start puts the copy back.
    receipt.beforeCommit = [](db::Database& store) -> std::optional<QString> {
        if (exchange::TableWithBlankCategoryRow(store)) return core::edition().abortOperationText;
        return std::nullopt;
    };
    // The working copy and the rows shown go before the program ends or the journal copy is put back.
    receipt.release = [this] {
        package_.reset();
        DBGrid1->setRecordset(db::Recordset());
    };
    if (company::RunJournalled(storeDb(), receipt) != company::JournalOutcome::Done) return;
    s.DecimalPattern = pattern;

    // The received file stays held until it is removed, so that no sender replaces it in between.
    const std::unique_ptr<os::FileLock> hold = package_->handOverHold();
    const exchange::ReadFile read = package_->readFile();
    package_.reset();
    DBGrid1->setRecordset(db::Recordset());
    core::tell(QStringLiteral("数据已成功接收！"), prompts::Icon::Exclamation);
    // Only the file that was taken in goes; one put in its place since (a copy, a synchronised folder)
    // stays, with the older sender's copy beside it.
    exchange::FilesLeft left;
    left.removeReceived(packagePath(folder_), read);
    if (left.changed.isEmpty()) left.removeBeside(QDir(folder_).filePath(PackageBackupName));
    for (const QString& text : exchange::FilesLeftMessages(left))
        core::tell(text, prompts::Icon::Exclamation);
    cancelReceipt();
}

} // namespace store
