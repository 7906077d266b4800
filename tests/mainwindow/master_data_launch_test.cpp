#include "accounts/account_windows.h"
#include "catalogue/product_catalogue.h"
#include "core/hand_over.h"
#include "core/window_openers.h"
#include "hqshell/function_chooser.h"
#include "hqshell/hq_tables.h"
#include "mainwindow/shell_lookups.h"
#include "masterdata/base_data_browser.h"
#include "platform/ui/keyed_toolbar.h"
#include "stocklists/monthly_summaries.h"
#include "tests/mainwindow/main_window_fixture.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

// The table browser is part of the program: its menu items and chooser entries open it on their table.
TEST_F(MainWindowTest, MasterDataCommandsOpenTheTableBrowser) {
    auto w = openMainWindow(core::CommercialKind);
    QStringList titles;
    modals.on(QStringLiteral("Form10"), [&](QDialog& d) { titles << d.windowTitle(); });
    ASSERT_TRUE(w->item(QStringLiteral("menu_lu_ru1"))->isEnabled());
    w->item(QStringLiteral("menu_lu_ru1"))->trigger();
    EXPECT_EQ(titles, QStringList{QStringLiteral("客户资料")});
    EXPECT_EQ(core::handOver().CustomerFilter, QStringLiteral("全部单位"));
}

// A chooser entry opens its window on a double click, and the chooser stays open with the same entry
// selected when that window has closed.
TEST_F(MainWindowTest, ChooserOpensAnEntryOnDoubleClickAndStaysOpen) {
    auto w = openMainWindow(core::CommercialKind);
    QStringList titles;
    QString selectedAfter;
    bool openAfter = false;
    modals.on(QStringLiteral("Form10"), [&](QDialog& d) { titles << d.windowTitle(); });
    modals.on(QStringLiteral("Form35"), [&](QDialog& d) {
        auto& c = static_cast<hqshell::FunctionChooser&>(d);
        ASSERT_TRUE(c.select(QStringLiteral("人事资料")));
        emit c.List1->itemDoubleClicked(c.List1->currentItem());
        selectedAfter = c.selectedText();
        openAfter = c.isVisible();
    });
    mainwindow::launch(QStringLiteral("Form35"), w.get());
    EXPECT_EQ(titles, QStringList{QStringLiteral("人事库")});
    EXPECT_EQ(selectedAfter, QStringLiteral("人事资料"));
    EXPECT_TRUE(openAfter);
}

// 库存商品 (menu, toolbar and chooser) opens the catalogue for upkeep, 存货明细 as the plain list.
TEST_F(MainWindowTest, CatalogueCommandsOpenTheCatalogueInTheirRole) {
    auto w = openMainWindow(core::CommercialKind);
    QStringList roles;
    modals.on(QStringLiteral("Form11"), [&](QDialog& d) {
        auto& c = static_cast<catalogue::ProductCatalogue&>(d);
        roles << QStringLiteral("%1%2").arg(int(c.openedFromMenu())).arg(int(c.catalogueMode()));
    });
    ASSERT_TRUE(w->item(QStringLiteral("CP_Name_1"))->isEnabled());
    w->item(QStringLiteral("CP_Name_1"))->trigger();
    mainwindow::launch(QStringLiteral("menu_cangping_name"), w.get()); // an item kept hidden in the menu
    w->Toolbar1->press(QStringLiteral("KC_now"));
    mainwindow::launch(QStringLiteral("Form35:库存商品"), w.get(), w.get());
    EXPECT_EQ(roles, (QStringList{"10", "11", "10", "10"}));
    EXPECT_FALSE(core::handOver().OpenedFromMenu) << "cleared when the catalogue closes";
    EXPECT_FALSE(core::handOver().CatalogueMode);
}

// The 导出 button's menu of a master-data window opened from the main menu: 直接导出 hands the list to
// the export, 条件导出 opens the condition query in export mode on the window's table.
TEST_F(MainWindowTest, ExportMenuOfAMasterDataWindowExports) {
    auto w = openMainWindow(core::CommercialKind);
    QString exported;
    bool exportMode = false;
    QString queryTable;
    modals.on(QStringLiteral("Form41"), [&](QDialog&) { exported = core::handOver().ExportSql.sql; });
    modals.on(QStringLiteral("Form16"), [&](QDialog&) {
        exportMode = core::handOver().QueryExportMode;
        queryTable = core::handOver().QueryTable;
    });
    modals.on(QStringLiteral("Form10"), [&](QDialog& d) {
        auto& b = static_cast<masterdata::BaseDataBrowser&>(d);
        // The menu the drop-down arrow of 导出 shows.
        QMenu* menu = b.Toolbar1->button(QStringLiteral("ToExcel"))->menu();
        ASSERT_TRUE(menu);
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) {
                EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
                a->trigger();
            }
    });
    w->item(QStringLiteral("menu_cangping_yt"))->trigger();
    EXPECT_EQ(modals.opened(), (QStringList{"Form10", "Form41", "Form16"}));
    EXPECT_EQ(exported, QStringLiteral("SELECT* FROM `仓库档案`"));
    EXPECT_TRUE(exportMode);
    EXPECT_EQ(queryTable, QStringLiteral("仓库档案"));
    EXPECT_FALSE(core::handOver().QueryExportMode) << "cleared when the condition query returns";
}

// The shared windows open print, export, the cash journal and the grouped totals by name only: what the
// program registered under that name is what opens.
TEST_F(MainWindowTest, SharedWindowsOpenTheVariantTheProgramRegistered) {
    auto w = openMainWindow(core::CommercialKind);
    QStringList opened;
    accounts::CashJournalOpening cashOptions;
    for (const QString& name : {core::windows::PrintFieldChooser, core::windows::ExcelExportRunner,
                                core::windows::GroupTotalsWindow})
        core::registerWindowOpener(name, [&opened, name](QWidget*) { opened << name; });
    core::registerWindowOpener<accounts::CashJournalOpening>(
        core::windows::CashBankJournal, [&](QWidget*, const accounts::CashJournalOpening& o) {
            opened << core::windows::CashBankJournal;
            cashOptions = o;
        });
    core::handOver().BaseTableName = QStringLiteral("人事库");
    {
        masterdata::BaseDataBrowser browser;
        browser.Toolbar1_ButtonClick(QStringLiteral("Prin"));
        browser.Menu_To_Z_Click();
    }
    stocklists::RunMonthlySummary(w.get(), stock::MonthlySummary::Purchases);
    EXPECT_TRUE(core::openRegisteredWindow(core::windows::CashBankJournal, w.get(),
                                           accounts::CashJournalOpening{2, {}}));
    // A window registered without options is not opened with them.
    EXPECT_FALSE(core::openRegisteredWindow(core::windows::GroupTotalsWindow, w.get(),
                                            accounts::CashJournalOpening{2, {}}));
    EXPECT_EQ(opened, (QStringList{core::windows::PrintFieldChooser, core::windows::ExcelExportRunner,
                                   core::windows::GroupTotalsWindow, core::windows::CashBankJournal}));
    EXPECT_EQ(cashOptions.kind, 2);
    // The head office's own variants again, for the tests that follow.
    hqshell::registerWindows();
}
