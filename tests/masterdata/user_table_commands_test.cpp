/*
 * Drives the user-table commands end to end through scripted modal dialogs. SetUp registers one
 * handler per dialog name; each handler calls a std::function the test assigns before running the
 * command, so a test can nest handlers and reassign inBrowser between openings. The record entry
 * handler consumes entryRows in order, so one row is queued per expected append. Prompts are
 * answered ahead of time with prompts.type and yes, and TearDown resets the shared hand-over
 * state.
 */
#include "core/hand_over.h"
#include "core/session.h"
#include "masterdata/base_data_browser.h"
#include "masterdata/record_entry_dialog.h"
#include "masterdata/user_table_commands.h"
#include "masterdata/user_table_designer.h"
#include "masterdata/user_table_picker.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_text.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>

using namespace masterdata;

namespace {

class UserTableCommandsTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲"), core::CommercialKind);
        modals.on(QStringLiteral("Form1"),
                  [this](QDialog& d) { inDesigner(dynamic_cast<UserTableDesigner&>(d)); });
        modals.on(QStringLiteral("Form19"),
                  [this](QDialog& d) { inPicker(dynamic_cast<UserTablePicker&>(d)); });
        modals.on(QStringLiteral("Form10"),
                  [this](QDialog& d) { inBrowser(dynamic_cast<BaseDataBrowser&>(d)); });
        // The record entry dialog takes the next row of texts: the text boxes in order, then the date.
        modals.on(QStringLiteral("Form29"), [this](QDialog& d) {
            auto& entry = dynamic_cast<RecordEntryDialog&>(d);
            // takeFirst requires a non-empty list, so every entry dialog a test opens needs a row
            // queued beforehand.
            const QStringList row = entryRows.takeFirst();
            // Text1 and DTPicker1 are indexed from 1, and the row's last entry is an ISO date
            // string for the picker.
            for (int k = 1; k <= entry.TextBoxCount; ++k)
                entry.Text1[k]->setText(row[k - 1]);
            entry.DTPicker1[1]->setDate(QDate::fromString(row.last(), Qt::ISODate));
            entry.Toolbar1->press(QStringLiteral("OK"));
        });
    }
    void TearDown() override {
        // Commands set fields of the shared hand-over such as OpenedFromMenu and AttrTable;
        // resetting it keeps them from leaking into the next test.
        core::handOver() = core::HandOver();
        ProgramFolderTest::TearDown();
    }
    db::Database& db() { return *core::session().Db; }

    // Writes through the grid's model as an edit would; the tests use row 0 for field names and
    // row 1 for their types.
    static void typeCell(UserTableDesigner& f, int row, int column, const QString& text) {
        ui::RecordsetModel* m = f.DBGrid1->records();
        ASSERT_TRUE(m->setData(m->index(row, column), text, Qt::EditRole));
    }

    std::function<void(UserTableDesigner&)> inDesigner;
    std::function<void(UserTablePicker&)> inPicker;
    std::function<void(BaseDataBrowser&)> inBrowser;
    QList<QStringList> entryRows;
};

