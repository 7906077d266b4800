// The shop's table browser, record entry and contacts: the head-office windows with the store's options,
// opened from the store's main window and its pickers.
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/ui/value_target.h"
#include "core/window_openers.h"
#include "mainwindow/main_window.h"
#include "masterdata/base_data_browser.h"
#include "masterdata/customer_contacts.h"
#include "masterdata/record_entry_dialog.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/twips.h"
#include "store/store_shell.h"
#include "store/store_windows.h"
#include "tests/store/store_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>

using masterdata::BaseDataBrowser;
using masterdata::CustomerContacts;
using masterdata::RecordEntryDialog;
namespace tables = core::tables;
namespace columns = core::columns;

namespace {

// Each test starts from a loaded shop with a blank hand-over, the store shell set as the main
// window's shell and the store's windows registered, so the main window's menu and
// core::openValuePicker open the store's browser. The hand-over is blanked again at teardown so no
// picker state reaches the next test.
class StoreBrowserTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Blanked before loadShop so that loading and every window opened later see no pick state
        // left over from an earlier test.
        core::handOver() = core::HandOver{};
        // An ASSERT in SetUp ends the test at once, so no test body runs against a shop that
        // failed to load.
        ASSERT_TRUE(loadShop());
        mainwindow::setShell(store::storeShell());
        store::registerStoreWindows();
    }
    void TearDown() override {
        core::handOver() = core::HandOver{};
        StoreTest::TearDown();
    }
    // Dereferences the session's database pointer, which is only set once loadShop has succeeded
    // in SetUp.
    db::Database& db() { return *core::session().Db; }
    // text and count both read the first column of the first result row, converted to a string or
    // an int.
    QString text(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toString(); }
    int count(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toInt(); }
    // Inserts one row per name through insertFilledRow, naming only `field`; the names are
    // inserted in order, so the first name has the lowest rowid.
    void addNames(const QString& table, const QString& field, const QStringList& names) {
        for (const QString& n : names)
            testing_support::insertFilledRow(db(), table, {{field, n}});
    }
    // The browser as the store's master-data menu opens it, or as a picker.
    std::unique_ptr<BaseDataBrowser> browser(const QString& table, bool pick = false,
                                             core::ui::ValueTarget target = {}) {
        // No parent and the store's options; shown non-modally so toolbar presses, focus and key
        // events reach it directly. The unique_ptr owns it, so assigning a new browser to the same
        // variable destroys the previous one.
        auto w = std::make_unique<BaseDataBrowser>(nullptr,
                                                   masterdata::BrowserOptions::store(table, pick, target));
        w->show();
        return w;
    }
};

} // namespace

