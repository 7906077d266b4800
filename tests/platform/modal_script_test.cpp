#include "platform/ui/modal.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <set>

namespace {
// Notes where each copy of itself ended, so an action can tell whether the copy running it has ended.
struct EndWatch {
    std::set<const void*>* ended;
    ~EndWatch() { ended->insert(this); }
};
} // namespace

// A window's action may script the windows it opens next and withdraw its own: what runs it stays
// alive until it returns.
TEST(ModalScript, AnActionThatRescriptsTheWindowsStaysAliveWhileItRuns) {
    std::set<const void*> ended;
    bool endedWhileRunning = true;
    ui::ModalScript modals;
    modals.on(QStringLiteral("Form1"), [watch = EndWatch{&ended}, &endedWhileRunning, &modals](QDialog&) {
        // Everything the check needs is taken out of the action before the script changes.
        std::set<const void*>* seen = watch.ended;
        const void* running = &watch;
        bool* result = &endedWhileRunning;
        ui::ModalScript* script = &modals;
        for (int i = 0; i < 64; ++i) script->on(QStringLiteral("Later%1").arg(i), [](QDialog&) {});
        for (int i = 0; i < 64; ++i) script->off(QStringLiteral("Later%1").arg(i));
        script->off(QStringLiteral("Form1"));
        *result = seen->count(running) > 0;
    });
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("Form1"));
    ui::showModal(&dialog);
    EXPECT_FALSE(endedWhileRunning);
    EXPECT_TRUE(modals.unrun().isEmpty());
}
