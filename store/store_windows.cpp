#include "store/store_windows.h"

#include "catalogue/category_tree_dialog.h"
#include "core/hand_over.h"
#include "core/ui/value_target.h"
#include "core/window_openers.h"
#include "masterdata/base_data_browser.h"
#include "platform/ui/modal.h"
#include "stocklists/warehouse_stock_list.h"

namespace store {

void OpenTableBrowser(QWidget* owner) {
    masterdata::BaseDataBrowser w(owner, masterdata::BrowserOptions::store(core::handOver().BaseTableName));
    ui::showModal(&w);
}

void PickFromTable(QWidget* owner, const QString& table, const core::ValueTarget& target) {
    masterdata::BaseDataBrowser w(owner, masterdata::BrowserOptions::store(table, true, target));
    ui::showModal(&w);
}

void OpenStockList(QWidget* owner) {
    stock::ShowWarehouseStockList(owner,
                                  stock::StockListOptions::shop(nullptr, core::handOver().ProductQueryMode));
}

void registerStorePickers() {
    core::registerValuePicker(QStringLiteral("BaseDataBrowser"), PickFromTable);
    core::registerLinePicker(QStringLiteral("WarehouseStockList"),
                             [](QWidget* o, core::DocumentLineTarget& line) {
                                 stock::ShowWarehouseStockList(o, stock::StockListOptions::shop(&line));
                             });
    core::registerCategoryPicker([](QWidget* owner) -> std::optional<core::PickedCategory> {
        core::handOver().CategoryPickMode = true;
        catalogue::CategoryTreeDialog d(owner, std::nullopt, catalogue::CategoryDialogOptions::store());
        ui::showModal(&d);
        return d.picked();
    });
}

} // namespace store
