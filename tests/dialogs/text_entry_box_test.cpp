/*
 * Tests the text entry dialog that ShowTextEntryBox opens over a line edit. The fixture registers
 * a handler for Form13 with modals. That handler records the dialog's starting text and runs the
 * test's inside callback while the dialog is open, and open() sets handOver().EntryText before
 * showing the box. The tests check that accepting writes the text unchanged, that a blank box
 * writes one space, that quitting leaves the target alone, and that Enter adds a line.
 */
#include "core/hand_over.h"
#include "dialogs/text_entry_box.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace core;
using namespace core::ui;
using namespace dialogs;

namespace {

class TextEntryBoxTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        owner = new QWidget; // closed by the fixture with every window a test leaves
        owner->show();
        // The target starts with 原来的, so a test can tell whether anything was written to it.
        box = new QLineEdit(owner);
        box->setText(QStringLiteral("原来的"));
        // startText is taken before inside runs, so it holds the text the dialog opened with, not
        // the text a test typed.
        modals.on(QStringLiteral("Form13"), [this](QDialog& d) {
            auto& f = dynamic_cast<TextEntryBox&>(d);
            startText = f.Text1->toPlainText();
            if (inside) inside(f);
        });
    }
    void open(const QString& entryText) {
        // EntryText has to be set before the dialog is shown, because the dialog starts with that
        // text.
        handOver().EntryText = entryText;
        ShowTextEntryBox(owner, ValueTarget::of(box));
    }
    QWidget* owner = nullptr;
    QLineEdit* box = nullptr;
    std::function<void(TextEntryBox&)> inside;
    QString startText;
};

} // namespace

TEST_F(TextEntryBoxTest, AcceptingWritesTheTextAsTypedAndABlankBoxAsOneSpace) {
    struct Case {
        const char* what;
        QString typed, expected;
    };
    const Case cases[] = {
        {"an empty box writes the blank text", QString(), QStringLiteral(" ")},
        {"spaces only write the blank text", QStringLiteral("   "), QStringLiteral(" ")},
        {"leading and trailing spaces are kept", QStringLiteral("  红色 外壳  "),
         QStringLiteral("  红色 外壳  ")},
        {"several lines are written whole", QStringLiteral("第一行\n第二行\n"),
         QStringLiteral("第一行\n第二行\n")},
    };
    for (const Case& c : cases) {
        // Capturing c by reference is fine here, because open() returns only after the dialog has
        // closed, all within the same loop pass.
        inside = [&](TextEntryBox& f) {
            f.Text1->setPlainText(c.typed);
            // append1 is the 选择 button, which accepts the text and closes the dialog.
            f.Toolbar1->press(QStringLiteral("append1"));
            EXPECT_FALSE(f.isVisible()) << c.what;
        };
        open(QStringLiteral("原来的"));
        EXPECT_EQ(box->text(), c.expected) << c.what;
    }
}

TEST_F(TextEntryBoxTest, StartsWithTheEntryTextAndQuitLeavesTheOpenersControl) {
    inside = [&](TextEntryBox& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("录入框"));
        EXPECT_EQ(f.Label1->text(), QStringLiteral("请输入数据："));
        EXPECT_EQ(f.Toolbar1->keys(), (QStringList{QStringLiteral("append0"), QStringLiteral("append1"),
                                                   QStringLiteral("append2")}));
        EXPECT_EQ(f.Toolbar1->button(QStringLiteral("append1"))->text(), QStringLiteral("选择"));
        EXPECT_EQ(f.Toolbar1->button(QStringLiteral("append1"))->toolTip(), QStringLiteral("选入所输入内容"));
        testing_support::screenshot(&f, QStringLiteral("Form13"));
        f.Text1->setPlainText(QStringLiteral("改过的"));
        // Pressing append0 leaves the dialog open, and append2 then closes it without writing, so
        // the target keeps 原来的.
        f.Toolbar1->press(QStringLiteral("append0"));
        EXPECT_TRUE(f.isVisible()) << "the first 选择 does nothing";
        f.Toolbar1->press(QStringLiteral("append2"));
        EXPECT_FALSE(f.isVisible());
    };
    open(QStringLiteral("起始 文本"));
    EXPECT_EQ(startText, QStringLiteral("起始 文本"));
    EXPECT_EQ(box->text(), QStringLiteral("原来的"));
}

TEST_F(TextEntryBoxTest, EnterStartsANewLineAndDoesNotAccept) {
    inside = [&](TextEntryBox& f) {
        // Pending events are handled before the keys are sent to the dialog.
        QApplication::processEvents();
        f.Text1->moveCursor(QTextCursor::End);
        QTest::keyClick(f.Text1, Qt::Key_Return);
        QTest::keyClicks(f.Text1, QStringLiteral("b"));
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Text1->toPlainText(), QStringLiteral("a\nb"));
        f.Toolbar1->press(QStringLiteral("append1"));
    };
    open(QStringLiteral("a"));
    // The line break typed with Enter is written to the target along with the rest of the text.
    EXPECT_EQ(box->text(), QStringLiteral("a\nb"));
}
