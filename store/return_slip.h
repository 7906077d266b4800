#pragma once
// "Form45", "商品退库单": the shop's goods-return slips to head office, the slip window of documents/ with
// the shop's layout of its 商品调拔. A quantity takes the goods out of the shop's stock at once; a slip
// sent to head office no longer changes. The crash journal is copied at every activation; a failed copy
// ends the program.
#include "dialogs/folder_chooser.h"
#include "documents/slip_window.h"

namespace store {

// The return slip's layout; `send` is what its 发送 runs.
documents::SlipLayout StoreReturnSlipLayout(std::function<void(documents::SlipWindow&)> send);

// 发送: the slip shown (its zero lines, and those of every slip, purged first) written as
// 调拔回总店的商品数据.mdb into the folder `chooseFolder` gives and then marked sent, under the crash
// journal; every refusal is told. A failure after the question ends the program with the journal flag at "0",
// so that the next start puts the journal copy back.
void SendStoreReturnFromSlip(documents::SlipWindow& w, const dialogs::PickFolder& chooseFolder);

// Opens the return slip over `owner` on a new slip.
void OpenStoreReturnSlip(QWidget* owner, const dialogs::PickFolder& chooseFolder);

} // namespace store
