#pragma once
// Makes the catalogue known as the picker of the product cells of the document lines (the target table
// registers its window).
namespace catalogue {
void registerCatalogueWindows();
}
