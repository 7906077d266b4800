/*
 * Fits the shop's goods-return slip into the shared slip window. StoreReturnSlipLayout fills a
 * SlipLayout with the slip's table, header boxes, line defaults, texts and stock effect, plus the
 * send callback. OpenStoreReturnSlip binds that callback to the folder chooser and shows the
 * window modally. SendStoreReturnFromSlip packs the send into a company::JournalledChange whose
 * hooks share the slip number and the folder through captured locals. It then runs the change with
 * company::RunJournalled and tells success only when the run reports Done.
 */
#include "store/return_slip.h"

#include "company/journal.h"
#include "core/hand_over.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "exchange/package_writer.h"
#include "platform/db/db_error.h"
#include "platform/db/path_limit.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"
#include "store/return_slip_rules.h"
#include "store/store_windows.h"

namespace store {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;
using documents::SlipAction;
using documents::SlipLayout;

// One text serves both header edits and added lines on a sent slip.
const QString HeaderSentText = QStringLiteral("此单的数据已经发出，不能再修改！");

// The send's messages.
const QString NothingToSendText = QStringLiteral("此调拔单还没有数据不能发送！");
const QString CopyFailedText = QStringLiteral("发送退回商品数据失败，请重登陆本系统后再试一次！");
const QString ConfirmedText = QStringLiteral("此退库单已发出，并且总店已成功接收，不能再次发送！");
const QString SendQuestion =
    QStringLiteral("你确定发送此单的数据吗？发送后将不能再修改此单！并且你的库存商品将减少相应数量！");
const QString InUseText =
    QStringLiteral("在所选目录下还存在上次的退库数据,并处于打开状态导致本次发送数据失败!");
const QString DiskFullText = QStringLiteral("数据发送失败,所选磁盘的空间不足!");
const QString SendFailedText = QStringLiteral("发送退回商品数据失败,本系统将自动退出，请重登陆后再试一次！");

} // namespace

SlipLayout StoreReturnSlipLayout(std::function<void(documents::SlipWindow&)> send) {
    using Picker = documents::SlipHeaderBox::Picker;
    SlipLayout l;
    l.table = StoreReturnTable();
    l.objectName = QStringLiteral("Form45");
    l.caption = QStringLiteral("商品退库单");
    l.boxes = {{columns::ExtraNote, Picker::TextEntry, {}, {}},
               {columns::ReturnNumber, Picker::None, {}, {}},
               {columns::HandledBy, Picker::PickList, tables::Staff, columns::PersonName}};
    // Only the handler must be filled before a line is added; the note is free text and the return
    // number has no picker.
    l.requiredBoxes = {columns::HandledBy};
    // New lines start unsent, and their remark is a single space rather than empty.
    l.newLineValues = {{columns::Sent, QStringLiteral("0")}, {columns::Remark, QStringLiteral(" ")}};
    // The two warehouses come from the first transfer receipt, which binds the shop.
    l.lineValuesFromBooks = [](db::Database& db) -> SlipLayout::BookValues {
        const ReturnWarehouses w = ReadReturnWarehouses(db);
        if (vb::Trim(w.shop).isEmpty()) return {{}, ReturnNotBoundText};
        return {{{columns::FromWarehouse, w.shop}, {columns::ToWarehouse, vb::BlankIfEmpty(w.main)}}, {}};
    };
    l.deleteKey = QStringLiteral("Rec_Delete");
    l.deleteTip = QStringLiteral("删除表格中当前行");
    l.openTip = QStringLiteral("调入指定出库单");
    l.previousTip = QStringLiteral("调入上张出库单");
    l.nextTip = QStringLiteral("调入下单出库单");
    l.numberPrompt = QStringLiteral("请输入退库单号");
    l.numberLengthText = QStringLiteral("退库单号是九位数字，请重新输入！");
    l.missingNumberText = QStringLiteral("此退库单号不存在，或已被删除！");
    l.limitText = QStringLiteral("已经填制了999999999张调拔单，不能再填制！");
    l.nextLimitText = QStringLiteral("已经填制了999999999张退库单，不能再填制！");
    l.sentTexts = {{SlipAction::Header, HeaderSentText},
                   {SlipAction::Add, HeaderSentText},
                   {SlipAction::Cell, QStringLiteral("此商品调拔单已发送！不能再修改。")},
                   {SlipAction::Delete, QStringLiteral("此商品退库单已发送！不能再修改。")}};
    l.linePicker = QStringLiteral("WarehouseStockList");
    l.noProductText = QStringLiteral("请先输入“产品名称”！");
    l.badProductText = QStringLiteral("没有正确选“产品名称”，请删除此行后再添加！");
    l.deleteColumn = columns::Unit;
    l.productAfterNoProduct = true;
    l.blankAfterPick = true;
    l.sendNotes = {QStringLiteral("说明：将此调拔单的数据发"), QStringLiteral("送回总店的仓库")};
    l.explainText = QStringLiteral("将此单数据发送回总店后！本门店的库存商品将减少此单表格里的相应数量！");
    l.send = std::move(send);
    l.stockEffect = stock::StockEffectKind::ShopReturn;
    l.journal = ShopDocumentJournal();
    return l;
}

