/*
 * Opens the shared windows (the table browser, the warehouse stock list, the category dialog) with
 * the store's options, builds the journal policy of the shop's slip windows, and registers the
 * store's pickers so that the shared windows can reach them. Each window is made on the stack and
 * shown modally, so it lives only while it is open. The category picker sets `CategoryPickMode` in
 * the hand-over before it makes the dialog, then returns what the user picked, which may be
 * nothing.
 */
#include "store/store_windows.h"

#include "catalogue/category_tree_dialog.h"
#include "core/hand_over.h"
#include "core/ui/value_target.h"
#include "core/window_openers.h"
#include "documents/document_window.h"
#include "masterdata/base_data_browser.h"
#include "platform/ui/modal.h"
#include "stocklists/warehouse_stock_list.h"

namespace store {

void OpenTableBrowser(QWidget* owner) {
    masterdata::BaseDataBrowser w(owner, masterdata::BrowserOptions::store(core::handOver().BaseTableName));
    ui::showModal(&w);
}

void PickFromTable(QWidget* owner, const QString& table, const core::ui::ValueTarget& target) {
    masterdata::BaseDataBrowser w(owner, masterdata::BrowserOptions::store(table, true, target));
    ui::showModal(&w);
}

void OpenStockList(QWidget* owner) {
    stocklists::ShowWarehouseStockList(
        owner, stocklists::StockListOptions::shop(nullptr, core::handOver().ProductQueryMode));
}

company::JournalPolicy ShopDocumentJournal() {
    // One end-program text serves twice: as the base policy's failure text and as the text for a
    // failed flag lowering. Only a failed copy gets the gentler re-login text set below.
    const QString failed = QStringLiteral("操作失败,本系统将自动退出，请重登陆后再试一次！");
    company::JournalPolicy p = documents::DocumentJournal(failed, company::AfterCopyFailure::EndProgram);
    p.texts.copyFailed = QStringLiteral("操作失败，请重登陆本系统后再试一次！");
    p.texts.flagDownFailed = failed;
    return p;
}

void registerStorePickers() {
    core::registerValuePicker(QStringLiteral("BaseDataBrowser"), PickFromTable);
    core::registerLinePicker(
        QStringLiteral("WarehouseStockList"), [](QWidget* o, core::DocumentLineTarget& line) {
            stocklists::ShowWarehouseStockList(o, stocklists::StockListOptions::shop(&line));
        });
    core::registerCategoryPicker([](QWidget* owner) -> std::optional<core::PickedCategory> {
        core::handOver().CategoryPickMode = true;
        catalogue::CategoryTreeDialog d(owner, std::nullopt, catalogue::CategoryDialogOptions::store());
        ui::showModal(&d);
        return d.picked();
    });
}

} // namespace store
