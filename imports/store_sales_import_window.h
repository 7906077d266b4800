#pragma once
// Head office takes in a shop's sales ("接收门店销售数据"): the folder, the file read through a private
// working copy (its company, then its shape, head office's own change log replayed on the copy), the
// journal and safety copies, the two questions, the slips not yet taken in previewed in "Form9", then
// one stock-out document per slip, the stock and the store's confirmation booked in one transaction
// under the crash journal, the stock check of the products concerned, and the file removed.
#include "dialogs/folder_chooser.h"

namespace imports {

// The menu command `Door_Data_GoIn_Sale`; `chooseFolder` asks for the folder the shop's file was put in
// (with the prompt), "" when cancelled.
void ImportStoreSales(QWidget* owner, const dialogs::PickFolder& chooseFolder);

} // namespace imports