void SendStoreReturnFromSlip(documents::SlipWindow& w, const dialogs::PickFolder& chooseFolder) {
    auto& s = core::session();
    if (!s.Db) return;
    // Any failure after the slip is known ends the program; the flag, "0" while the window is open, stays as
    // it is, so the next start puts the journal copy back.
    company::JournalledChange send;
    send.policy.texts.copyFailed = CopyFailedText;
    send.policy.texts.flagDownFailed = SendFailedText;
    send.policy.texts.flagUpFailed = SendFailedText;
    send.policy.texts.workFailed = SendFailedText;
    send.policy.texts.diskFull = DiskFullText;
    // Filled by beforeCopy and whileFlagDown and read by afterCopy and work, so those readers
    // depend on the filling hooks having run first.
    QString number, folder;
    send.beforeCopy = [&](db::Database& db) {
        // The grid is applied again after the purge so that slipNumber and hasLines see the slip
        // without its zero-quantity lines; the purge covers every slip, not only this one.
        w.ApplySlipGridLayout();
        PurgeZeroReturnLines(db);
        w.ApplySlipGridLayout();
        number = w.slipNumber();
        // A slip with no number or no lines stops before any question is asked.
        if (number.isEmpty() || !w.hasLines()) return company::JournalStep::stop(NothingToSendText);
        return company::JournalStep::go();
    };
    send.afterCopy = [&](db::Database& db) {
        // A slip head office has confirmed is refused without asking; otherwise the user's answer
        // decides.
        if (ReturnSlipConfirmed(db, number)) return company::JournalStep::stop(ConfirmedText);
        return company::JournalStep::goIf(core::ask(SendQuestion));
    };
    // A cancelled folder leaves the flag to the window, which holds it at "0".
    send.keepFlagWhenStopped = true;
    send.whileFlagDown = [&](db::Database&) {
        // After the chooser closes, the hand-over's ChosenFolder is cleared and afterChildWindow
        // is called; an empty folder means cancelled and stops the run.
        folder = chooseFolder(&w, {});
        core::handOver().ChosenFolder.clear();
        w.afterChildWindow();
        return company::JournalStep::goIf(!folder.isEmpty());
    };
    // The file is written and then marked sent in its own transaction.
    send.workInTransaction = false;
    send.work = [&](db::Database& db) {
        // Each package error is told in its own words and then rethrown as ChangeFailed carrying
        // SendFailedText.
        try {
            WriteStoreReturn(db, {s.DatabasePath, folder, number, s.CompanyName});
        } catch (const exchange::FolderNotWritable& e) {
            core::tell(exchange::FolderNotWritableText(e.folder), prompts::Icon::Error);
            throw company::ChangeFailed{SendFailedText};
        } catch (const exchange::PackageNameTaken& e) {
            core::tell(exchange::PackageNameTakenText(e), prompts::Icon::Error);
            throw company::ChangeFailed{SendFailedText};
        } catch (const exchange::PackageInTheWay&) {
            core::tell(InUseText, prompts::Icon::Error);
            throw company::ChangeFailed{SendFailedText};
        } catch (const db::DbError& e) {
            if (e.code() == db::PathTooLong) {
                core::tell(exchange::PackagePathTooLongText(folder), prompts::Icon::Error);
                throw company::ChangeFailed{SendFailedText};
            }
            // A full disk is told by the journal's policy (DiskFullText), any other error here by its
            // number, before the ending that follows every failure of the send.
            if (e.code() != db::DiskFull) core::tell(exchange::SendErrorText(e.code()), prompts::Icon::Error);
            throw;
        }
        // Reached only after WriteStoreReturn returned, so the grid is shown again with the slip
        // as written and marked.
        w.ApplySlipGridLayout();
    };
    // Only Done brings the success message; stops and failures carry their own texts from the
    // hooks and the policy.
    if (company::RunJournalled(*s.Db, send) != company::JournalOutcome::Done) return;
    core::tell(QStringLiteral("库存商品数据退回成功！"), prompts::Icon::Exclamation);
}

void OpenStoreReturnSlip(QWidget* owner, const dialogs::PickFolder& chooseFolder) {
    // The lambda holds its own copy of chooseFolder, so the layout's send does not depend on the
    // caller's reference.
    documents::SlipWindow w(owner, StoreReturnSlipLayout([chooseFolder](documents::SlipWindow& slip) {
                                SendStoreReturnFromSlip(slip, chooseFolder);
                            }));
    ui::showModal(&w);
}

} // namespace store
