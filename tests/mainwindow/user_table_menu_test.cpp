/*
 * Checks the user table menu. The new-table command asks for a field count, and the edit command
 * sets edit mode in the hand-over state. Both open their windows, Form1 and Form19, with the main
 * window as parent.
 */
#include "core/hand_over.h"
#include "core/session.h"
#include "tests/mainwindow/main_window_fixture.h"

#include <QDialog>

namespace {

TEST_F(MainWindowTest, UserTableCommandsOpenTheDesignerAndTheChooserOverTheMainWindow) {
    auto w = openMainWindow(core::CommercialKind);
    QStringList owners;
    for (const char* form : {"Form1", "Form19"})
        modals.on(QString::fromUtf8(form), [&](QDialog& d) {
            owners << (d.parentWidget() == w.get() ? QStringLiteral("main window") : QStringLiteral("other"));
        });
    ASSERT_TRUE(w->item(QStringLiteral("menu_create_table_new"))->isEnabled());
    ASSERT_TRUE(w->item(QStringLiteral("menu_create_table_edit"))->isEnabled());

    // The queued answer 3 is returned by the field count prompt and kept as text in NewFieldCount.
    prompts.type(QStringLiteral("3"));
    w->item(QStringLiteral("menu_create_table_new"))->trigger();
    EXPECT_EQ(prompts.last(), QStringLiteral("请输入字段数目"));
    EXPECT_EQ(core::handOver().NewFieldCount, QStringLiteral("3"));
    w->item(QStringLiteral("menu_create_table_edit"))->trigger();
    EXPECT_EQ(core::handOver().UserTableMode, QStringLiteral("编辑"));

    EXPECT_EQ(modals.opened(), QStringList({QStringLiteral("Form1"), QStringLiteral("Form19")}));
    EXPECT_EQ(owners, QStringList({QStringLiteral("main window"), QStringLiteral("main window")}));
    // Clears the hand-over state, so later tests start without these values.
    core::handOver() = core::HandOver();
}

} // namespace
