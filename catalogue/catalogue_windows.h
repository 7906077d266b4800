#pragma once
// Makes the catalogue known to the windows that open it without depending on this folder: the pick
// list's "增加" and the product cells of the document lines.
namespace catalogue {
void registerCatalogueWindows();
}
