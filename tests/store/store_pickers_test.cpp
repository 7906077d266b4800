// The shop's pickers as a user meets them from the store's main window: header boxes of the receivables
// ledger, the cash journal and the sales slip pick in the table browser; the condition query's values
// come from the pick list, free texts from the text-entry box, both in the shop's form.
#include "accounts/account_ledger.h"
#include "accounts/cash_bank_journal.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "dialogs/pick_list.h"
#include "dialogs/pick_list_dialog.h"
#include "dialogs/text_entry_box.h"
#include "mainwindow/main_window.h"
#include "mainwindow/picture_button.h"
#include "masterdata/base_data_browser.h"
#include "masterdata/record_entry_dialog.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "reports/condition_query_dialog.h"
#include "store/sales_slip.h"
#include "store/store_shell.h"
#include "store/store_windows.h"
#include "tests/store/store_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tables = core::tables;
namespace columns = core::columns;
using accounts::AccountLedger;
using accounts::CashBankJournal;
using masterdata::BaseDataBrowser;

namespace {

// Sends only a left-button release at local point (5,5), with no press before it, so the widget
// runs whatever it does on MouseButtonRelease. Both the "nav" and the picture-array entries of
// runEntry are driven this way.
void release(QWidget* b) {
    const QPointF at(5, 5);
    QMouseEvent e(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(b, &e);
}

class StorePickersTest : public StoreTest {
  protected:
    // The order matters: the hand-over is cleared before the shop loads, and the shell is set and
    // the store windows registered before MainWindow is built. 客户乙 is inserted before 客户甲, so it
    // is the first row the browser picks and the first name the pick lists show.
    void SetUp() override {
        StoreTest::SetUp();
        core::handOver() = core::HandOver{};
        ASSERT_TRUE(loadShop());
        mainwindow::setShell(store::storeShell());
        store::registerStoreWindows();
        main = std::make_unique<mainwindow::MainWindow>();
        main->show();
        for (const char* p : {"客户乙", "客户甲"})
            testing_support::insertFilledRow(db(), tables::Partners,
                                             {{columns::PartnerName, QString::fromUtf8(p)}});
        testing_support::insertFilledRow(db(), tables::Staff,
                                         {{columns::PersonName, QStringLiteral("李四")}});
        testing_support::insertFilledRow(db(), tables::BankAccounts,
                                         {{columns::BankName, QStringLiteral("工行")}});
    }
    // The main window is destroyed before the base teardown, and the hand-over is cleared so
    // values set by one test do not reach the next.
    void TearDown() override {
        main.reset();
        core::handOver() = core::HandOver{};
        StoreTest::TearDown();
    }
    // Dereferences the session's database without a check. It relies on SetUp's loadShop having
    // succeeded.
    db::Database& db() { return *core::session().Db; }
    // Runs a main-window entry: "menu:<item>", "nav:<i>" or "<array>:<i>".
    void runEntry(const QString& entry) {
        // section splits at the first colon only: "Picture5:8" gives "Picture5" and "8", and
        // "menu:Salc_Ware" gives "menu" and "Salc_Ware".
        const QString where = entry.section(u':', 0, 0), what = entry.section(u':', 1);
        if (where == QLatin1String("menu")) {
            QAction* a = main->item(what);
            // The ASSERT returns from runEntry only. The failure is recorded and the calling test
            // carries on without the window having opened.
            ASSERT_TRUE(a && a->isEnabled()) << what.toStdString();
            a->trigger();
        } else if (where == QLatin1String("nav")) {
            release(main->Picture3[what.toInt()]);
        } else {
            // Any prefix other than "menu" or "nav" is taken as the name of a picture-button
            // array. For example, "Picture5:8" looks up button 8 of Picture5.
            mainwindow::PictureButton* b = main->button(where, what.toInt());
            ASSERT_TRUE(b);
            release(b);
        }
    }
    // The browser opened as a picker: "修改" off, the first row picked with "选入".
    void browserPicksFirstRow(QStringList& tablesSeen) {
        // off comes before on, so each call replaces the Form10 handler left by an earlier call or
        // loop pass instead of adding a second one. The browser's window title is recorded because
        // the tests compare it with a table name.
        modals.off(QStringLiteral("Form10")).on(QStringLiteral("Form10"), [&](QDialog& d) {
            auto& b = static_cast<BaseDataBrowser&>(d);
            tablesSeen << b.windowTitle();
            EXPECT_FALSE(b.Toolbar1->button(QStringLiteral("Mod"))->isEnabled());
            // Row 0, column 0 is selected before "This_Get" is pressed, so the picked value is the
            // first row's, for example 客户乙 for the partners.
            b.DBGrid1->setCurrentRow(0, 0);
            b.Toolbar1->press(QStringLiteral("This_Get"));
        });
    }

    std::unique_ptr<mainwindow::MainWindow> main;
};

} // namespace

TEST_F(StorePickersTest, HeaderBoxesOfTheLedgerJournalAndSalesSlipPickInTheTableBrowser) {
    // Each case names the entry that opens the window, the dialog's name, the index of the header
    // button and its box, the table the browser must show, and the text the box must end with.
    const struct Case {
        const char* entry;
        const char* window;
        int button;
        const QString& table;
        QString picked;
    } cases[] = {
        {"Picture5:8", "Form6", 0, tables::Partners, QStringLiteral("客户乙")},
        {"Picture5:8", "Form6", 1, tables::Staff, QStringLiteral("李四")},
        {"Picture5:8", "Form6", 2, tables::ReceivableSettlements, QStringLiteral("转帐支票")},
        {"Picture5:5", "Form6", 0, tables::Partners, QStringLiteral("客户乙")},
        {"nav:4", "Form39", 1, tables::Staff, QStringLiteral("李四")},
        {"menu:Salc_Ware", "Form7", 1, tables::Partners, QStringLiteral("客户乙")},
        {"menu:Salc_Ware", "Form7", 3, tables::Staff, QStringLiteral("李四")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.window + " " + std::to_string(c.button));
        QStringList browsed;
        // Both handlers are installed before runEntry, because the browser opens from inside the
        // window's own handler while the window is still modal.
        browserPicksFirstRow(browsed);
        QString boxText;
        modals.off(QString::fromUtf8(c.window)).on(QString::fromUtf8(c.window), [&](QDialog& d) {
            QLineEdit* box = nullptr;
            if (auto* l = qobject_cast<AccountLedger*>(&d)) {
                // Box 1 is filled first. On button 0 the test can then see a new customer clear
                // it, and on button 1 the pick must overwrite 王五 with 李四.
                l->Text1[1]->setText(QStringLiteral("王五"));
                l->Command2[c.button]->click();
                box = l->Text1[c.button];
                if (c.button == 0) {
                    // Another customer: the other boxes start again and the ledger follows him.
                    EXPECT_TRUE(l->Text1[1]->text().isEmpty());
                    EXPECT_EQ(l->Label3->text(), QStringLiteral("与：“客户乙”的往来帐明细如下："));
                    EXPECT_EQ(core::handOver().AccountParty, QStringLiteral("客户乙"));
                }
            } else if (auto* j = qobject_cast<CashBankJournal*>(&d)) {
                j->Command2[c.button]->click();
                box = j->Text1[c.button];
            } else if (auto* s = qobject_cast<store::SalesSlip*>(&d)) {
                s->Command1[c.button]->click();
                box = s->Text1[c.button];
            }
            // If the dialog matches none of the three casts, box stays null and the ASSERT leaves
            // the lambda before reject.
            ASSERT_TRUE(box);
            boxText = box->text();
            // Rejecting closes the window, so runEntry returns and the case's checks can run.
            d.reject();
        });
        runEntry(QString::fromUtf8(c.entry));
        // Exactly one title is expected, so each header button opens the browser once, on its own
        // table.
        EXPECT_EQ(browsed, QStringList{c.table});
        EXPECT_EQ(boxText, c.picked);
        // These boxes must never go through the pick list (Form8), only through the browser.
        EXPECT_FALSE(modals.opened().contains(QStringLiteral("Form8")));
    }
    // The journal's bank picker belongs to 银行存款 and picks a bank, which then selects its rows.
    QStringList browsed;
    browserPicksFirstRow(browsed);
    modals.off(QStringLiteral("Form39")).on(QStringLiteral("Form39"), [&](QDialog& d) {
        auto& j = static_cast<CashBankJournal&>(d);
        // The kind combo is set to index 1 and its click handler is run before button 0 is
        // pressed. The test then expects button 0 to browse the bank accounts instead of the
        // partners, as it did in the nav:4 case above.
        j.Combo1->setCurrentIndex(1);
        j.Combo1_Click();
        j.Command2[0]->click();
        EXPECT_EQ(j.Text1[0]->text(), QStringLiteral("工行"));
        // The first status panel must mention the picked bank, which shows that the journal's
        // selection followed the pick.
        EXPECT_EQ(j.Panels[0]->text().contains(QStringLiteral("工行")), true)
            << j.Panels[0]->text().toStdString();
        d.reject();
    });
    runEntry(QStringLiteral("nav:4"));
    EXPECT_EQ(browsed, QStringList{tables::BankAccounts});
}

TEST_F(StorePickersTest, TheConditionQueryListsEveryCustomerInTheShopsPickList) {
    // Only 客户甲 gets a 性质 value and a receivable. The pick list is still expected to show both
    // partners in insertion order, 客户乙 then 客户甲.
    db().exec(QStringLiteral("UPDATE 客户资料 SET 性质='销货单位' WHERE 单位名称='客户甲'"));
    testing_support::insertFilledRow(db(), tables::Receivables,
                                     {{columns::PartnerName, QStringLiteral("客户甲")}});
    // The value source of 应收帐款.单位名称 as the input-source editor sets it: the customers.
    testing_support::insertRow(db(), tables::QueryInputSources,
                               {{QStringLiteral("表名"), tables::Receivables},
                                {QStringLiteral("字段名"), columns::PartnerName},
                                {QStringLiteral("调入表"), tables::Partners},
                                {QStringLiteral("调入字段"), columns::PartnerName}});
    QStringList listed;
    // Form8 opens from inside Form16's Command3 click. The click returns only after the pick list
    // has written into Text4[0].
    modals.on(QStringLiteral("Form16"), [&](QDialog& d) {
        auto& q = static_cast<reports::ConditionQueryDialog&>(d);
        q.Combo1[0]->setCurrentText(columns::PartnerName);
        q.Command3[0]->click();
        // The two trailing spaces typed into the pick list's combo survive into the condition box
        // unchanged.
        EXPECT_EQ(q.Text4[0]->text(), QStringLiteral("新客户  "));
        d.reject();
    });
    modals.on(QStringLiteral("Form8"), [&](QDialog& d) {
        auto& p = static_cast<dialogs::PickListDialog&>(d);
        EXPECT_TRUE(p.Label4->isVisible());
        EXPECT_TRUE(p.Check2->isVisible());
        EXPECT_FALSE(p.Check2->isChecked());
        for (int i = 0; i < p.List1->count(); ++i)
            listed << p.List1->item(i)->text();
        // A null button means this toolbar has no "append0" entry at all, as opposed to having one
        // that is disabled.
        EXPECT_EQ(p.Toolbar1->button(QStringLiteral("append0")), nullptr) << "a bare placeholder";
        testing_support::screenshot(&p, QStringLiteral("store_Form8"));
        p.Combo1->setEditText(QStringLiteral("新客户  "));
        p.Toolbar1->press(QStringLiteral("append1"));
    });
    runEntry(QStringLiteral("menu:Menu_Find_YS"));
    // The order is Form16 then Form8: the pick list nests inside the condition query and opens
    // nowhere else.
    EXPECT_EQ(modals.opened(), (QStringList{"Form16", "Form8"}));
    EXPECT_EQ(listed, (QStringList{"客户乙", "客户甲"})) << "the shop keeps no partner kinds";
}

TEST_F(StorePickersTest, TheShopsPickListWritesATypedTextAsTypedAndAddsThroughItsOwnTables) {
    // A caller that would look a typed text up (the return slip's 经办人员) gets it as typed at the shop.
    core::handOver().SourceTable = tables::Staff;
    core::handOver().SourceField = columns::PersonName;
    std::optional<QVariant> written;
    modals.on(QStringLiteral("Form8"), [](QDialog& d) {
        auto& p = static_cast<dialogs::PickListDialog&>(d);
        p.Combo1->setEditText(QStringLiteral(" 赵六"));
        p.Toolbar1->press(QStringLiteral("append1"));
    });
    // The target lambda stores whatever the dialog writes. written stays empty if nothing is
    // written, and the ASSERT catches that.
    dialogs::ShowPickList(nullptr, core::ui::ValueTarget([&](const QVariant& v) { written = v; }));
    ASSERT_TRUE(written);
    // The leading space is kept: the shop writes the typed text without trimming it and without
    // looking it up in 人员.
    EXPECT_EQ(written->toString(), QStringLiteral(" 赵六"));

    using W = dialogs::AddRowsWindow;
    // offer is the window proposed when rows are requested with the flag true, and button is the
    // one used with the flag false. 产品明细 differs between the two, 仓库 and the other two tables are
    // only reachable with false, and 应收帐款 gets neither.
    const struct {
        const QString& table;
        W offer, button;
    } cases[] = {
        {tables::Staff, W::TableBrowser, W::TableBrowser},
        {tables::Partners, W::TableBrowser, W::TableBrowser},
        {tables::Products, W::TableBrowser, W::ProductCatalogue},
        {tables::Warehouses, W::None, W::TableBrowser},
        {tables::BankAccounts, W::None, W::TableBrowser},
        {tables::ReceivableSettlements, W::None, W::TableBrowser},
        {tables::Receivables, W::None, W::None},
    };
    const auto shop = core::PickListOptions::store();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        EXPECT_EQ(dialogs::AddRowsWindowFor(c.table, true, shop), c.offer);
        EXPECT_EQ(dialogs::AddRowsWindowFor(c.table, false, shop), c.button);
    }
    // The shop has no catalogue: "增加" on 产品明细 is shown disabled.
    core::handOver().SourceTable = tables::Products;
    core::handOver().SourceField = columns::ProductName;
    // The dialog is built directly with an empty target. It reads the 产品明细 source set just above
    // to decide its "append3" state.
    dialogs::PickListDialog products(core::ui::ValueTarget{}, nullptr);
    EXPECT_FALSE(products.Toolbar1->button(QStringLiteral("append3"))->isEnabled());
}

