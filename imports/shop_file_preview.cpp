/*
 * Gives the shared preview its load and its closing behaviour. load keeps OK disabled unless the
 * disk check passes and loadRows succeeds. Both ways of closing detach the grid's recordset before
 * the dialog closes.
 */
#include "imports/shop_file_preview.h"

#include "company/disk_guard.h"
#include "platform/db/recordset.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"

namespace imports {

void ShopFilePreview::load() {
    Toolbar1->button(QStringLiteral("OK"))->setEnabled(false);
    if (!company::CheckDiskSpace()) {
        ended_ = true;
        return;
    }
    loaded_ = loadRows();
    Toolbar1->button(QStringLiteral("OK"))->setEnabled(loaded_);
}

void ShopFilePreview::acceptFile() {
    if (!loaded_) return;
    accepted_ = true;
    DBGrid1->setRecordset(db::Recordset());
    accept();
}

void ShopFilePreview::cancelFile() {
    accepted_ = false;
    DBGrid1->setRecordset(db::Recordset());
    reject();
}

} // namespace imports
