#pragma once
// Head office takes in a shop's returned goods ("接收门店退回商品数据"): the folder, the file held and
// read through a private working copy (its company, head office's own change log replayed on the copy,
// then the slip's shape), the journal and safety copies, the question, the slip checked against those
// taken in, the preview "Form14", then one transfer from the shop to the main warehouse marked as made
// from the shop's return and the slip recorded, in one transaction under the crash journal, the stock
// check of the products concerned, and the file removed.
#include "dialogs/folder_chooser.h"

namespace imports {

// The menu command `Door_Data_GoIn_Ware`.
void ImportStoreReturns(QWidget* owner, const dialogs::PickFolder& chooseFolder);

} // namespace imports
