#include "core/session.h"
#include "dialogs/pick_list_dialog.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/table_rows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// The pick list as a user meets it: opened by a document's partner button, answered from the keyboard.
struct PartnerPickCase {
    const char* menuItem;
    const char* window;
    const char* button;
    const char* kind; // the partners the header offers
};

} // namespace

TEST_F(MainWindowTest, PartnerPickListTakesTheKeyboardInItsSearchBox) {
    const PartnerPickCase cases[] = {
        {"ZK_Cg", "Form18", "Command2_0", "供货单位"},
        {"menu_Xiao_Sou", "Form7", "Command1_0", "销货单位"},
    };
    auto w = openMainWindow(core::CommercialKind);
    auto& db = *core::session().Db;
    for (const char* kind : {"供货单位", "销货单位"})
        for (const char* name : {"B", "A"})
            testing_support::insertFilledRow(
                db, QStringLiteral("客户资料"),
                {{QStringLiteral("单位名称"), QString::fromUtf8(name) + QString::fromUtf8(kind)},
                 {QStringLiteral("性质"), QString::fromUtf8(kind)}});
    for (const PartnerPickCase& c : cases) {
        SCOPED_TRACE(c.window);
        const QString kind = QString::fromUtf8(c.kind);
        QStringList firstEntries;
        QStringList focused;
        bool ticked = true;
        // The first pick is answered by Enter alone, the second by a typed beginning and Enter.
        const QStringList typing{QString(), QStringLiteral("b")};
        modals.on(QStringLiteral("Form8"), [&](QDialog& d) {
            auto& p = static_cast<dialogs::PickListDialog&>(d);
            // The keys go where the freshly opened dialog has its focus.
            QWidget* f = p.focusWidget();
            ASSERT_TRUE(f);
            focused << (f == p.Combo1 ? QStringLiteral("search") : f->objectName());
            ASSERT_GT(p.List1->count(), 0);
            firstEntries << p.List1->item(0)->text();
            QTest::keyClicks(f, typing.value(focused.size() - 1));
            ticked = p.Check2->isChecked();
            QTest::keyClick(p.focusWidget(), Qt::Key_Return);
        });
        QString afterEnter;
        QString afterTyping;
        modals.on(QString::fromUtf8(c.window), [&](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("Text1_0"));
            auto* button = d.findChild<QPushButton*>(QString::fromUtf8(c.button));
            button->click();
            afterEnter = box->text();
            prompts.yes(); // 你确定修改此单的…吗？
            button->click();
            afterTyping = box->text();
        });
        w->item(QString::fromUtf8(c.menuItem))->trigger();
        EXPECT_EQ(focused, (QStringList{"search", "search"}));
        EXPECT_FALSE(ticked) << "a typed key never ticks 显示所有单位";
        // Enter in the untouched box chooses the first entry; a typed beginning chooses its entry.
        ASSERT_EQ(firstEntries.size(), 2);
        EXPECT_EQ(afterEnter, firstEntries[0]);
        EXPECT_EQ(afterTyping, QStringLiteral("B") + kind);
        modals.off(QStringLiteral("Form8")).off(QString::fromUtf8(c.window));
    }
}
