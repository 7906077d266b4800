#pragma once
// A main window's menu tree as data: every item with its parent, caption and shortcut, in menu
// order, then the pop-up menus that only the toolbars and panels show.
#include <QKeySequence>
#include <QString>
#include <vector>

namespace mainwindow {

struct MenuItemDef {
    enum Flag { Hidden = 1, Popup = 2, IndustrialOnly = 4 };
    QString name;
    QString parent;  // empty: a top menu of the menu bar, or a pop-up menu
    QString caption; // "-" is a separator
    QKeySequence key;
    int flags = 0;

    bool hidden() const { return flags & Hidden; }                 // stored hidden and never shown
    bool popup() const { return flags & Popup; }                   // a top-level menu shown only as a pop-up
    bool industrialOnly() const { return flags & IndustrialOnly; } // hidden for a commercial company
    bool separator() const { return caption == QLatin1String("-"); }
};

} // namespace mainwindow
