/*
 * Registers two pickers, each opened modally after its hand-over flag is set: the catalogue as the
 * line picker named "ProductCatalogue", and the category tree dialog as the category picker, which
 * returns its picked() result.
 */
#include "catalogue/catalogue_windows.h"

#include "catalogue/category_tree_dialog.h"
#include "catalogue/product_catalogue.h"
#include "core/hand_over.h"
#include "core/window_openers.h"
#include "platform/ui/modal.h"

namespace catalogue {

void registerCatalogueWindows() {
    core::registerLinePicker(QStringLiteral("ProductCatalogue"),
                             [](QWidget* owner, core::DocumentLineTarget& line) {
                                 // Cleared before the window is built, so the catalogue knows it
                                 // was opened from a document line and not from the menu.
                                 core::handOver().OpenedFromMenu = false;
                                 ProductCatalogue w(owner, &line);
                                 ui::showModal(&w);
                             });
    core::registerCategoryPicker([](QWidget* owner) -> std::optional<core::PickedCategory> {
        core::handOver().CategoryPickMode = true;
        CategoryTreeDialog d(owner);
        ui::showModal(&d);
        return d.picked();
    });
}

} // namespace catalogue
