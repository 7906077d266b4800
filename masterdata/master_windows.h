#pragma once
// Makes the master-data windows known to the shared dialogs that open them (the pick list's "增加").
namespace masterdata {
void registerMasterDataWindows();
}
