#pragma once
// A list of check boxes in columns.
class QListWidget;

namespace ui {

// Lays a list of check boxes out in columns of the given width, filled top to bottom; each row is as high
// as a check box with its text needs in the list's font, so none is cut.
void checkBoxColumns(QListWidget* list, int columnWidth);

} // namespace ui
