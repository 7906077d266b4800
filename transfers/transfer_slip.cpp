/*
 * Describes the transfer slip window as a SlipLayout (its header boxes, checks, messages and stock
 * effect) and supplies the step that sends a slip to a store. OpenTransferSlip builds the layout
 * with a send callback bound to the given folder picker and shows the window modally.
 * SendTransferToStore checks rights, commits the slip, checks its contents and the main warehouse,
 * asks for confirmation, picks a folder and writes the package. Each failure along the way becomes
 * a message followed by a return.
 */
#include "transfers/transfer_slip.h"

#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "dialogs/folder_chooser.h"
#include "exchange/package_writer.h"
#include "exchange/store_returns_import.h"
#include "exchange/transfer_send.h"
#include "platform/db/db_error.h"
#include "platform/db/path_limit.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"

#include <QLineEdit>

namespace transfers {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;

const QString SentText = QStringLiteral("此商品调拔单已发送！不能再修改。");

} // namespace

documents::SlipLayout TransferSlipLayout(std::function<void(documents::SlipWindow&)> send) {
    using Picker = documents::SlipHeaderBox::Picker;
    documents::SlipLayout l;
    l.table = documents::TransferTable();
    l.objectName = QStringLiteral("Form45");
    l.caption = QStringLiteral("商品调拔");
    // Each box is a column, a picker kind and, for pick lists, the table and column its choices
    // come from: both warehouses draw from warehouse names, the handler from staff names.
    l.boxes = {{columns::ExtraNote, Picker::TextEntry, {}, {}},
               {columns::TransferNumber, Picker::None, {}, {}},
               {columns::FromWarehouse, Picker::PickList, tables::Warehouses, columns::WarehouseName},
               {columns::ToWarehouse, Picker::PickList, tables::Warehouses, columns::WarehouseName},
               {columns::HandledBy, Picker::PickList, tables::Staff, columns::PersonName}};
    l.requiredBoxes = {columns::FromWarehouse, columns::ToWarehouse, columns::HandledBy};
    l.distinctBoxes = {columns::FromWarehouse, columns::ToWarehouse};
    l.sameValueText = QStringLiteral("“发货仓库”和“收货仓库”不能是同一个仓库！");
    // New lines start with the sent flag "0" and a remark of one space.
    l.newLineValues = {{columns::Sent, QStringLiteral("0")}, {columns::Remark, QStringLiteral(" ")}};
    l.deleteKey = QStringLiteral("Table_Delete");
    l.deleteTip = QStringLiteral("删除表格中的当前行");
    l.openTip = QStringLiteral("调入指定的商品调拔单");
    l.previousTip = QStringLiteral("调入上张商品调拔单");
    l.nextTip = QStringLiteral("调入下张商品调拔单");
    l.numberPrompt = QStringLiteral("请输入调拔单号");
    l.numberLengthText = QStringLiteral("调拔单号是九位数字，请重新输入！");
    l.missingNumberText = QStringLiteral("此调拔单号不存在，或已被删除！");
    l.limitText = documents::TransferNumbersUsedText;
    // The next-slip limit shares the same text.
    l.nextLimitText = l.limitText;
    l.returnMarker = exchange::StoreReturnMarker;
    l.markerLockText = QStringLiteral("此单为接收分店退回商品的数据！不能修改。");
    l.markerEntryText = QStringLiteral("输入的值无效，不能输入“此单为分店退库商品！分店单据编号：”这样的值");
    // Header edits, added lines, cell edits and deletions all share one message.
    l.sentTexts = {{documents::SlipAction::Header, SentText},
                   {documents::SlipAction::Add, SentText},
                   {documents::SlipAction::Cell, SentText},
                   {documents::SlipAction::Delete, SentText}};
    l.linePicker = QStringLiteral("WarehouseStockList");
    l.pickWarehouse = columns::FromWarehouse;
    l.noProductText = QStringLiteral("请先输入“产品名称”！");
    l.badProductText = QStringLiteral("没有正确选“产品名称”，请删除此行后重新选入！");
    l.deleteColumn = columns::ProductName;
    l.sendNotes = {QStringLiteral("说明：将此调拔单的数据发"), QStringLiteral("送到“收货仓库”或"),
                   QStringLiteral("门店。门店就可以销"), QStringLiteral("售这些商品了！")};
    l.explainText =
        QStringLiteral("每个门店可以看作是一个仓库！商品调拔就是将主仓库(发货仓库)的商品发送到门店(收货仓"
                       "库)！门店就可以销售这些从主仓库调拔过来的商品！");
    l.send = std::move(send);
    l.lowerNotes = {
        QStringLiteral("说明：如果商品是从一个销售门店直接调拔到另一个销售门店。则调出商品的门店应先将商品数"
                       "据退回总店，"),
        QStringLiteral("再由总店将该商品数据调拔到另一销售门店。")};
    l.stockEffect = stock::StockEffectKind::Transfer;
    l.refreshFailure = documents::OnFailure::Log;
    l.journal =
        documents::DocumentJournal(QStringLiteral("此次操作失败，系统将自动退出，请重新登陆后再操作！"));
    return l;
}

// ---- the send ----

