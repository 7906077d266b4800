#pragma once
// Makes the catalogue known as the picker of the product cells of the document lines, and the category
// dialog as the category picker of the condition query and the category lists (the target table registers
// the other windows).
namespace catalogue {
void registerCatalogueWindows();
}
