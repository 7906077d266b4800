#pragma once
// The controls of a window that shows a received file before it is taken in: the print, export,
// calculator and exit toolbar, the blue heading, the grid, and the accept and cancel buttons. Each window
// connects the buttons to its own steps.
#include <QString>

class QDialog;
class QLabel;
namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace core {

struct ReceivedFilePreview {
    ui::KeyedToolBar* tools;  // Toolbar3
    QLabel* heading;          // Label1
    ui::DataGrid* grid;       // DBGrid1
    ui::KeyedToolBar* accept; // Toolbar1 "接收数据"
    ui::KeyedToolBar* cancel; // Toolbar2 "取消接收"
};

// Sizes the dialog and lays the controls out on it. `headingWidth` in twips; `toolGaps` puts the
// separators between the toolbar's groups.
ReceivedFilePreview BuildReceivedFilePreview(QDialog* dialog, const QString& heading, int headingWidth,
                                             bool toolGaps);

} // namespace core
