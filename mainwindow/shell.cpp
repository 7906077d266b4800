/*
 * Keeps a pointer to the caller's shell, which must outlive its use; until one is set, a static
 * empty shell answers.
 */
#include "mainwindow/shell.h"

#include "core/window_openers.h"

namespace mainwindow {
namespace {
const Shell& emptyShell() {
    static const Shell s;
    return s;
}
const Shell* current = nullptr;
} // namespace

const Shell& shell() {
    return current ? *current : emptyShell();
}

void setShell(const Shell& s) {
    current = &s;
}

void registerShellWindows(const Shell& s) {
    for (const Target& t : s.targets)
        if (t.open && !t.formName.isEmpty()) core::registerWindowOpener(t.name, t.open);
}

} // namespace mainwindow
