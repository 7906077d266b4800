/*
 * Registers the stock windows by name with core's opener registries, so other folders can open
 * them. The warehouse stock list is registered twice: once as a plain window with no target line,
 * and once as a picker that fills a document line.
 */
#include "stock/stock_windows.h"

#include "core/window_openers.h"
#include "stock/group_field_chooser.h"
#include "stock/product_distribution.h"
#include "stock/warehouse_stock_list.h"

namespace stock {

void registerStockWindows() {
    core::registerWindowOpener(QStringLiteral("ProductDistribution"), ShowProductDistribution);
    core::registerWindowOpener(QStringLiteral("WarehouseStockList"),
                               [](QWidget* owner) { ShowWarehouseStockList(owner, nullptr); });
    core::registerLinePicker(QStringLiteral("WarehouseStockList"),
                             [](QWidget* owner, core::DocumentLineTarget& line) { ShowWarehouseStockList(owner, &line); });
    core::registerWindowOpener(QStringLiteral("GroupFieldChooser"), ShowGroupFieldChooser);
}

} // namespace stock
