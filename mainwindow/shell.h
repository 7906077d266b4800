#pragma once
// What a main window is made from: its menu tree, toolbars, navigation panels, launchers and targets
// (data), and what it shows of the signed-in company. Each edition gives its own; the window is the same.
#include "mainwindow/button_pictures.h"
#include "mainwindow/launcher.h"
#include "mainwindow/menu_tree.h"
#include "mainwindow/navigation_panels.h"
#include "mainwindow/target.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace mainwindow {

class MainWindow;

struct ToolButtonDef {
    enum Style { Button, Separator, Placeholder, DropDown };
    QString key;
    QString caption;
    QString toolTip;
    Style style = Button;
    Glyph glyph = Glyph::None;
    QString command; // the launcher a click on the button runs; empty: none
    QString popup;   // the menu the arrow of a drop-down button pops up
};

struct ToolBarDef {
    QString name; // "Toolbar1"
    std::vector<ToolButtonDef> buttons;
};

struct Shell {
    std::vector<MenuItemDef> menu;
    std::vector<ToolBarDef> toolBars; // from top to bottom
    std::vector<PanelDef> panels;     // in the order of the navigation buttons; the first shows at start
    std::vector<Launcher> launchers;
    std::vector<Target> targets;
    QStringList statusPanels;    // object names, left to right
    QStringList statusPanelTexts; // what the panels show before the load writes them (none when empty)
    int widePanels = 2;          // how many of the last status panels share the free width
    QString activityPanel;       // the panel the timer keeps naming the active window in; empty: no timer
    QString quitCommand;         // the launcher closing the window runs
    int navigationWidth = 1600;  // twips: the navigation bar left of the panels, which centre right of it
    bool diskCheckAtLoad = true; // the load checks the disk space first (the store's login has done it)
    bool logoFollowsEveryResize = false; // Image1 keeps to the right edge at every size, not only where the
                                         // panels centre
    // Before the window shows (caption, items the company does not use), after it shows (the status
    // bar), and after the company file has loaded.
    std::function<void(MainWindow&)> beforeShow;
    std::function<void(MainWindow&)> afterShow;
    std::function<void(MainWindow&)> afterLoad;
};

// The shell of the main window this program runs: the main window is made from it and the look-ups of
// mainwindow/shell_lookups.h work on it. Each program's main sets it, and nothing else does (a test sets
// the shell it tests). Before one is set it is an empty shell.
const Shell& shell();
void setShell(const Shell& s);

// Makes every window of the shell's targets known by its name to the shared windows
// (`core::openRegisteredWindow`); the current shell stays as it is.
void registerShellWindows(const Shell& s);

} // namespace mainwindow
