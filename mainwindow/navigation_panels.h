#pragma once
// The navigation area as data: the six navigation buttons and, for each, its panel of picture
// buttons with their pictures, places, tool tips and commands, and the diagram's arrows and labels.
#include "mainwindow/button_pictures.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <utility>
#include <vector>

namespace mainwindow {

struct PanelButtonDef {
    int index;
    ButtonLook look;
    QPoint pos;
    QString command; // a launcher, or with `popup` a pop-up menu of the main window; empty: none
    bool popup = false;
    QString toolTip;
};

struct PanelDef {
    QString name;          // "Picture12"
    QString arrayName;     // "Picture2"
    QString imageListName; // "ImageList1"
    ButtonLook navigation; // its navigation button
    QSize size;
    std::vector<PanelButtonDef> buttons;
    std::vector<std::pair<int, int>> arrows; // from element to element
    std::vector<std::pair<QString, QPoint>> labels;
    QString command{}; // a navigation button that opens a window instead of showing its panel
};

} // namespace mainwindow