// Runs each master-data menu item of the main window in turn and checks the browser it opens: its
// title is the table, the grid holds every row, the toolbar has the store's buttons, and "选入" only
// closes the window.
TEST_F(StoreBrowserTest, TheMasterDataMenuOpensEachTableWithTheStoresCommands) {
    addNames(tables::Partners, columns::PartnerName, {QStringLiteral("甲商行")});
    mainwindow::MainWindow main;
    const struct {
        const char* item;
        const QString& table;
    } cases[] = {{"Bott_Data_User", tables::Partners},
                 {"Bott_Data_Bank", tables::BankAccounts},
                 {"Bott_Data_Weter", tables::Staff}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = main.item(QString::fromUtf8(c.item));
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isEnabled());
        bool seen = false;
        // off drops the previous iteration's Form10 handler before on installs this one, whose
        // reference capture of c must point at the current case.
        modals.off(QStringLiteral("Form10")).on(QStringLiteral("Form10"), [&](QDialog& d) {
            seen = true;
            auto& b = static_cast<BaseDataBrowser&>(d);
            EXPECT_EQ(b.windowTitle(), c.table);
            EXPECT_TRUE(b.TabStrip1->isHidden()) << "every partner on one list";
            EXPECT_EQ(b.DBGrid1->rowCount(), count(QStringLiteral("SELECT count(*) FROM ") + c.table));
            // The store's toolbar lacks the "app" and "Prin" keys but keeps "Print" and
            // "This_Get", so both absent and present keys are checked.
            EXPECT_EQ(b.Toolbar1->button(QStringLiteral("app")), nullptr);
            EXPECT_EQ(b.Toolbar1->button(QStringLiteral("Prin")), nullptr);
            ASSERT_TRUE(b.Toolbar1->button(QStringLiteral("Print")));
            ASSERT_TRUE(b.Toolbar1->button(QStringLiteral("This_Get")));
            EXPECT_EQ(b.Toolbar1->button(QStringLiteral("This_Get"))->text(), QStringLiteral("选入"));
            EXPECT_TRUE(b.Toolbar1->button(QStringLiteral("Mod"))->isEnabled());
            EXPECT_FALSE(b.Dele->isVisible());
            EXPECT_TRUE(b.Modify->isEnabled());
            EXPECT_TRUE(b.Menu_To_If->isEnabled());
            // A screenshot is only taken for the partner list, once per run.
            if (c.table == tables::Partners) testing_support::screenshot(&b, QStringLiteral("store_Form10"));
            // Opened from the menu, "选入" closes and writes nothing.
            b.Toolbar1->press(QStringLiteral("This_Get"));
            EXPECT_FALSE(b.isVisible());
        });
        // trigger opens the browser modally and runs the handler before returning, so seen is
        // already set when checked.
        item->trigger();
        EXPECT_TRUE(seen);
    }
    // Over all three tables, no message box was shown.
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// Each picker fills a line edit with the first row's name field and closes. The payment-method
// table gets no rows here, so its expected first value comes from rows the loaded shop already
// holds.
TEST_F(StoreBrowserTest, APickerGetsTheNameFieldOfEachTableAndChangeIsOff) {
    addNames(tables::Partners, columns::PartnerName, {QStringLiteral("甲商行"), QStringLiteral("乙商行")});
    addNames(tables::Staff, columns::PersonName, {QStringLiteral("李四"), QStringLiteral("王五")});
    addNames(tables::BankAccounts, columns::BankName, {QStringLiteral("工行"), QStringLiteral("农行")});
    const struct {
        const QString& table;
        QString first;
    } cases[] = {{tables::Partners, QStringLiteral("甲商行")},
                 {tables::Staff, QStringLiteral("李四")},
                 {tables::BankAccounts, QStringLiteral("工行")},
                 {tables::ReceivableSettlements, QStringLiteral("转帐支票")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        QLineEdit box;
        // A preset value makes a missing write visible: the box keeps "原值" unless a pick writes to
        // it.
        box.setText(QStringLiteral("原值"));
        // Through the registry, as a slip or a ledger opens it; a double click on the first row picks.
        modals.off(QStringLiteral("Form10")).on(QStringLiteral("Form10"), [&](QDialog& d) {
            auto& b = static_cast<BaseDataBrowser&>(d);
            // When picking, the toolbar's "Mod" is disabled, while the menu's Modify action stays
            // enabled.
            EXPECT_FALSE(b.Toolbar1->button(QStringLiteral("Mod"))->isEnabled());
            EXPECT_TRUE(b.Modify->isEnabled()) << "the menu's 修改数据 stays";
            b.DBGrid1->setCurrentRow(0, 0);
            b.DBGrid1->setFocus();
            // doubleClicked is emitted directly on row 0's index instead of simulating a mouse
            // double click at a position.
            emit b.DBGrid1->doubleClicked(b.DBGrid1->model()->index(0, 0));
            EXPECT_FALSE(b.isVisible());
        });
        // The picker runs modally; once it returns, the box holds whatever the double click handed
        // back.
        ASSERT_TRUE(core::openValuePicker(QStringLiteral("BaseDataBrowser"), nullptr, c.table,
                                          core::ui::ValueTarget::of(&box)));
        EXPECT_EQ(box.text(), c.first);
    }
    // A table without a name field: "选入" writes nothing.
    QLineEdit box;
    box.setText(QStringLiteral("原值"));
    // Receivables has no name field, so the browser is opened directly as a picker instead of
    // through the registry.
    auto w = browser(tables::Receivables, true, core::ui::ValueTarget::of(&box));
    w->Toolbar1->press(QStringLiteral("This_Get"));
    EXPECT_EQ(box.text(), QStringLiteral("原值"));
}

// Opened to pick, "选入" is the default button: an Enter that no control takes picks the current row.
TEST_F(StoreBrowserTest, EnterPicksTheCurrentRowWhenOpenedToPick) {
    // Return or keypad Enter on the grid, and Return on Combo2, pick row 1 and close the picker.
    // Ctrl+Return picks nothing, so the box keeps "原值" and the browser stays open.
    addNames(tables::Staff, columns::PersonName, {QStringLiteral("李四"), QStringLiteral("王五")});
    const struct {
        const char* on; // where the key is typed
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString picked;
    } cases[] = {
        {"DBGrid1", Qt::Key_Return, Qt::NoModifier, QStringLiteral("王五")},
        {"DBGrid1", Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("王五")},
        {"Combo2", Qt::Key_Return, Qt::NoModifier, QStringLiteral("王五")},
        {"DBGrid1", Qt::Key_Return, Qt::ControlModifier, QStringLiteral("原值")},
    };
    for (const auto& c : cases) {
        // The trace names the widget, key and modifiers, since two cases share a widget and key.
        SCOPED_TRACE(std::string(c.on) + " " + std::to_string(c.key) + " " + std::to_string(c.modifiers));
        QLineEdit box;
        box.setText(QStringLiteral("原值"));
        bool open = true;
        modals.off(QStringLiteral("Form10")).on(QStringLiteral("Form10"), [&](QDialog& d) {
            auto& b = static_cast<BaseDataBrowser&>(d);
            // Row 1 is made current so a pick yields "王五" and not the first row.
            b.DBGrid1->setCurrentRow(1, 0);
            // findChild looks the widget up by object name, so each case's `on` must name a child
            // of the browser.
            auto* target = b.findChild<QWidget*>(QString::fromUtf8(c.on));
            target->setFocus();
            QTest::keyClick(target, c.key, c.modifiers);
            // Read inside the handler, because once the modal call returns the dialog's visibility
            // no longer reflects the key press.
            open = b.isVisible();
        });
        ASSERT_TRUE(core::openValuePicker(QStringLiteral("BaseDataBrowser"), nullptr, tables::Staff,
                                          core::ui::ValueTarget::of(&box)));
        EXPECT_EQ(box.text(), c.picked);
        // The browser must have closed exactly in the cases that picked something.
        EXPECT_EQ(open, c.picked == QStringLiteral("原值"));
    }

    // Enter in the search box searches and does not pick.
    QLineEdit box;
    box.setText(QStringLiteral("原值"));
    auto w = browser(tables::Staff, true, core::ui::ValueTarget::of(&box));
    // The window is activated and awaited so that the focus and key events below reach Combo1.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Combo2->setCurrentText(columns::PersonName);
    w->Combo1->setFocus();
    // A key press carrying only the text "王" and no key code makes the search box complete to the
    // matching name "王五".
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("王"));
    QApplication::sendEvent(w->Combo1, &typed);
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("王五"));
    // Return in the search box searches instead of picking: the browser stays, the box keeps "原值"
    // and the grid moves to the found row 1.
    QTest::keyClick(w->Combo1, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(box.text(), QStringLiteral("原值"));
    EXPECT_EQ(w->DBGrid1->currentRow(), 1);

    // Opened from the menu, Enter picks nothing and the browser stays.
    w = browser(tables::Staff);
    // Assigning to w destroys the picker; this browser is opened as from the menu, with no target.
    w->DBGrid1->setCurrentRow(1, 0);
    w->DBGrid1->setFocus();
    QTest::keyClick(w->DBGrid1, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    // Enter does not accept the dialog in menu mode, so its result is still Rejected.
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// The payment-method table refuses "append2" with an error prompt whether or not the browser
// picks. When not picking, "Mod" opens the entry dialog; on the empty bank-account table, it only
// says there are no records.
TEST_F(StoreBrowserTest, PaymentMethodsRefuseAddsInEitherModeAndChangeRefusesAnEmptyTable) {
    for (bool pick : {false, true}) {
        auto w = browser(tables::ReceivableSettlements, pick);
        w->Toolbar1->press(QStringLiteral("append2"));
        EXPECT_EQ(prompts.last(), QStringLiteral("禁止增加！"));
        EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
    }
    // Neither refused add opened a modal window.
    EXPECT_TRUE(modals.opened().isEmpty());
    // Not picking, a payment method may be changed.
    modals.off(QStringLiteral("Form29")).on(QStringLiteral("Form29"), [](QDialog& d) { d.reject(); });
    browser(tables::ReceivableSettlements)->Toolbar1->press(QStringLiteral("Mod"));
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form29")});

    // Cleared so that only the bank-account browser's prompt is compared.
    prompts.clear();
    browser(tables::BankAccounts)->Toolbar1->press(QStringLiteral("Mod"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("下列表格里还没有记录！")});
}

// The hint shows at load only for 1 to 7 rows; 0 and 8 are the edges just outside that range.
TEST_F(StoreBrowserTest, TheHintShowsAtLoadForOneToSevenRows) {
    for (int rows : {0, 1, 7, 8}) {
        // Each count starts from an empty staff table, so it holds exactly `rows` rows.
        db().exec(QStringLiteral("DELETE FROM 人事库"));
        for (int i = 0; i < rows; ++i)
            addNames(tables::Staff, columns::PersonName, {QStringLiteral("员工%1").arg(i)});
        EXPECT_EQ(browser(tables::Staff)->hintShown(), rows >= 1 && rows <= 7) << rows;
    }
}

// A new partner's entry dialog has 17 fields across text boxes and date pickers, laid out in two
// columns. Spaces around the name are trimmed on save, an empty address is stored as a single
// space, and the picker's date is stored as 登记日期.
TEST_F(StoreBrowserTest, ANewPartnerHasSeventeenFieldsInTwoColumnsAndTheWorkDate) {
    modals.off(QStringLiteral("Form29")).on(QStringLiteral("Form29"), [&](QDialog& d) {
        auto& e = static_cast<RecordEntryDialog&>(d);
        ASSERT_EQ(e.TextBoxCount + e.DatePickerCount, 17);
        // Text1 is indexed from 1 up to TextBoxCount.
        for (int b = 1; b <= e.TextBoxCount; ++b)
            EXPECT_TRUE(e.Text1[b]->text().isEmpty()) << "性质 is not preset at the shop";
        EXPECT_EQ(e.DTPicker1[1]->date(), QDate(2026, 3, 5));
        // 性质 (field 16) and 备注 (17) stand beside 单位简名 and 单位名称.
        EXPECT_EQ(e.Label1[16]->text(), QStringLiteral("性质："));
        // Same y as field 1 and field 2, and x past the right edge of field 1's box: fields 16 and
        // 17 stand in a second column.
        EXPECT_EQ(e.Label1[16]->y(), e.Label1[1]->y());
        EXPECT_EQ(e.Label1[17]->y(), e.Label1[2]->y());
        EXPECT_GT(e.Label1[16]->x(), e.Text1[1]->geometry().right());
        testing_support::screenshot(&e, QStringLiteral("store_Form29"));
        // Leading and trailing spaces are typed so the trimmed stored value "丙商行" can be checked.
        e.Text1[2]->setText(QStringLiteral("  丙商行 "));
        e.Text1[1]->setText(QStringLiteral("丙"));
        e.Toolbar1->press(QStringLiteral("OK"));
    });
    browser(tables::Partners)->Toolbar1->press(QStringLiteral("append2"));
    EXPECT_EQ(text(QStringLiteral("SELECT 单位名称 FROM 客户资料")), QStringLiteral("丙商行"));
    EXPECT_EQ(text(QStringLiteral("SELECT 单位地址 FROM 客户资料")), QStringLiteral(" "));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 登记日期 FROM 客户资料")).toDate(), QDate(2026, 3, 5));
    // The journal is left alone.
    EXPECT_EQ(text(QStringLiteral("SELECT 成功否 FROM 接收数据成功否")), QStringLiteral("1"));
}

// Only a single quote or more than 120 characters is refused, each with its prompt while the
// dialog stays open. A wage is read from its leading number: "12.5元" stores 12.5, "元" or blanks
// store 0.
TEST_F(StoreBrowserTest, EntriesAreCheckedForQuotesAndLengthOnlyAndNumbersReadFromTheirStart) {
    const struct {
        QString name, wage, expected;
        double stored;
    } cases[] = {
        {QStringLiteral("O'Neil"), QStringLiteral("1"), QStringLiteral("输入的资料中不能包含单引号！"), 0},
        {QString(121, u'x'), QStringLiteral("1"), QStringLiteral("输入字符的长度不能超过120个字符！"), 0},
        {QString(120, u'x'), QStringLiteral("12.5元"), QString(), 12.5},
        {QStringLiteral("张三"), QStringLiteral("元"), QString(), 0},
        {QStringLiteral("张三"), QStringLiteral("  "), QString(), 0},
        {QStringLiteral("张三"), QStringLiteral("0.7"), QString(), 0.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wage.toStdString());
        // Each case starts with an empty staff table, so the scalar below reads this case's row,
        // and the refused cases can count zero rows.
        db().exec(QStringLiteral("DELETE FROM 人事库"));
        prompts.clear();
        // Records whether the dialog stayed open after OK, which only a refused entry does.
        bool stayed = false;
        modals.off(QStringLiteral("Form29")).on(QStringLiteral("Form29"), [&](QDialog& d) {
            auto& e = static_cast<RecordEntryDialog&>(d);
            e.Text1[1]->setText(c.name); // 姓名
            e.Text1[7]->setText(c.wage); // 基本工资
            e.Toolbar1->press(QStringLiteral("OK"));
            stayed = e.isVisible();
        });
        browser(tables::Staff)->Toolbar1->press(QStringLiteral("append2"));
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(prompts.texts().isEmpty());
            EXPECT_FALSE(stayed);
            EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT 基本工资 FROM 人事库")).toDouble(), c.stored);
        } else {
            EXPECT_EQ(prompts.texts(), QStringList{c.expected});
            EXPECT_TRUE(stayed);
            // A refused entry writes no staff row at all.
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 人事库")), 0);
        }
    }
    // A second partner of the same name is stored: nothing is refused as taken.
    addNames(tables::Partners, columns::PartnerName, {QStringLiteral("甲商行")});
    // A second partner with an existing name is saved without any uniqueness check, leaving two
    // rows with that name.
    modals.off(QStringLiteral("Form29")).on(QStringLiteral("Form29"), [&](QDialog& d) {
        auto& e = static_cast<RecordEntryDialog&>(d);
        e.Text1[2]->setText(QStringLiteral("甲商行"));
        e.Toolbar1->press(QStringLiteral("OK"));
    });
    browser(tables::Partners)->Toolbar1->press(QStringLiteral("append2"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 客户资料 WHERE 单位名称='甲商行'")), 2);
}

namespace {

// A customer with a sale, a contact and a receivable, and another customer's rows beside them.
void addCustomerRows(db::Database& db, const QString& name) {
    // One row each in the partner, sales, contact and receivable tables, all carrying `name` in
    // their partner or buyer column, so a rename can be traced into every table.
    testing_support::insertFilledRow(db, tables::Partners, {{columns::PartnerName, name}});
    testing_support::insertFilledRow(db, tables::SalesLines, {{columns::Buyer, name}});
    testing_support::insertFilledRow(db, tables::Contacts, {{columns::PartnerName, name}});
    testing_support::insertFilledRow(db, tables::Receivables, {{columns::PartnerName, name}});
}

} // namespace

// Renaming the first partner rewrites its name in sales, contacts and receivables and leaves the
// other customer's rows alone. Changing any other field, such as the phone, touches no other
// table. No change-log row is written and the journal stays at "1".
TEST_F(StoreBrowserTest, ARenamedCustomerIsCarriedIntoSalesContactsAndReceivablesInOneStep) {
    addCustomerRows(db(), QStringLiteral("甲"));
    addCustomerRows(db(), QStringLiteral("乙"));
    // The inner handler captures field, box and value by reference; this is safe because it only
    // runs inside the press below, while the lambda's call is still active.
    const auto renameFirst = [&](const QString& field, int box, const QString& value) {
        modals.off(QStringLiteral("Form29")).on(QStringLiteral("Form29"), [&](QDialog& d) {
            auto& e = static_cast<RecordEntryDialog&>(d);
            EXPECT_EQ(e.Text1[2]->text(), QStringLiteral("甲"));
            e.Text1[box]->setText(value);
            e.Toolbar1->press(QStringLiteral("OK"));
        });
        auto w = browser(tables::Partners);
        w->DBGrid1->setCurrentRow(0, 0);
        w->Toolbar1->press(QStringLiteral("Mod"));
        // After saving, the browser's current row already shows the new value without a reload by
        // the test.
        EXPECT_EQ(w->DBGrid1->currentText(field), value) << "the browser shows the row as changed";
    };
    // Ordered by rowid, so the first customer added, "甲", comes first in each list.
    const auto names = [&](const QString& table, const QString& field) {
        return db().column(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(field, table));
    };
    // A phone number is no name other tables use.
    renameFirst(QStringLiteral("电话号码"), 5, QStringLiteral("123"));
    EXPECT_EQ(names(tables::SalesLines, columns::Buyer), (QStringList{"甲", "乙"}));

    // Box 2 holds 单位名称; renaming 甲 to 丙 changes only the first row of each of the four tables.
    renameFirst(columns::PartnerName, 2, QStringLiteral("丙"));
    EXPECT_EQ(names(tables::Partners, columns::PartnerName), (QStringList{"丙", "乙"}));
    EXPECT_EQ(names(tables::SalesLines, columns::Buyer), (QStringList{"丙", "乙"}));
    EXPECT_EQ(names(tables::Contacts, columns::PartnerName), (QStringList{"丙", "乙"}));
    EXPECT_EQ(names(tables::Receivables, columns::PartnerName), (QStringList{"丙", "乙"}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 基础资料修改记录")), 0) << "a local change";
    EXPECT_EQ(text(QStringLiteral("SELECT 成功否 FROM 接收数据成功否")), QStringLiteral("1"));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// A trigger aborts every update of 应收帐款, so the rename fails inside the multi-table update.
// Whichever updates ran before it must not stay: the names remain "甲", the dialog stays open, and
// exactly one prompt reports the error.
TEST_F(StoreBrowserTest, ARenameThatFailsPartWayWritesNothingAndSaysSo) {
    addCustomerRows(db(), QStringLiteral("甲"));
    db().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON 应收帐款 BEGIN SELECT RAISE(ABORT, 'x'); END"));
    bool stayed = false;
    modals.off(QStringLiteral("Form29")).on(QStringLiteral("Form29"), [&](QDialog& d) {
        auto& e = static_cast<RecordEntryDialog&>(d);
        e.Text1[2]->setText(QStringLiteral("丙"));
        e.Toolbar1->press(QStringLiteral("OK"));
        stayed = e.isVisible();
    });
    auto w = browser(tables::Partners);
    w->Toolbar1->press(QStringLiteral("Mod"));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("出现未知错误！"))) << prompts.last().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 单位名称 FROM 客户资料")), QStringLiteral("甲"));
    EXPECT_EQ(text(QStringLiteral("SELECT 购货单位 FROM 销售出货")), QStringLiteral("甲"));
    EXPECT_EQ(text(QStringLiteral("SELECT 单位名称 FROM 联系人")), QStringLiteral("甲"));
}

// A partner whose name is a single space, renamed to "丁", changes only its own row. Both sales
// rows whose buyer is also a single space keep it, so two such rows remain.
TEST_F(StoreBrowserTest, AChangedBlankNameIsNotCarriedIntoEveryBlankRow) {
    addCustomerRows(db(), QStringLiteral(" "));
    testing_support::insertFilledRow(db(), tables::SalesLines, {{columns::Buyer, QStringLiteral(" ")}});
    modals.off(QStringLiteral("Form29")).on(QStringLiteral("Form29"), [&](QDialog& d) {
        auto& e = static_cast<RecordEntryDialog&>(d);
        e.Text1[2]->setText(QStringLiteral("丁"));
        e.Toolbar1->press(QStringLiteral("OK"));
    });
    browser(tables::Partners)->Toolbar1->press(QStringLiteral("Mod"));
    EXPECT_EQ(text(QStringLiteral("SELECT 单位名称 FROM 客户资料")), QStringLiteral("丁"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 销售出货 WHERE 购货单位=' '")), 2);
}

// A 31-character partner name is shortened to 20 characters plus "..." in the context menu item
// and to 26 in the contact window's label. Quitting the contact window writes the first contact,
// "赵一", and its phone into the partner row, and the grid shows it.
TEST_F(StoreBrowserTest, ContactsOpenFromThePartnerListAndHandTheFirstContactBack) {
    const QString longName = QString(31, u'名');
    testing_support::insertFilledRow(db(), tables::Partners, {{columns::PartnerName, longName}});
    testing_support::insertFilledRow(db(), tables::Contacts,
                                     {{columns::PartnerName, longName},
                                      {columns::ContactPerson, QStringLiteral("赵一")},
                                      {QStringLiteral("电话号码"), QStringLiteral("110")}});
    testing_support::insertFilledRow(
        db(), tables::Contacts,
        {{columns::PartnerName, longName}, {columns::ContactPerson, QStringLiteral("钱二")}});
    auto w = browser(tables::Partners);
    w->DBGrid1->setCurrentRow(0, 0);
    // A right click inside the first row opens the grid's context menu M1, which builds the Add
    // item's text.
    QTest::mouseClick(w->DBGrid1->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_EQ(w->Add->text(),
              QStringLiteral("增加：“") + QString(20, u'名') + QStringLiteral("...”的联系人！"));
    EXPECT_TRUE(w->Add->isVisible());
    // The menu is closed before Add is triggered directly, so the test is not left waiting on an
    // open popup.
    w->M1->close();
    modals.off(QStringLiteral("Form26")).on(QStringLiteral("Form26"), [&](QDialog& d) {
        auto& c = static_cast<CustomerContacts&>(d);
        EXPECT_EQ(c.Label1->text(),
                  QStringLiteral("“") + QString(26, u'名') + QStringLiteral("...”的联系人如下："));
        EXPECT_EQ(c.DBGrid1->rowCount(), 2);
        testing_support::screenshot(&c, QStringLiteral("store_Form26"));
        // Row 1 ("钱二") is made current, yet the first contact is handed back on quit.
        c.DBGrid1->setCurrentRow(1, 1);
        c.Toolbar1->press(QStringLiteral("Quit"));
    });
    w->Add->trigger();
    EXPECT_EQ(text(QStringLiteral("SELECT 联系人 FROM 客户资料")), QStringLiteral("赵一"));
    EXPECT_EQ(text(QStringLiteral("SELECT 电话号码 FROM 客户资料")), QStringLiteral("110"));
    EXPECT_EQ(w->DBGrid1->currentText(columns::ContactPerson), QStringLiteral("赵一"));
}
