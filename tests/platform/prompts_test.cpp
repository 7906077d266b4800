#include "platform/prompts/prompts.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

// A question naming a long company name in Latin letters, or a message naming a deep path, stays on the
// screen: the box breaks the text into lines and shows every character of it.
TEST(Prompts, LongRunsOfLettersWrapInsideTheBox) {
    const QString name = QString(203, u'a');
    const QString path = QStringLiteral("/home/shop/numora/") + QString(120, u'b') + QStringLiteral("/DATA/");
    for (const QString& text :
         {QStringLiteral("单位名称是“") + name + QStringLiteral("”吗？"),
          QStringLiteral("数据文件夹“%1”是只读的（或没有写入权限），不能保存数据，本系统将自动退出！").arg(path)}) {
        const QString shown = prompts::wrappableText(text);
        EXPECT_EQ(QString(shown).remove(QChar(0x200B)), text);
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), shown, QMessageBox::Yes | QMessageBox::No);
        box.show();
        QApplication::processEvents();
        EXPECT_LT(box.width(), 700) << text.toStdString();
        testing_support::screenshot(&box, QStringLiteral("long_question"));
    }
    EXPECT_EQ(prompts::wrappableText(QStringLiteral("甲公司 abc")), QStringLiteral("甲公司 abc"));
}