TEST_F(StorePickersTest, EnterInTheSlipsTextEntryBoxAcceptsAndABlankTextIsOneSpace) {
    const struct {
        QString typed;
        QString written;
    } cases[] = {{QStringLiteral("   "), QStringLiteral(" ")},
                 {QStringLiteral(" 送货上门 "), QStringLiteral(" 送货上门 ")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString boxText;
        modals.off(QStringLiteral("Form13")).on(QStringLiteral("Form13"), [&](QDialog& d) {
            auto& t = static_cast<dialogs::TextEntryBox&>(d);
            // As in the pick list, the text-entry box has no "append0" button in the shop.
            EXPECT_EQ(t.Toolbar1->button(QStringLiteral("append0")), nullptr);
            t.Text1->setPlainText(c.typed);
            if (!c.typed.trimmed().isEmpty()) testing_support::screenshot(&t, QStringLiteral("store_Form13"));
            // Return, typed in the plain-text edit, must accept and close the box rather than
            // insert a line break. The visibility check confirms this.
            QTest::keyClick(t.Text1, Qt::Key_Return);
            EXPECT_FALSE(t.isVisible());
        });
        modals.off(QStringLiteral("Form7")).on(QStringLiteral("Form7"), [&](QDialog& d) {
            auto& s = static_cast<store::SalesSlip&>(d);
            // Command1[0] opens Form13 modally. When click returns, Text1[0] already holds what
            // the box accepted.
            s.Command1[0]->click();
            boxText = s.Text1[0]->text();
            d.reject();
        });
        runEntry(QStringLiteral("menu:Salc_Ware"));
        EXPECT_EQ(boxText, c.written);
    }
}

TEST_F(StorePickersTest, AProductEnteredFromTheEmptyListsOfferShowsEveryFieldWithItsFiguresFromTheDocuments) {
    // 产品明细 is empty: the sales query's value chooser for 产品名称 offers to set it up, the browser adds
    // through Form29.
    testing_support::insertFilledRow(db(), tables::SalesLines,
                                     {{columns::ProductName, QStringLiteral("旧货")}});
    // 产品名称 in 销售 is made to take its values from the empty 产品明细. Only 旧货 exists, and only in the
    // sales lines, so the chooser finds nothing to list.
    testing_support::insertRow(db(), tables::QueryInputSources,
                               {{QStringLiteral("表名"), tables::SalesLines},
                                {QStringLiteral("字段名"), columns::ProductName},
                                {QStringLiteral("调入表"), tables::Products},
                                {QStringLiteral("调入字段"), columns::ProductName}});
    QStringList labels;
    modals.on(QStringLiteral("Form16"), [&](QDialog& d) {
        auto& q = static_cast<reports::ConditionQueryDialog&>(d);
        q.Combo1[0]->setCurrentText(columns::ProductName);
        // The answer is armed before the click, so the "set it up now?" question is answered yes
        // and the browser opens.
        prompts.yes();
        q.Command3[0]->click();
        EXPECT_TRUE(prompts.texts().contains(QStringLiteral("“基础资料”里没有《产品明细》数据现在设置吗？")));
        d.reject();
    });
    modals.on(QStringLiteral("Form8"), [](QDialog& d) { d.reject(); });
    modals.on(QStringLiteral("Form10"), [](QDialog& d) {
        // "append2" opens Form29 nested inside the browser. The browser is rejected only after the
        // entry dialog has returned.
        static_cast<BaseDataBrowser&>(d).Toolbar1->press(QStringLiteral("append2"));
        d.reject();
    });
    modals.on(QStringLiteral("Form29"), [&](QDialog& d) {
        auto& e = static_cast<masterdata::RecordEntryDialog&>(d);
        // Labels are collected from index 1 until Label1 has no entry. Thirteen are expected, so
        // Text1[i] sits beside label i: 1 is 一级类型, 6 is 产品名称, 12 is 最低库存量.
        for (int i = 1; e.Label1.count(i); ++i)
            labels << e.Label1[i]->text();
        // Boxes 9, 10 and 11 sit beside 数量, 单价 and 总价. They are disabled and show a notice instead
        // of a figure.
        for (int b : {9, 10, 11}) {
            EXPECT_EQ(e.Text1[b]->text(), QStringLiteral("期初建帐,日常出入库中生成！"));
            EXPECT_FALSE(e.Text1[b]->isEnabled());
        }
        testing_support::screenshot(&e, QStringLiteral("store_Form29_products"));
        e.Text1[1]->setText(QStringLiteral("五金"));
        e.Text1[6]->setText(QStringLiteral("螺丝"));
        e.Text1[12]->setText(QStringLiteral("2.5"));
        e.Toolbar1->press(QStringLiteral("OK"));
    });
    runEntry(QStringLiteral("menu:Menu_Find_Salc"));
    // The order is Form16, Form10, Form29 and then Form8: the pick list opens only after the
    // browser, with its nested entry dialog, has closed.
    EXPECT_EQ(modals.opened(), (QStringList{"Form16", "Form10", "Form29", "Form8"}));
    EXPECT_EQ(labels,
              (QStringList{"一级类型：", "二级类型：", "三级类型：", "四级类型：", "五级类型：", "产品名称：",
                           "规格型号：", "单位：", "数量：", "单价：", "总价：", "最低库存量：", "备注："}));
    // The saved row matches the typed boxes: 一级类型 is 五金, 产品名称 is 螺丝, 最低库存量 is 2.5. The untouched
    // 二级类型 is stored as one space, and the three disabled figures are stored as 0.0 rather than as
    // the notice text.
    EXPECT_EQ(db().rows(QStringLiteral(
                  "SELECT 一级类型, 二级类型, 产品名称, 数量, 单价, 总价, 最低库存量 FROM 产品明细")),
              (std::vector<QVariantList>{{"五金", " ", "螺丝", 0.0, 0.0, 0.0, 2.5}}));
}
