/*
 * Describes head office's transfer slip (商品调拔) for the shared slip window and opens it.
 * TransferTable builds the table description once, on its first call. TransferSlipLayout copies
 * that description into a layout with the header boxes and their pick lists, the rules between
 * boxes, every message text, the stock effect and the send step it is given. OpenTransferSlip
 * shows a window of that layout and returns when the window closes.
 */
#include "documents/transfer_slip.h"

#include "core/schema_names.h"
#include "platform/ui/modal.h"

namespace documents {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;

// One text serves all four actions a sent slip refuses: header edit, adding a line, cell edit and
// delete.
const QString SentText = QStringLiteral("此商品调拔单已发送！不能再修改。");

} // namespace

const DocumentTable& TransferTable() {
    // The lambda runs only on the first call. Every later call returns the same object.
    static const DocumentTable t = [] {
        DocumentTable d;
        d.table = tables::TransferSlips;
        d.number = columns::TransferNumber;
        d.date = columns::TransferDate;
        d.warehouse = columns::FromWarehouse;
        d.person = columns::HandledBy;
        // A transfer carries quantities only, so it has no price or total column.
        d.price.clear();
        d.total.clear();
        d.header = {columns::ExtraNote, columns::FromWarehouse, columns::ToWarehouse, columns::HandledBy};
        d.freeText = {columns::Remark};
        // The grid hides the first five product-key columns, then the slip's number, note, date,
        // both warehouses and the sent flag.
        d.hidden = DocumentTable::productKey().mid(0, 5);
        d.hidden << columns::TransferNumber << columns::ExtraNote << columns::TransferDate
                 << columns::FromWarehouse << columns::ToWarehouse << columns::Sent;
        d.buttons = {columns::ProductName, columns::Quantity, columns::Remark};
        return d;
    }();
    return t;
}

SlipLayout TransferSlipLayout(std::function<void(SlipWindow&)> send) {
    using Picker = SlipHeaderBox::Picker;
    SlipLayout l;
    l.table = TransferTable();
    l.objectName = QStringLiteral("Form45");
    l.caption = QStringLiteral("商品调拔");
    // Each box gives a column, how it is picked and, for a pick list, the table and column its
    // choices come from. Both warehouse boxes choose from the warehouses' names. The number box
    // has no picker.
    l.boxes = {{columns::ExtraNote, Picker::TextEntry, {}, {}},
               {columns::TransferNumber, Picker::None, {}, {}},
               {columns::FromWarehouse, Picker::PickList, tables::Warehouses, columns::WarehouseName},
               {columns::ToWarehouse, Picker::PickList, tables::Warehouses, columns::WarehouseName},
               {columns::HandledBy, Picker::PickList, tables::Staff, columns::PersonName}};
    // Both warehouses and the handler must be filled, and the two warehouses must differ. When
    // they match, sameValueText is shown.
    l.requiredBoxes = {columns::FromWarehouse, columns::ToWarehouse, columns::HandledBy};
    l.distinctBoxes = {columns::FromWarehouse, columns::ToWarehouse};
    l.sameValueText = QStringLiteral("“发货仓库”和“收货仓库”不能是同一个仓库！");
    // A new line starts with the sent flag at "0" and a remark of one blank.
    l.newLineValues = {{columns::Sent, QStringLiteral("0")}, {columns::Remark, QStringLiteral(" ")}};
    l.deleteKey = QStringLiteral("Table_Delete");
    l.deleteTip = QStringLiteral("删除表格中的当前行");
    l.openTip = QStringLiteral("调入指定的商品调拔单");
    l.previousTip = QStringLiteral("调入上张商品调拔单");
    l.nextTip = QStringLiteral("调入下张商品调拔单");
    l.numberPrompt = QStringLiteral("请输入调拔单号");
    l.numberLengthText = QStringLiteral("调拔单号是九位数字，请重新输入！");
    l.missingNumberText = QStringLiteral("此调拔单号不存在，或已被删除！");
    l.limitText = QStringLiteral("已经填制了999999999张调拔单，不能再填制！");
    l.nextLimitText = l.limitText;
    // The marker text of a slip booked from a shop's returns. The next two texts, by their
    // wording, refuse edits to such a slip and refuse typing the marker by hand.
    l.returnMarker = QStringLiteral("此单为分店退库商品！分店单据编号：");
    l.markerLockText = QStringLiteral("此单为接收分店退回商品的数据！不能修改。");
    l.markerEntryText = QStringLiteral("输入的值无效，不能输入“此单为分店退库商品！分店单据编号：”这样的值");
    l.sentTexts = {{SlipAction::Header, SentText},
                   {SlipAction::Add, SentText},
                   {SlipAction::Cell, SentText},
                   {SlipAction::Delete, SentText}};
    // Lines are picked from the stock list of the warehouse named in the 发货仓库 box.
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
    // The caller supplies the send step. OpenTransferSlip passes no argument and relies on the
    // parameter's default.
    l.send = std::move(send);
    l.lowerNotes = {
        QStringLiteral("说明：如果商品是从一个销售门店直接调拔到另一个销售门店。则调出商品的门店应先将商品数"
                       "据退回总店，"),
        QStringLiteral("再由总店将该商品数据调拔到另一销售门店。")};
    l.stockEffect = stock::StockEffectKind::Transfer;
    l.journalCopyFailure = JournalCopyFailure::GoOn;
    l.closeFailedText = QStringLiteral("此次操作失败，系统将自动退出，请重新登陆后再操作！");
    return l;
}

void OpenTransferSlip(QWidget* owner) {
    // The window lives on this stack frame. showModal returns only when it closes, so it outlives
    // the call.
    SlipWindow w(owner, TransferSlipLayout());
    ui::showModal(&w);
}

} // namespace documents
