#pragma once
// "Form45", "商品调拔": head office's transfer slips between its warehouses (a shop is one of them), rows
// of 商品调拔. A line moves its quantity out of 发货仓库 and into 收货仓库 through the warehouse stock
// formula only; 产品明细 is never touched and no quantity is tested against a stock.
#include "dialogs/folder_chooser.h"
#include "documents/slip_window.h"
#include "documents/transfer_table.h"

namespace transfers {

// The transfer slip's layout; `send` is what its 发送 runs (none: the button is disabled).
documents::SlipLayout TransferSlipLayout(std::function<void(documents::SlipWindow&)> send = {});

// 发送: the slip shown, committed as the close does, checked, written to the folder the operator chooses
// (from `chooseFolder`, "" when cancelled) as 调拔到门店的数据.mdb and then marked sent; every refusal and
// failure is told.
void SendTransferToStore(documents::SlipWindow& w, const dialogs::PickFolder& chooseFolder);

// Opens the transfer slip over `owner`, its 发送 enabled and asking `chooseFolder` for the folder.
void OpenTransferSlip(QWidget* owner, const dialogs::PickFolder& chooseFolder);

} // namespace transfers
