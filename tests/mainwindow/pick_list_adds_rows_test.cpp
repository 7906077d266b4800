/*
 * Checks the pick list dialog's 增加 toolbar command. With a source table and field placed in the
 * hand-over state, ShowPickList opens Form8. Pressing append3 there opens the table browser Form10
 * on that table, and afterwards the list is read again with the rows added meanwhile. The fixture
 * opens a commercial company, registers the head-office windows and seeds one warehouse, so every
 * list starts from a known content. The modal dialogs are answered by handlers registered before
 * ShowPickList is called, since the call returns only after they have closed.
 */
#include "core/hand_over.h"
#include "dialogs/pick_list_dialog.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/ui/value_target.h"
#include "hqshell/hq_tables.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_rows.h"

#include <QApplication>
#include <QListWidget>

using namespace core;
using namespace core::ui;
using namespace dialogs;

namespace {

class PickListAddsRowsTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲公司"), CommercialKind);
        // The second test depends on this registration: its comment ties the product catalogue
        // command to the program's windows.
        hqshell::registerWindows();
        // This single warehouse is the whole starting list that the first test expects.
        testing_support::insertRow(*session().Db, tables::Warehouses,
                                   {{columns::WarehouseName, QStringLiteral("主仓库")}});
        owner = new QWidget; // closed by the fixture with every window a test leaves
        owner->show();
    }
    // Collects the entries in display order, so the before and after snapshots compare order as
    // well as content.
    QStringList listOf(PickListDialog& f) {
        QStringList out;
        for (int i = 0; i < f.List1->count(); ++i)
            out << f.List1->item(i)->text();
        return out;
    }
    QWidget* owner = nullptr;
};

} // namespace

// "增加" opens the table browser, as the main window's table of windows declares it, on the source table;
// what was added there is listed when it closes.
TEST_F(PickListAddsRowsTest, AddOpensTheTableBrowserAndListsTheNewRows) {
    QStringList before, after;
    QString browsed;
    // The browser's handler inserts a warehouse while Form10 is open, the way a user would add one
    // there. The list must show it once the browser closes.
    modals.on(QStringLiteral("Form10"), [&](QDialog& d) {
        browsed = d.windowTitle();
        testing_support::insertRow(*session().Db, tables::Warehouses,
                                   {{columns::WarehouseName, QStringLiteral("分仓")}});
    });
    modals.on(QStringLiteral("Form8"), [&](QDialog& d) {
        auto& f = dynamic_cast<PickListDialog&>(d);
        before = listOf(f);
        ASSERT_TRUE(f.Toolbar1->button(QStringLiteral("append3"))->isEnabled());
        // The press opens and closes Form10 before it returns, so reading the list right
        // afterwards must already show the new row.
        f.Toolbar1->press(QStringLiteral("append3"));
        after = listOf(f);
    });
    handOver().SourceTable = QStringLiteral("仓库档案");
    handOver().SourceField = QStringLiteral("仓库名称");
    // The target ignores the chosen value; only what the dialogs did is checked.
    ShowPickList(owner, ValueTarget([](const QVariant&) {}));
    EXPECT_EQ(modals.opened(), (QStringList{QStringLiteral("Form8"), QStringLiteral("Form10")}));
    // The browser learns which table to show through BaseTableName, which the hand-over state
    // holds after the press.
    EXPECT_EQ(handOver().BaseTableName, QStringLiteral("仓库档案"));
    EXPECT_EQ(browsed, QStringLiteral("仓库档案"));
    EXPECT_EQ(before, QStringList{QStringLiteral("主仓库")});
    EXPECT_EQ(after, (QStringList{QStringLiteral("主仓库"), QStringLiteral("分仓")}));
}

// 产品明细's command is the catalogue, made known with the program's windows.
TEST_F(PickListAddsRowsTest, AddIsEnabledForProductsOnceTheCatalogueIsKnown) {
    testing_support::insertRow(*session().Db, tables::Products,
                               {{columns::ProductName, QStringLiteral("螺丝")}});
    bool enabled = true;
    modals.on(QStringLiteral("Form8"), [&](QDialog& d) {
        enabled = dynamic_cast<PickListDialog&>(d).Toolbar1->button(QStringLiteral("append3"))->isEnabled();
    });
    handOver().SourceTable = QStringLiteral("产品明细");
    handOver().SourceField = QStringLiteral("产品名称");
    ShowPickList(owner, ValueTarget([](const QVariant&) {}));
    EXPECT_TRUE(enabled);
}
