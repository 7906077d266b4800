/*
 * Tests the dialog that lists user-built tables so one can be deleted or opened in the browser.
 * SetUp creates two tables through CreateUserTable and sets the hand-over mode before each picker
 * is loaded. The list shows names without their prefix. Toolbar1's append1 deletes the chosen
 * table after a rights check and a confirmation. Enter and double-click open the browser dialog
 * titled with the prefixed name, and append3 or Toolbar3's NO close the dialog as rejected.
 */
#include "core/hand_over.h"
#include "core/session.h"
#include "masterdata/user_table_picker.h"
#include "masterdata/user_tables.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screenshot.h"

#include <QListWidget>
#include <QTest>

using namespace masterdata;

namespace {

class UserTablePickerTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲"), core::CommercialKind);
        // UserTableName adds the prefix that the picker strips when listing.
        for (const char* name : {"商品", "车辆"})
            CreateUserTable(db(), UserTableName(QString::fromUtf8(name)),
                            {{QStringLiteral("名称"), db::FieldType::Text}});
        core::handOver().UserTableMode = QStringLiteral("编辑");
    }
    db::Database& db() { return *core::session().Db; }

    // List texts in display order.
    QStringList lines(const UserTablePicker& w) {
        QStringList out;
        for (int i = 0; i < w.List1->count(); ++i)
            out << w.List1->item(i)->text();
        return out;
    }
    void select(UserTablePicker& w, const QString& line) {
        // An exact match is required; a missing line sets no current item.
        w.List1->setCurrentItem(w.List1->findItems(line, Qt::MatchExactly).value(0));
    }
};

TEST_F(UserTablePickerTest, ListsTheUserTablesWithoutTheirPrefix) {
    UserTablePicker w;
    // The list is filled only by a successful Form_Load.
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.objectName(), QStringLiteral("Form19"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("选择自建表"));
    EXPECT_EQ(lines(w), QStringList({QStringLiteral("商品"), QStringLiteral("车辆")}));
    w.show();
    testing_support::screenshot(&w, QStringLiteral("Form19"));
}

// Answering no keeps the table. Answering yes drops only the chosen table, removes its line and
// leaves nothing selected.
TEST_F(UserTablePickerTest, DeletesTheChosenTableAfterYes) {
    UserTablePicker w;
    ASSERT_TRUE(w.Form_Load());
    select(w, QStringLiteral("商品"));
    prompts.no();
    w.Toolbar1->press(QStringLiteral("append1"));
    EXPECT_EQ(prompts.last(), QStringLiteral("你确定删除吗？删除后该数据将不能恢复！"));
    EXPECT_TRUE(db().hasTable(QStringLiteral("用户自建_商品")));

    prompts.yes();
    w.Toolbar1->press(QStringLiteral("append1"));
    EXPECT_FALSE(db().hasTable(QStringLiteral("用户自建_商品")));
    EXPECT_TRUE(db().hasTable(QStringLiteral("用户自建_车辆")));
    EXPECT_EQ(lines(w), QStringList{QStringLiteral("车辆")});
    EXPECT_TRUE(w.List1->selectedItems().isEmpty());
}

TEST_F(UserTablePickerTest, DeleteRefusedWithoutRightsOrChoice) {
    {
        core::session().OperatorLevel = QStringLiteral("2");
        UserTablePicker w;
        ASSERT_TRUE(w.Form_Load());
        select(w, QStringLiteral("商品"));
        // Level "2" is refused before any confirmation, so the rights message is the only prompt
        // and both tables remain.
        w.Toolbar1->press(QStringLiteral("append1"));
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("你的权限不能操作此功能！")});
        EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Question);
        EXPECT_EQ(prompts.shown().back().title, core::session().AppTitle);
        EXPECT_EQ(UserTableNames(db()).size(), 2);
    }
    prompts.clear();
    core::session().OperatorLevel = QStringLiteral("1");
    UserTablePicker w;
    ASSERT_TRUE(w.Form_Load());
    // With no line chosen, delete asks for a choice, and OK on Toolbar2 shows its own message.
    w.Toolbar1->press(QStringLiteral("append1"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("请选择要删除的表！")});
    prompts.clear();
    w.Toolbar2->press(QStringLiteral("OK"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("请正确选择上面的表")});
    EXPECT_EQ(UserTableNames(db()).size(), 2);
}

// Enter on one line and a double-click on another each open the browser, which the handler records
// by title. AttrTable keeps the prefixed name of the last one, and the picker stays open with its
// list unchanged.
TEST_F(UserTablePickerTest, EnterAndDoubleClickOpenTheChosenTableInTheBrowser) {
    QStringList browsed;
    modals.on(QStringLiteral("Form10"), [&](QDialog& d) { browsed << d.windowTitle(); });
    UserTablePicker w;
    ASSERT_TRUE(w.Form_Load());
    w.show();
    select(w, QStringLiteral("车辆"));
    QTest::keyClick(w.List1, Qt::Key_Return);
    select(w, QStringLiteral("商品"));
    const QRect line = w.List1->visualItemRect(w.List1->currentItem());
    QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(w.List1->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_EQ(browsed, QStringList({QStringLiteral("用户自建_车辆"), QStringLiteral("用户自建_商品")}));
    EXPECT_EQ(core::handOver().AttrTable, QStringLiteral("用户自建_商品"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(lines(w), QStringList({QStringLiteral("商品"), QStringLiteral("车辆")}));
}

TEST_F(UserTablePickerTest, EitherQuitButtonCloses) {
    // Unary plus turns each captureless lambda into a function pointer, so the braced list has a
    // single element type.
    for (auto press : {+[](UserTablePicker& w) { w.Toolbar1->press(QStringLiteral("append3")); },
                       +[](UserTablePicker& w) { w.Toolbar3->press(QStringLiteral("NO")); }}) {
        UserTablePicker w;
        ASSERT_TRUE(w.Form_Load());
        w.show();
        press(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
}

} // namespace
