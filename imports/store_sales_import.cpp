/*
 * Takes in a shop's sales file at head office in one function that keeps its own sequence. It
 * opens the file as a working copy and checks that it holds rows of a single store that head
 * office sends to. Then it takes the journal and safety copies, asks twice and plans the booking
 * of slips newer than the store's confirmed one. It sets the flag to "0", shows the preview and
 * books through BookShopFile against the sales receiving table. A database error anywhere in the
 * try releases the package and passes its code to ImportFailed with this import's texts.
 */
#include "imports/store_sales_import.h"

#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/exchange_packages.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "exchange/shop_import.h"
#include "exchange/store_sales_import.h"
#include "imports/store_sales_preview.h"
#include "platform/db/db_error.h"
#include "platform/os/files.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompts.h"
#include "platform/vb/vb.h"

namespace imports {
namespace {

namespace columns = core::columns;
namespace tables = core::tables;

const QString FailedAndQuit = QStringLiteral("接收门店销售数据失败,本系统将自动退出，请重登陆后再试一次！");

// Built once on first use and shared by every later call. Only failed, failedQuit and
// restoreFailed are given, in that order.
const exchange::ImportTexts& texts() {
    static const exchange::ImportTexts t{
        QStringLiteral("接收门店销售数据失败，请重登陆本系统后再试一次！"), FailedAndQuit,
        QStringLiteral("接收门店销售数据失败，本系统将自动退出，请重登陆后再试一次！")};
    return t;
}

// Uses the error icon by default; only the empty-file message passes Exclamation.
void refuse(const QString& text, ui::Icon icon = ui::Icon::Error) {
    core::tell(text, icon);
}

// The flag back at "1" after a refusal once it was "0"; false when that failed and the program ended.
bool flagBack() {
    if (core::SetModifyFlag(QStringLiteral("1"))) return true;
    core::EndWithMessage(FailedAndQuit);
    return false;
}

} // namespace

void ImportStoreSales(QWidget* owner, const FolderChooser& chooseFolder) {
    auto& s = core::session();
    if (!s.Db || !core::requireFullRights()) return;
    const QString folder =
        chooseFolder ? chooseFolder(owner, QStringLiteral("请选择要读入数据的文件夹:")) : QString();
    if (folder.isEmpty()) return;
    const exchange::ShopFile file =
        exchange::ShopFileIn(folder, core::storeSalesPackage(), exchange::SalesSafetyCopyName);
    if (!os::fileExists(file.path)) {
        refuse(QStringLiteral("在“") + folder + QStringLiteral("”目录下没有找到发回的销售数据！"));
        return;
    }
    // The company and the file's tables first, on a private copy; the received file is never opened.
    auto opened = exchange::ReceivedPackage::open(file.path, core::storeSalesPackage(), s.CompanyName);
    if (auto* refusal = std::get_if<exchange::PackageRefusal>(&opened)) {
        refuse(refusal->message);
        return;
    }
    auto package = std::move(std::get<std::unique_ptr<exchange::ReceivedPackage>>(opened));
    db::Database& db = *s.Db;
    const QString fileTable = exchange::SalesTableFor(s.CompanyKind);
    const QString documentTable = fileTable;
    const QString questionTable = tables::StockOutLines;
    try {
        // Counted before the replay, so a file with no rows is refused before anything runs on the
        // copy.
        if (exchange::ValuesOf(*package, fileTable, columns::WarehouseName).rows == 0) {
            refuse(QStringLiteral("发回的销售数据中还没有记录！请确定门店是否正确导出了销售数据！"),
                   ui::Icon::Exclamation);
            return;
        }
        // Head office's own renames on the copy, so that products and warehouses match its books.
        const exchange::ReplayResult replay =
            exchange::ReplayOwnLogOnCopy(db, *package, exchange::SalesFileScope());
        if (replay.refused) return refuse(replay.message);

        // One store, one that head office sends to.
        const exchange::ColumnValues stores = exchange::ValuesOf(*package, fileTable, columns::WarehouseName);
        // For example, rows that name two stores give two distinct values and are refused; only a
        // single name passes.
        if (stores.distinct.size() > 1)
            return refuse(QStringLiteral("发回的销售数据中有不止一个门店的数据，不能接收！"));
        const QString store = stores.first;
        // An empty first name is refused before the HeadOfficeSendsTo lookup.
        if (store.isEmpty()) return refuse(QStringLiteral("数据接收失败！请重新登陆本系统后再试一次！"));
        if (!exchange::HeadOfficeSendsTo(db, store))
            return refuse(QStringLiteral("“") + vb::Trim(store) +
                          QStringLiteral("”不是总店发送过商品的门店，不能接收它发回的销售数据！"));

        // The journal copy comes before the safety copy and before any question. A failed copy is
        // shown without an icon, and nothing has changed yet.
        if (!core::CopyFileToFolder(core::JournalFolder(), s.DatabasePath, core::companyDatabaseName())) {
            ui::prompts().message(QStringLiteral("接收门店销售数据失败，请重登陆本系统后再试一次！"),
                                  ui::Icon::None, QString());
            return;
        }
        exchange::SafetyCopy safety;
        safety.take(file);

        // The name shown comes from the package's questionTable, not the sales table. Both
        // questions show it, and declining either returns before the flag changes.
        const QString shown = exchange::ValuesOf(*package, questionTable, columns::WarehouseName).first;
        if (!core::ask(QStringLiteral("这是“") + package->sender(core::SenderCompany).toString() +
                       QStringLiteral("”的“") + shown +
                       QStringLiteral("”门店发回总店的数据，你确定接收吗？")))
            return;
        if (!ui::prompts().question(
                QStringLiteral("发回销售数据的门市或仓库是：“") + shown + QStringLiteral("”吗？"), QString()))
            return;

        // Slips head office already has are not booked again; numbers for every new slip, or nothing.
        const std::optional<QString> row = exchange::ConfirmedSlip(db, store);
        // A missing row and one that trims to empty, for example "  ", both become
        // NoSlipConfirmed.
        const QString confirmed = !row || vb::Trim(*row).isEmpty() ? exchange::NoSlipConfirmed : *row;
        // If no slip in the file is above the confirmed one, the whole file was already taken in.
        if (!exchange::HasSlipAbove(*package, fileTable, confirmed))
            return refuse(QStringLiteral("此销售数据已接收过！不能重复接收！"));
        const exchange::SalesBookingPlan plan =
            exchange::PlanSalesBooking(db, *package, fileTable, documentTable, confirmed, s.WorkDate);
        // A non-empty refusal in the plan stops here, while the flag is still unchanged.
        if (!plan.refusal.isEmpty()) return refuse(plan.refusal);

        if (!core::SetModifyFlag(QStringLiteral("0"))) {
            core::EndWithMessage(FailedAndQuit);
            return;
        }
        // A store's first file leaves its confirmation row, also when the preview is declined.
        if (!row) exchange::AddConfirmationRow(db, store, s.WorkDate);

        bool accepted = false;
        {
            StoreSalesPreview preview(owner, *package, fileTable, confirmed);
            // A load that ended the program returns at once, without touching the flag.
            if (preview.programEnded()) return;
            ui::showModal(&preview);
            accepted = preview.ImportAccepted();
        }
        if (!accepted) {
            // The result is not needed: when setting the flag fails, flagBack has already ended
            // the program.
            flagBack();
            return;
        }

        // The attached copy is made only after the preview was accepted, and it lives to the end
        // of the try block, across the whole booking.
        const exchange::AttachedCopy copy(db, *package);
        const auto outcome = exchange::BookShopFile(
            db,
            [&](db::Database& d) {
                exchange::BookStoreSales(d, copy, fileTable, documentTable, plan, store, s.WorkDate,
                                         s.DecimalPattern);
            },
            tables::StoreSalesToReceive, safety, texts());
        // On any outcome other than Done, the received file and the chosen folder are left as they
        // are.
        if (outcome != exchange::BookingOutcome::Done) return;
    } catch (const db::DbError& e) {
        package.reset();
        exchange::ImportFailed(e.code(), texts());
        return;
    }
    package.reset();
    core::tell(QStringLiteral("该门店的销售数据已成功接收！"), ui::Icon::Exclamation);
    exchange::RemoveShopFiles(file);
    // Cleared only on success, after the files are removed.
    core::handOver().ChosenFolder.clear();
}

} // namespace imports