namespace {

const QString NothingToSendText = QStringLiteral("此调拔单还没有数据不能发送！");
const QString InUseText =
    QStringLiteral("该目录下已存在“调拔到门店的数据”文件，并且正处于打开状态，请先将其关闭或删除！");
// Said after InUseText only: a reader holds the package sent before.
const QString InUseFailedText =
    QStringLiteral("数据发送失败，请确定该目录下是否存在上次发出的数据并且正在使用！");
const QString DiskFullText = QStringLiteral("数据发送失败,所选的磁盘的空间不足!");

// A full disk gets this file's own text, and every other code goes through
// exchange::SendErrorText.
void tellSendFailed(const db::DbError& e) {
    core::tell(e.code() == db::DiskFull ? DiskFullText : exchange::SendErrorText(e.code()),
               prompts::Icon::Error);
}

} // namespace

void SendTransferToStore(documents::SlipWindow& w, const dialogs::PickFolder& chooseFolder) {
    auto& s = core::session();
    // Without full rights nothing is committed or sent.
    if (!core::requireFullRights()) return;
    // The slip as the close leaves it: the zero lines purged, the damage check, the flag "1".
    w.ApplySlipGridLayout();
    // A failed commit stops the send before any check or question.
    if (!w.CommitSlip()) return;
    w.ApplySlipGridLayout();
    const QString number = w.slipNumber();
    // An empty number or a slip without lines is refused before anything is asked.
    if (number.isEmpty() || !w.hasLines()) return core::tell(NothingToSendText, prompts::Icon::Error);
    const QString remark = w.box(columns::ExtraNote)->text();
    const QString from = w.box(columns::FromWarehouse)->text();
    const QString to = w.box(columns::ToWarehouse)->text();
    // A slip whose extra note starts with the return marker is refused with the layout's marker
    // lock text.
    if (remark.startsWith(w.layout().returnMarker))
        return core::tell(w.layout().markerLockText, prompts::Icon::Error);
    const auto ask = [&](const QString& q) { return prompts::prompts().question(q, s.AppTitle); };
    try {
        // The first send fixes the main warehouse: with none recorded, the user confirms and the
        // sending warehouse becomes it; after that a slip from any other warehouse is refused.
        if (const auto main = exchange::MainWarehouseName(*s.Db)) {
            if (*main != from)
                return core::tell(QStringLiteral("发货仓库只能是：") + *main, prompts::Icon::Error);
        } else {
            if (!ask(QStringLiteral("你确定发送吗？以后所有门店就只能接收“发货仓库为") + from +
                     QStringLiteral("”发出的数据！")))
                return;
            exchange::FixMainWarehouse(*s.Db, from);
        }
        if (!ask(QStringLiteral("你确定发送此单数据吗？发送后此单将不能再修改！"))) return;
        // The confirmation row for the receiving warehouse is written under the work date before
        // the folder is chosen, so it stays even when no folder follows.
        exchange::EnsureConfirmationRow(*s.Db, to, s.WorkDate);
    } catch (const db::DbError& e) {
        // A database error in these steps ends the send with the same messages as a failed package
        // write.
        return tellSendFailed(e);
    }
    const QString folder = chooseFolder(&w, {});
    // The chosen folder kept in the shared hand-over state is cleared right after the pick,
    // whatever came back.
    core::handOver().ChosenFolder.clear();
    w.afterChildWindow();
    // An empty result ends the send with nothing written.
    if (folder.isEmpty()) return;
    try {
        // The package is built from the database path, the folder, the slip number, the receiving
        // warehouse and the company name.
        exchange::SendTransfer(*s.Db, {s.DatabasePath, folder, number, to, s.CompanyName});
    } catch (const exchange::FolderNotWritable& e) {
        return core::tell(exchange::FolderNotWritableText(e.folder), prompts::Icon::Error);
    } catch (const exchange::PackageNameTaken& e) {
        return core::tell(exchange::PackageNameTakenText(e), prompts::Icon::Error);
    } catch (const exchange::PackageInTheWay&) {
        // A package in the way gives two messages in a row: the in-use text, then the general
        // failure.
        core::tell(InUseText, prompts::Icon::Error);
        return core::tell(InUseFailedText, prompts::Icon::Error);
    } catch (const db::DbError& e) {
        // A too-long path is reported with the folder named; other database errors go to
        // tellSendFailed, where a full disk has its own text.
        if (e.code() == db::PathTooLong)
            return core::tell(exchange::PackagePathTooLongText(folder), prompts::Icon::Error);
        return tellSendFailed(e);
    }
    // Reached only after a successful send, since every failure returns earlier.
    w.ApplySlipGridLayout();
    core::tell(QStringLiteral("数据发送成功！"), prompts::Icon::Exclamation);
}

void OpenTransferSlip(QWidget* owner, const dialogs::PickFolder& chooseFolder) {
    // The folder picker is captured by value, so the callback keeps its own copy for as long as
    // the layout holds it.
    documents::SlipWindow w(owner, TransferSlipLayout([chooseFolder](documents::SlipWindow& slip) {
                                SendTransferToStore(slip, chooseFolder);
                            }));
    // The window lives on this function's stack, so it is destroyed once showModal has returned
    // and this function ends.
    ui::showModal(&w);
}

} // namespace transfers
