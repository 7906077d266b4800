/*
 * Registers the "BaseDataBrowser" opener, which shows a head-office browser modally over the given
 * owner.
 */
#include "masterdata/master_windows.h"

#include "core/window_openers.h"
#include "masterdata/base_data_browser.h"
#include "platform/ui/modal.h"

namespace masterdata {

void registerMasterDataWindows() {
    core::registerWindowOpener(QStringLiteral("BaseDataBrowser"), [](QWidget* owner) {
        BaseDataBrowser w(owner);
        ui::showModal(&w);
    });
}

} // namespace masterdata
