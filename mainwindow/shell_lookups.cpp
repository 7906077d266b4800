/*
 * Each find searches the current shell's vectors in order and returns a pointer to the first
 * match, or null. The pointers stay valid only while that shell is set and unchanged. launch
 * chains the look-ups: the launcher, then its target, then the target's opener.
 */
#include "mainwindow/shell_lookups.h"

#include "core/hand_over.h"
#include "mainwindow/shell.h"

namespace mainwindow {

const MenuItemDef* findMenuItem(const QString& name) {
    for (const auto& d : shell().menu)
        if (d.name == name) return &d;
    return nullptr;
}

std::vector<const MenuItemDef*> childrenOf(const QString& parent) {
    std::vector<const MenuItemDef*> out;
    for (const auto& d : shell().menu)
        if (d.parent == parent) out.push_back(&d);
    return out;
}

const PanelDef* findPanelByArray(const QString& arrayName) {
    for (const auto& p : shell().panels)
        if (p.arrayName == arrayName) return &p;
    return nullptr;
}

const PanelButtonDef* findPanelButton(const QString& arrayName, int index) {
    const PanelDef* p = findPanelByArray(arrayName);
    if (!p) return nullptr;
    for (const auto& b : p->buttons)
        if (b.index == index) return &b;
    return nullptr;
}

const Launcher* findLauncher(const QString& name) {
    for (const auto& l : shell().launchers)
        if (l.name == name) return &l;
    return nullptr;
}

const Target* findTarget(const QString& name) {
    for (const auto& t : shell().targets)
        if (t.name == name) return &t;
    return nullptr;
}

bool isAvailable(const QString& launcherName) {
    const Launcher* l = findLauncher(launcherName);
    if (!l) return false;
    const Target* t = findTarget(l->target);
    return t && t->open;
}

// applyHandOver comes first so the window can read the launcher's values as it opens.
bool launch(const QString& launcherName, QWidget* mainWindow, QWidget* opener) {
    if (!isAvailable(launcherName)) return false;
    const Launcher& l = *findLauncher(launcherName);
    applyHandOver(l);
    QWidget* owner = l.owner == Owner::MainWindow ? mainWindow : l.owner == Owner::Opener ? opener : nullptr;
    // When setBack leaves scope, whether open returns or throws, the launcher's after-close values
    // are written back to the hand-over.
    struct SetBack {
        const Launcher& l;
        ~SetBack() { l.afterClose.applyTo(core::handOver()); }
    } setBack{l};
    findTarget(l.target)->open(owner);
    return true;
}

} // namespace mainwindow