// Designs a four-column table with one field of each type, appends a row from the browser the
// designer opens, then reopens it from the picker, appends a second row and deletes the table. The
// four types come out as layout codes T, D, A and M, and the typed name 商品 becomes 用户自建_商品.
TEST_F(UserTableCommandsTest, TableOfEachTypeDesignedFilledThroughTheBrowserAndDeleted) {
    const QStringList names = {QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("日期"),
                               QStringLiteral("说明")};
    const QStringList types = {QStringLiteral("字符型"), QStringLiteral("数值型"), QStringLiteral("日期型"),
                               QStringLiteral("备注型")};
    bool designerOpenWithBrowser = true;
    inDesigner = [&](UserTableDesigner& f) {
        for (int k = 0; k < 4; ++k) {
            typeCell(f, 0, k, names[k]);
            typeCell(f, 1, k, types[k]);
        }
        // The table name and a yes are queued before append1 creates the table and opens its
        // browser.
        prompts.type(QStringLiteral("商品")).yes();
        inBrowser = [&](BaseDataBrowser& b) {
            // Recorded while the browser is open; the designer is expected to be hidden by then.
            designerOpenWithBrowser = f.isVisible();
            EXPECT_TRUE(core::handOver().OpenedFromMenu);
            EXPECT_EQ(b.windowTitle(), QStringLiteral("用户自建_商品"));
            EXPECT_EQ(b.DBGrid1->columnCount(), 4);
            EXPECT_EQ(b.DBGrid1->rowCount(), 0);
            entryRows << QStringList{QStringLiteral("螺丝"), QStringLiteral("2.5"), QStringLiteral("备用"),
                                     QStringLiteral("2026-12-01")};
            b.Toolbar1->press(QStringLiteral("append2"));
            EXPECT_EQ(b.DBGrid1->rowCount(), 1);
        };
        f.Toolbar1->press(QStringLiteral("append1"));
    };
    prompts.type(QStringLiteral("4"));
    NewUserTableCommand(nullptr);
    EXPECT_FALSE(designerOpenWithBrowser);
    EXPECT_EQ(modals.opened(), QStringList({"Form1", "Form10", "Form29"}));
    EXPECT_EQ(testing_support::layoutText(db().columns(QStringLiteral("用户自建_商品"))),
              QStringLiteral("名称 T,数量 D,日期 A,说明 M"));

    db().createTable(QStringLiteral("用户自建_车辆"), {{QStringLiteral("车号"), db::FieldType::Text}});
    QStringList listed, listedAfterDelete;
    inPicker = [&](UserTablePicker& p) {
        for (int i = 0; i < p.List1->count(); ++i)
            listed << p.List1->item(i)->text();
        p.List1->setCurrentRow(0);
        inBrowser = [&](BaseDataBrowser& b) {
            EXPECT_EQ(b.DBGrid1->rowCount(), 1);
            entryRows << QStringList{QStringLiteral("螺母"), QStringLiteral("4"), QStringLiteral(" "),
                                     QStringLiteral("2026-12-14")};
            b.Toolbar1->press(QStringLiteral("append2"));
        };
        p.Toolbar2->press(QStringLiteral("OK"));
        // The picker stays open after OK opens the browser, and both hand-over table names point
        // at the chosen table.
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(core::handOver().AttrTable, QStringLiteral("用户自建_商品"));
        EXPECT_EQ(core::handOver().BaseTableName, QStringLiteral("用户自建_商品"));
        EXPECT_EQ(
            testing_support::rowsText(db(), QStringLiteral("用户自建_商品")),
            QStringList({QStringLiteral("螺丝|2.5|2026-12-01|备用"), QStringLiteral("螺母|4|2026-12-14| ")}));

        p.List1->setCurrentRow(0);
        // Pressing append1 on the selected table asks for confirmation, answered yes; the table is
        // dropped and leaves the list.
        prompts.yes();
        p.Toolbar1->press(QStringLiteral("append1"));
        for (int i = 0; i < p.List1->count(); ++i)
            listedAfterDelete << p.List1->item(i)->text();
    };
    EditUserTableCommand(nullptr);
    EXPECT_EQ(core::handOver().UserTableMode, QStringLiteral("编辑"));
    EXPECT_EQ(listed, QStringList({QStringLiteral("商品"), QStringLiteral("车辆")}));
    EXPECT_EQ(listedAfterDelete, QStringList{QStringLiteral("车辆")});
    EXPECT_FALSE(db().hasTable(QStringLiteral("用户自建_商品")));
    EXPECT_TRUE(entryRows.isEmpty());
}

} // namespace

class UserTableLevelTest : public testing_support::ProgramFolderTest {};

TEST_F(UserTableLevelTest, BrowsingOperatorCannotCreateATable) {
    openCompany(QStringLiteral("甲"), core::CommercialKind);
    core::session().OperatorLevel = QStringLiteral("2");
    // At operator level 2 the command stops at the permission prompt, so no dialog opens and
    // FieldDefDb stays unset.
    NewUserTableCommand(nullptr);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("你的权限不能操作此功能！")});
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Question);
    EXPECT_TRUE(modals.opened().isEmpty());
    EXPECT_FALSE(core::handOver().FieldDefDb);
}
