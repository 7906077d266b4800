#include "accounts/account_windows.h"
#include "catalogue/product_catalogue.h"
#include "core/hand_over.h"
#include "core/window_openers.h"
#include "hqshell/function_chooser.h"
#include "hqshell/hq_tables.h"
#include "mainwindow/shell_lookups.h"
#include "masterdata/base_data_browser.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "stocklists/monthly_summaries.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/drop_down_click.h"
#include "tests/support/keyed_input.h"
#include "tests/support/message_box_click.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <functional>
#include <vector>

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

// The search box of the browser opened from the menu: every typed key opens its drop-down, which then has
// the keyboard. Enter searches for the entry the typing found, or does nothing when the typing found none;
// an entry of the drop-down is searched for only when the user moved to it since the last typed key.
// Chinese from an input method is typed ahead as keys are. A key that edits the box (a paste, a cut, an
// undo, Delete) edits it also while the drop-down is open, and leaves no entry found. An entry clicked
// stays in the box when another window had the focus meanwhile.
TEST_F(MainWindowTest, EnterInTheBrowsersSearchBoxFindsWhatWasTyped) {
    using testing_support::Chinese;
    using testing_support::typeOnKeyboard;
    auto w = openMainWindow(core::CommercialKind);
    for (const char* name : {"主仓库", "北库", "北库二", "南库"})
        testing_support::insertFilledRow(*core::session().Db, core::tables::Warehouses,
                                         {{core::columns::WarehouseName, QString::fromUtf8(name)}});
    const auto typed = [](const QString& text, Chinese chinese = Chinese::Keys) {
        return [text, chinese](masterdata::BaseDataBrowser&, QWindow* window) {
            typeOnKeyboard(window, text, chinese);
        };
    };
    const auto then = [](auto first, Qt::Key key) {
        return [first, key](masterdata::BaseDataBrowser& b, QWindow* window) {
            first(b, window);
            QTest::keyClick(window, key);
        };
    };
    const auto edited = [](auto first, std::vector<testing_support::EditingKey> keys) {
        return [first, keys](masterdata::BaseDataBrowser& b, QWindow* window) {
            first(b, window);
            testing_support::pressEditingKeys(window, keys);
        };
    };
    using testing_support::CtrlV, testing_support::ShiftInsert, testing_support::CtrlX,
        testing_support::CtrlZ;
    const struct {
        const char* what;
        std::function<void(masterdata::BaseDataBrowser&, QWindow*)> keys; // before Enter
        QString boxText;                                                  // the search box afterwards
        int row;          // the grid's row found, or -1: nothing searched, the box keeps the keyboard
        bool open = true; // the drop-down the typing opened is still open at the Enter
        const char* shot = nullptr; // the picture kept of the open drop-down before the Enter
    } cases[] = {
        {"no entry begins so", typed("x"), "x", -1},
        {"an entry typed whole", typed("北库二"), "北库二", 2},
        {"an entry's beginning", typed("南"), "南库", 3},
        {"typed, then a paste over the completion (Ctrl+V)", edited(typed("北"), {CtrlV}), "北x", -1, true,
         "Form10-search-pasted"},
        {"typed, then a paste (Shift+Insert)", edited(typed("北"), {ShiftInsert}), "北x", -1},
        {"typed, then the completion cut (Ctrl+X)", edited(typed("北"), {CtrlX}), "北", -1},
        {"typed, cut, then the cut undone (Ctrl+Z)", edited(typed("北"), {CtrlX, CtrlZ}), "北库", -1},
        {"typed, then the completion deleted", edited(typed("北"), {testing_support::Delete}), "北", -1},
        {"moved to an entry, then a paste", edited(then(typed("x"), Qt::Key_End), {CtrlV}), "xx", -1},
        {"moved to the last entry", then(typed("北"), Qt::Key_End), "南库", 3},
        {"moved after typing that found nothing", then(typed("x"), Qt::Key_End), "南库", 3},
        {"moved, then typed again",
         [](masterdata::BaseDataBrowser&, QWindow* window) {
             typeOnKeyboard(window, "x");
             QTest::keyClick(window, Qt::Key_End);
             typeOnKeyboard(window, "y");
         },
         "xy", -1},
        {"the mouse over an entry",
         [](masterdata::BaseDataBrowser& b, QWindow* window) {
             typeOnKeyboard(window, "x");
             QAbstractItemView* list = b.Combo1->view();
             QMouseEvent move(QEvent::MouseMove, list->visualRect(list->model()->index(1, 0)).center(),
                              list->viewport()->mapToGlobal(QPoint()), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
             QCoreApplication::sendEvent(list->viewport(), &move);
         },
         "北库", 1},
        {"an entry clicked",
         [](masterdata::BaseDataBrowser& b, QWindow* window) {
             typeOnKeyboard(window, "北");
             QAbstractItemView* list = b.Combo1->view();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(3, 0)).center());
         },
         "南库", 3, false},
        {"an entry clicked, then another window had the focus",
         [&](masterdata::BaseDataBrowser& b, QWindow*) {
             ASSERT_TRUE(testing_support::clickInDropDown(b.Combo1, QStringLiteral("南库")));
             EXPECT_TRUE(testing_support::anotherWindowHadTheFocus(prompts, &b));
         },
         "南库", 3, false},
        {"an input method's entry", typed("北库二", Chinese::InputMethod), "北库二", 2},
        {"an input method's text no entry begins", typed("西库", Chinese::InputMethod), "西库", -1},
        {"an input method's text in the open drop-down", typed("x北", Chinese::InputMethod), "x北", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool opened = false;
        modals.on(QStringLiteral("Form10"), [&](QDialog& d) {
            auto& b = static_cast<masterdata::BaseDataBrowser&>(d);
            opened = true;
            QApplication::setActiveWindow(&b);
            QApplication::processEvents(); // the window's activation, done before the user types
            QTest::mouseClick(b.Combo1->lineEdit(), Qt::LeftButton);
            ASSERT_TRUE(b.Combo1->hasFocus());
            ASSERT_EQ(b.Combo1->count(), 4);
            QApplication::clipboard()->setText(QStringLiteral("x")); // what a paste gives
            c.keys(b, b.windowHandle());
            EXPECT_EQ(b.Combo1->view()->isVisible(), c.open);
            if (c.shot)
                testing_support::screenshotWithPopup(&b, b.Combo1->view()->window(),
                                                     QString::fromUtf8(c.shot));
            QTest::keyClick(b.windowHandle(), Qt::Key_Return);
            testing_support::screenshot(&b, QStringLiteral("Form10-search"));
            EXPECT_FALSE(b.Combo1->view()->isVisible());
            EXPECT_EQ(b.Combo1->currentText(), c.boxText);
            if (c.row < 0) {
                EXPECT_EQ(b.DBGrid1->currentRow(), 0);
                EXPECT_TRUE(b.Combo1->hasFocus());
            } else {
                EXPECT_EQ(b.DBGrid1->currentRow(), c.row);
                EXPECT_EQ(b.DBGrid1->currentColumn(), 0);
                EXPECT_TRUE(b.DBGrid1->hasFocus());
            }
            b.reject();
        });
        w->item(QStringLiteral("menu_cangping_yt"))->trigger();
        EXPECT_TRUE(opened);
        modals.off(QStringLiteral("Form10"));
    }
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

// The catalogue's search box, opened from the menu: every typed key opens its drop-down, which then has the
// keyboard, Chinese from an input method is typed ahead as keys are, and in a drop-down the user opened,
// typed keys still go to the box. Enter searches for what the typing found, or does nothing when it found
// none (Backspace finds none); a chosen entry stays in the box, also when another window had the focus
// meanwhile.
TEST_F(MainWindowTest, TheCataloguesSearchBoxFindsWhatWasTypedOrChosen) {
    using testing_support::Chinese;
    using testing_support::typeOnKeyboard;
    auto w = openMainWindow(core::CommercialKind);
    db::Database& db = *core::session().Db;
    db.exec(QStringLiteral("INSERT INTO 产品分类 VALUES ('五金',' ',' ',' ',' ')"));
    for (const auto& [name, spec] : {std::pair{"螺丝", "大号"}, {"螺母", "中号"}, {"垫片", "小号"}})
        testing_support::insertFilledRow(db, core::tables::Products,
                                         {{core::columns::ProductName, QString::fromUtf8(name)},
                                          {core::columns::Specification, QString::fromUtf8(spec)},
                                          {core::columns::CategoryLevel1, QStringLiteral("五金")}});
    const auto openDropDown = [](QWindow* window) { QTest::keyClick(window, Qt::Key_F4); };
    const struct {
        const char* what;
        std::function<void(catalogue::ProductCatalogue&, QWindow*)> keys; // before Enter
        QString boxText;  // the 规格型号 the box shows afterwards
        bool found;       // searched for: the row found holds it; otherwise the box keeps the keyboard
        bool open = true; // the drop-down is open at the Enter
    } cases[] = {
        {"a beginning typed",
         [](catalogue::ProductCatalogue&, QWindow* window) { typeOnKeyboard(window, "中"); }, "中号", true},
        {"typed, then Backspace",
         [](catalogue::ProductCatalogue&, QWindow* window) {
             typeOnKeyboard(window, "中");
             QTest::keyClick(window, Qt::Key_Backspace);
         },
         "中", false},
        {"an input method's entry",
         [](catalogue::ProductCatalogue&, QWindow* window) {
             typeOnKeyboard(window, "小号", Chinese::InputMethod);
         },
         "小号", true},
        {"typed into the open drop-down",
         [&](catalogue::ProductCatalogue&, QWindow* window) {
             openDropDown(window);
             typeOnKeyboard(window, "中");
         },
         "中号", true},
        {"an input method's text into the open drop-down",
         [&](catalogue::ProductCatalogue&, QWindow* window) {
             openDropDown(window);
             typeOnKeyboard(window, "中", Chinese::InputMethod);
         },
         "中号", true},
        {"an entry clicked",
         [&](catalogue::ProductCatalogue& c, QWindow* window) {
             openDropDown(window);
             QAbstractItemView* list = c.Combo1->view();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(2, 0)).center());
         },
         "小号", true, false},
        {"an entry clicked, then another window had the focus",
         [&](catalogue::ProductCatalogue& c, QWindow*) {
             ASSERT_TRUE(testing_support::clickInDropDown(c.Combo1, QStringLiteral("小号")));
             EXPECT_TRUE(testing_support::anotherWindowHadTheFocus(prompts, &c));
         },
         "小号", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool opened = false;
        modals.on(QStringLiteral("Form11"), [&](QDialog& d) {
            auto& cat = static_cast<catalogue::ProductCatalogue&>(d);
            opened = true;
            QApplication::setActiveWindow(&cat);
            QApplication::processEvents(); // the window's activation, done before the user types
            QTest::mouseClick(cat.Combo1->lineEdit(), Qt::LeftButton);
            ASSERT_TRUE(cat.Combo1->hasFocus());
            ASSERT_EQ(cat.Combo1->count(), 3);
            c.keys(cat, cat.windowHandle());
            EXPECT_EQ(cat.Combo1->view()->isVisible(), c.open);
            if (c.open && c.found) {
                EXPECT_EQ(cat.Combo1->view()->currentIndex().data().toString(), c.boxText)
                    << "the drop-down highlights the entry the box shows";
            }
            if (c.open)
                testing_support::screenshotWithPopup(&cat, cat.Combo1->view()->window(),
                                                     QStringLiteral("Form11-search-open"));
            QTest::keyClick(cat.windowHandle(), Qt::Key_Return);
            testing_support::screenshot(&cat, QStringLiteral("Form11-search"));
            EXPECT_FALSE(cat.Combo1->view()->isVisible());
            EXPECT_EQ(cat.Combo1->currentText(), c.boxText);
            if (c.found) {
                EXPECT_TRUE(cat.DBGrid1->hasFocus());
                EXPECT_EQ(cat.DBGrid1->text(cat.DBGrid1->currentRow(), cat.DBGrid1->currentColumn()),
                          c.boxText);
            } else {
                EXPECT_TRUE(cat.Combo1->hasFocus());
            }
            cat.reject();
        });
        w->item(QStringLiteral("CP_Name_1"))->trigger();
        EXPECT_TRUE(opened);
        modals.off(QStringLiteral("Form11"));
    }
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}
