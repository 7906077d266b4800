/*
 * Drives the head-office main window offscreen through the MainWindowTest fixture. It covers which
 * menu items each company kind hides, the menu bar, enabled commands, status-bar texts and their
 * timer, database setup on load, both exit paths with their exit backup, the resolution hint,
 * panel layout on resize, drop-down toolbar buttons, the hand-off from the splash, and the system
 * menu's permission checks. Scripted prompts and modals record message boxes and modal windows, so
 * most tests assert on those records. Tests that replace process-wide hooks, such as the screen
 * size reader, the main-window factory or an application event filter, restore them afterwards.
 */
#include "company/backup_commands.h"
#include "core/window_openers.h"
#include "hqshell/hq_tables.h"
#include "mainwindow/main_window.h"
#include "mainwindow/picture_button.h"
#include "mainwindow/shell_lookups.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/screen.h"
#include "signin/startup.h"
#include "signin/startup_screens.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/exit_desktop.h"
#include "tests/support/screenshot.h"
#include "tests/support/toolbar_as_shown.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace mainwindow;
using namespace hqshell;

namespace {

// A desktop that activates no window: no activation reaches a window while it exists.
class NoActivation : public QObject {
  public:
    // Installed on the whole application, so activations of every window pass through it; Qt
    // removes the filter when this object is destroyed.
    NoActivation() { qApp->installEventFilter(this); }

  protected:
    // Returning true consumes the event, so every WindowActivate is dropped while the filter
    // exists; all other events pass.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::WindowActivate; }
};

// Returns the names of menuTree items whose actions are not visible, sorted so the comparison
// ignores menu order; w.item must return an action for every name in the tree.
QStringList hiddenItems(const MainWindow& w) {
    QStringList out;
    for (const MenuItemDef& d : menuTree())
        if (!w.item(d.name)->isVisible()) out << d.name;
    out.sort();
    return out;
}

// The menu as the user sees it: captions of the visible entries, "-" for separators.
QStringList shown(const QMenu* m) {
    QStringList out;
    for (const QAction* a : m->actions())
        if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

// A commercial company hides exactly the twelve listed items and the SC_XM button, while an
// industrial one hides only menu_cangping_name. Visible captions are compared including separators
// and padding, such as the trailing spaces in 销售退回.
TEST_F(MainWindowTest, MenusDifferByCompanyKindExactlyInTheRequisitionAndProjectItems) {
    auto commercial = openMainWindow(core::CommercialKind);
    testing_support::screenshot(commercial.get(), QStringLiteral("main_window_commercial"));
    QStringList expected = {"menu_cangping_name",
                            "L4",
                            "menu_find_fayu",
                            "menu_xin_zuang",
                            "LN_Quit",
                            "Set_Progrm",
                            "Set_Potpt_LN",
                            "NL_ONE_MOUTH",
                            "NL_GROUP",
                            "NL_ONE",
                            "User_TO",
                            "ToolMenu_Line7"};
    // hiddenItems returns a sorted list, so the expectation is sorted too.
    expected.sort();
    EXPECT_EQ(hiddenItems(*commercial), expected);
    EXPECT_FALSE(commercial->Toolbar1->button(QStringLiteral("SC_XM"))->isVisible());
    EXPECT_EQ(shown(commercial->menu(QStringLiteral("menu_zuangxiang"))),
              (QStringList{"销售出库", "-", "采购退货出库", "盘点损失", "-", "其他方式出库"}));
    EXPECT_EQ(shown(commercial->menu(QStringLiteral("mune_pai_chan"))),
              (QStringList{"建帐期初数", "-", "采购入库", "销售退回    ", "盘点盈余", "-", "其他方式入库"}));
    EXPECT_EQ(shown(commercial->menu(QStringLiteral("ToolMenu_CK"))),
              (QStringList{"本月销售统计表", "-", "某类商品销售统计表", "某种商品销售统计表", "-",
                           "自定义销售统计表"}));
    EXPECT_EQ(shown(commercial->menu(QStringLiteral("Set_Porpt"))),
              (QStringList{"入库单打印设置", "出库单打印设置"}));
    // The commercial window is destroyed first, so only one main window exists when the industrial
    // company signs in.
    commercial.reset();

    auto industrial = openMainWindow(core::IndustrialKind);
    testing_support::screenshot(industrial.get(), QStringLiteral("main_window_industrial"));
    EXPECT_EQ(hiddenItems(*industrial), QStringList{"menu_cangping_name"});
    EXPECT_TRUE(industrial->Toolbar1->button(QStringLiteral("SC_XM"))->isVisible());
    EXPECT_EQ(shown(industrial->menu(QStringLiteral("menu_zuangxiang"))),
              (QStringList{"领料出库", "销售出库", "-", "采购退货出库", "盘点损失", "-", "其他方式出库"}));
    EXPECT_EQ(shown(industrial->menu(QStringLiteral("B_Sum"))),
              (QStringList{"采购汇总表", "-", "销售汇总表", "-", "领料汇总表", "-", "销售利润表"}));
}

// Only the seven top menus sit on the bar, and their captions are compared with their exact
// leading and trailing spaces; the two shortcuts are checked on the actions themselves.
TEST_F(MainWindowTest, MenuBarHoldsTheSevenTopMenusAndThePopUpsOnlyAsPopUps) {
    auto w = openMainWindow(core::IndustrialKind);
    QStringList bar;
    for (const QAction* a : w->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList{"  【系统设置】 ", " 【门店接口】 ", " 【基础资料】 ", " 【存货入库】 ",
                                " 【存货出库】 ", " 【统计报表】 ", " 【系统帮助】 "}));
    EXPECT_EQ(w->item(QStringLiteral("Data_Copy"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
    EXPECT_EQ(w->item(QStringLiteral("Sys_Mn"))->shortcut(), QKeySequence(QStringLiteral("F1")));
}

// Walks the shell's own definitions. Every leaf menu item that is not hidden, every toolbar button
// with a command, and every non-pop-up panel button with a command must be enabled after load. The
// named checks that follow pin specific items as well.
TEST_F(MainWindowTest, EveryCommandOfTheWindowIsEnabled) {
    auto w = openMainWindow(core::IndustrialKind);
    const mainwindow::Shell& s = hqShell();
    for (const auto& d : s.menu) {
        if (d.separator() || d.hidden() || !mainwindow::childrenOf(d.name).empty()) continue;
        EXPECT_TRUE(w->item(d.name)->isEnabled()) << d.name.toStdString();
    }
    for (const auto& bar : s.toolBars)
        for (const auto& b : bar.buttons) {
            if (b.command.isEmpty()) continue;
            EXPECT_TRUE(w->findChild<ui::KeyedToolBar*>(bar.name)->button(b.key)->isEnabled())
                << b.key.toStdString();
        }
    for (const auto& p : s.panels)
        for (const auto& b : p.buttons) {
            if (b.command.isEmpty() || b.popup) continue;
            EXPECT_TRUE(w->button(p.arrayName, b.index)->isEnabled()) << b.command.toStdString();
        }
    for (const char* name : {"Door_Data_GoIn_Ware", "Door_Data_GoIn_Sale"})
        EXPECT_TRUE(w->item(QString::fromUtf8(name))->isEnabled()) << name;
    EXPECT_TRUE(w->item(QStringLiteral("menu_create_table"))->isEnabled())
        << "a submenu stays open to browse";
    EXPECT_TRUE(w->Toolbar1->button(QStringLiteral("KC_now"))->isEnabled()) << "as 库存商品 is";
    for (const char* name : {"YH_ZK_add", "YH_ZK_js", "YS_ZK_add", "YS_ZK_js", "CG_NO_GROUP", "NL_XS_GROUP"})
        EXPECT_TRUE(w->item(QString::fromUtf8(name))->isEnabled()) << name;
    EXPECT_TRUE(w->Toolbar3->button(QStringLiteral("Tool_Cash_Bank"))->isEnabled());
    EXPECT_TRUE(w->Toolbar1->button(QStringLiteral("SC_XM"))->isEnabled());
}

// The current shell is the one the program's main set: registering the windows of another shell leaves it,
// and the main window is made from it.
TEST_F(MainWindowTest, RegisteringAnotherShellsWindowsLeavesTheCurrentShell) {
    // A shell with one target whose opener counts its calls through a shared int, so the lambda's
    // copy and the test read the same counter.
    Shell other;
    const auto opened = std::make_shared<int>(0);
    other.targets = {{QStringLiteral("ShellTestWindow"), QStringLiteral("FormShellTest"),
                      [opened](QWidget*) { ++*opened; }}};
    registerShellWindows(other);
    EXPECT_TRUE(core::openRegisteredWindow(QStringLiteral("ShellTestWindow"), nullptr));
    EXPECT_EQ(*opened, 1);
    // Registering another shell's windows makes its opener callable but must leave shell() on
    // hqShell, and a main window made afterwards still gets the seven head-office menus.
    EXPECT_EQ(&shell(), &hqShell());
    auto w = openMainWindow(core::CommercialKind);
    EXPECT_EQ(w->menuBar()->actions().size(), 7);
    EXPECT_TRUE(isAvailable(QStringLiteral("menu_quit")));
}

TEST_F(MainWindowTest, StatusBarShowsOperatorDateAndCompanyTrimmed) {
    // The company and operator are signed in with surrounding spaces to show that the panels trim
    // them. WorkDate is set afterwards, and the date panel pads month 5 and day 4 to 05 and 04.
    signIn(QStringLiteral(" 甲 "), core::CommercialKind, QStringLiteral("1"), QStringLiteral(" 李四 "));
    core::session().WorkDate = QDate(2026, 5, 4);
    MainWindow w;
    w.MDIForm_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("【Numora】进销存V2.0版"));
    EXPECT_EQ(w.statusPanel(QStringLiteral("sta1"))->text(), QStringLiteral("操作员：李四"));
    EXPECT_TRUE(w.statusPanel(QStringLiteral("sta2"))->isHidden());
    EXPECT_EQ(w.statusPanel(QStringLiteral("sta3"))->text(), QStringLiteral("操作日期：2026年05月04日"));
    EXPECT_TRUE(w.statusPanel(QStringLiteral("sta4"))->text().startsWith(QStringLiteral("操作内容：")));
    EXPECT_EQ(w.statusPanel(QStringLiteral("sta5"))->text(), QStringLiteral("单位名称：甲"));
}

// The 300 ms timer rewrites sta4 from the window now active. Calling Timer1_Timer inside Form35's
// modal handler reads the chooser's caption; after the main window is reactivated, the same call
// shows the main window's own title.
TEST_F(MainWindowTest, StatusTextFollowsTheModalWindowOpenOverTheMainWindow) {
    auto w = openMainWindow(core::IndustrialKind);
    EXPECT_EQ(w->Timer1->interval(), 300);
    EXPECT_TRUE(w->Timer1->isActive());
    QString whileOpen;
    modals.on(QStringLiteral("Form35"), [&](QDialog&) {
        QApplication::processEvents();
        w->Timer1_Timer();
        whileOpen = w->statusPanel(QStringLiteral("sta4"))->text();
    });
    w->PictureArray_MouseUp(QStringLiteral("Picture2"), 0, Qt::LeftButton);
    EXPECT_EQ(whileOpen, QStringLiteral("当前操作内容：基础资料设置"));
    QApplication::processEvents();
    w->activateWindow();
    QApplication::processEvents();
    w->Timer1_Timer();
    EXPECT_EQ(w->statusPanel(QStringLiteral("sta4"))->text(),
              QStringLiteral("当前操作内容：【Numora】进销存V2.0版"));
}

// Loading connects the company database at the data path, named after the company with a fixed
// suffix, and sets the commercial stock-out table. programEnds stays 0, so loading alone never
// ends the program.
TEST_F(MainWindowTest, LoadMakesTheCompanyDatabaseReady) {
    auto w = openMainWindow(core::CommercialKind);
    const auto& s = core::session();
    ASSERT_TRUE(s.Db);
    EXPECT_TRUE(s.AdoConn);
    EXPECT_EQ(s.DatabasePath, dataPath() + QStringLiteral("甲进销存数据.mdb"));
    EXPECT_TRUE(s.Db->hasTable(QStringLiteral("产品明细")));
    EXPECT_EQ(s.StockOutTable, QStringLiteral("发出存货"));
    EXPECT_EQ(programEnds, 0);
}

// Both the close box and the menu_quit item must end the program exactly once, write the exit copy
// and close the database. The copy is deleted first, so finding it afterwards proves this run
// wrote it.
TEST_F(MainWindowTest, CloseBoxAndExitItemBothEndWithTheExitBackup) {
    for (const bool closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "close box" : "退    出");
        programEnds = 0;
        auto w = openMainWindow(core::CommercialKind);
        const QString copy = company::ExitBackupFolder() + QStringLiteral("/甲进销存数据.mdb");
        QFile::remove(copy);
        if (closeBox)
            w->close();
        else
            w->item(QStringLiteral("menu_quit"))->trigger();
        EXPECT_EQ(programEnds, 1);
        EXPECT_TRUE(QFile::exists(copy));
        EXPECT_FALSE(core::session().Db) << "both connections closed";
    }
}

// Without a window manager the main window shows without being activated; with 退出 as the first click,
// the notice of the exit copy brings its first activation. Once the exit has begun nothing asks anything:
// no resolution hint, the copy is written and the program ends.
TEST_F(MainWindowTest, ExitFromTheMenuBeforeTheWindowWasEverActivatedAsksNothing) {
    // A screen 1280 pixels wide would make a resolution hint due. The later check that nothing was
    // prompted shows that the activation arriving during the exit does not raise the hint.
    ui::setScreenSizeReader([] { return QSize(1280, 900); });
    testing_support::ActivatedFirstByTheNotice desktop;
    auto w = openMainWindow(core::CommercialKind);
    const QString copy = company::ExitBackupFolder() + QStringLiteral("/甲进销存数据.mdb");
    QFile::remove(copy);
    w->resize(1024, 720);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(prompts.shown().empty()) << "never activated yet";
    // Opens the system menu from the menu bar and picks the exit item as a user would, instead of
    // triggering the action directly.
    ASSERT_TRUE(testing_support::chooseFromMenuBar(w->menuBar(), w->item(QStringLiteral("menu_system")),
                                                   w->item(QStringLiteral("menu_quit"))));
    QApplication::processEvents();
    EXPECT_TRUE(desktop.activatedUnderTheNotice());
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_FALSE(core::session().Db);
}

// An exit copy that cannot be written is told before the program ends, by the close box and by 退出.
TEST_F(MainWindowTest, ExitWhoseBackupFailsSaysSoAndStillEnds) {
    for (const bool closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "close box" : "退    出");
        programEnds = 0;
        prompts.clear();
        auto w = openMainWindow(core::CommercialKind);
        // A file where the exit-backup folder belongs: no copy can go there.
        QDir(company::ExitBackupFolder()).removeRecursively();
        QFile blocker(company::ExitBackupFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        if (closeBox)
            w->close();
        else
            w->item(QStringLiteral("menu_quit"))->trigger();
        EXPECT_EQ(programEnds, 1);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("数据备份失败！"))) << prompts.last().toStdString();
        EXPECT_TRUE(prompts.last().contains(QStringLiteral("甲总店_退出前数据备份")));
        EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Error);
        EXPECT_FALSE(core::session().Db);
        // The blocking file is deleted so the next iteration, and later tests, can create the
        // folder again.
        QFile::remove(company::ExitBackupFolder());
    }
}

TEST_F(MainWindowTest, BackupAndHelpItemsRunTheirCommands) {
    auto w = openMainWindow(core::IndustrialKind);
    // An empty file name answers the save dialog. Data_Copy then shows nothing more, and Sys_Mn
    // finds no help file, giving exactly two prompts in that order.
    prompts.chooseFile(QString());
    w->item(QStringLiteral("Data_Copy"))->trigger();
    w->item(QStringLiteral("Sys_Mn"))->trigger();
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].kind, ui::ScriptedPrompts::Shown::SaveFile);
    EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("数据另存为......"));
    EXPECT_EQ(prompts.shown()[1].text, QStringLiteral("没找到帮助文件，请与软件供应商联系！"));
}

// A width of exactly 800 gives no hint at any height, 800 by 1280 included. Any other width, wider
// or narrower, gives a hint that states the current width by height.
TEST(ResolutionHint, OnlyOnAScreenNot800PixelsWide) {
    EXPECT_FALSE(resolutionHint(QSize(800, 600)));
    EXPECT_FALSE(resolutionHint(QSize(800, 1280)));
    EXPECT_EQ(resolutionHint(QSize(1024, 768)),
              QStringLiteral("现在屏幕的分辩率是 1024*768,建议你将屏幕的分辩率改为800*600"));
    EXPECT_EQ(resolutionHint(QSize(640, 480)),
              QStringLiteral("现在屏幕的分辩率是 640*480,建议你将屏幕的分辩率改为800*600"));
}

// The hint appears on the first activation after a load and not on the second. A fresh window
// shows it again, and an 800 by 600 screen never shows it. The replaced reader is reset by the
// fixture's TearDown.
TEST_F(MainWindowTest, ResolutionHintIsShownOncePerLoadOfTheWindow) {
    ui::setScreenSizeReader([] { return QSize(1280, 1024); });
    auto w = openMainWindow(core::IndustrialKind);
    w->MDIForm_Activate();
    w->MDIForm_Activate();
    ASSERT_EQ(prompts.texts(), QStringList{"现在屏幕的分辩率是 1280*1024,建议你将屏幕的分辩率改为800*600"});
    EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Exclamation);
    EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("【Numora】进销存V2.0版"));
    w.reset();
    prompts.clear();
    auto again = openMainWindow(core::IndustrialKind);
    again->MDIForm_Activate();
    EXPECT_EQ(prompts.texts().size(), 1) << "a new load shows it again";

    ui::setScreenSizeReader([] { return QSize(800, 600); });
    prompts.clear();
    auto narrow = openMainWindow(core::IndustrialKind);
    narrow->MDIForm_Activate();
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(MainWindowTest, PanelsStayCentredInTheFrameAndStayPutInAWindowTooSmall) {
    auto w = openMainWindow(core::IndustrialKind);
    // At 1000 by 720, the frame Shape1 starts 107 pixels into Picture1 and fills the rest of it,
    // and the daily panel is centred on the frame to within one pixel. Hidden panels such as
    // Picture6 share its position, and Image1 sits 100 pixels from Picture1's right edge.
    w->resize(1000, 720);
    QApplication::processEvents();
    QWidget* daily = w->panel(QStringLiteral("Picture12"));
    QWidget* reports = w->panel(QStringLiteral("Picture6"));
    EXPECT_EQ(w->Shape1->x(), 107);
    EXPECT_EQ(w->Shape1->width(), w->Picture1->width() - 107);
    EXPECT_EQ(w->Shape1->height(), w->Picture1->height());
    EXPECT_NEAR(daily->geometry().center().x(), w->Shape1->geometry().center().x(), 1);
    EXPECT_NEAR(daily->geometry().center().y(), w->Shape1->geometry().center().y(), 1);
    EXPECT_EQ(reports->pos(), daily->pos()) << "hidden panels are placed too";
    EXPECT_EQ(w->Image1->x(), w->Picture1->width() - 100);

    const QPoint before = daily->pos();
    // After shrinking to 420 by 360, PanelCenterX falls below 5500 and the panels keep their old
    // position, while the frame still tracks Picture1's new size.
    w->resize(420, 360);
    QApplication::processEvents();
    EXPECT_LT(w->PanelCenterX, 5500);
    EXPECT_EQ(daily->pos(), before);
    EXPECT_EQ(w->Shape1->width(), w->Picture1->width() - 107) << "the frame still follows the window";
    EXPECT_EQ(w->Shape1->height(), w->Picture1->height());
}

// Each drop-down button's action must carry its named pop-up, and its tool button must use
// MenuButtonPopup so that only the arrow opens the menu. Pressing the face opens no window and no
// prompt.
TEST_F(MainWindowTest, DropDownButtonsOpenTheirPopUpOnlyFromTheArrow) {
    auto w = openMainWindow(core::IndustrialKind);
    const struct {
        ui::KeyedToolBar* bar;
        const char* key;
        const char* popup;
    } cases[] = {
        {w->Toolbar1, "Create", "ToolMenu_YH"},       {w->Toolbar1, "wu", "ToolMenu_YS"},
        {w->Toolbar1, "open1", "ToolMenu_WL"},        {w->Toolbar1, "q4", "ToolMenu_ZG"},
        {w->Toolbar1, "Tol_ZG", "ToolMenu_ZG_GROUP"}, {w->Toolbar1, "Tol_CK", "ToolMenu_CK"},
        {w->Toolbar3, "Tool_Find", "Tool3_FindData"}, {w->Toolbar3, "Tool_UserData", "menu_create_table"}};
    for (const auto& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        SCOPED_TRACE(c.key);
        QAction* a = c.bar->button(key);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->menu(), w->menu(QString::fromUtf8(c.popup)));
        auto* tb = qobject_cast<QToolButton*>(c.bar->widgetForAction(a));
        ASSERT_NE(tb, nullptr);
        EXPECT_EQ(tb->popupMode(), QToolButton::MenuButtonPopup);
        c.bar->press(key);
    }
    EXPECT_TRUE(modals.opened().isEmpty()) << "the face of a drop-down button does nothing";
    EXPECT_TRUE(prompts.shown().empty());
    // Toolbar1_ButtonDropDown returns null for a plain button, and Toolbar3 matches keys
    // untrimmed, so a key with a leading space finds nothing.
    EXPECT_EQ(w->Toolbar1_ButtonDropDown(QStringLiteral("KC_now")), nullptr);
    EXPECT_EQ(w->Toolbar3_ButtonDropDown(QStringLiteral(" Tool_Find")), nullptr)
        << "Toolbar3 keys are not trimmed";
}

// A drop-down button is raised while the pointer is on it; once an entry of its menu has been used the
// pointer is elsewhere and the button is drawn at rest again.
TEST_F(MainWindowTest, DropDownButtonsAreAtRestAfterTheirMenuWasUsed) {
    // For each drop-down button, the test grabs an image with the pointer away, grabs again under
    // the pointer to confirm the button is drawn raised, then uses an entry of its menu and
    // requires the resting image again. Buttons are visited in toolbar definition order, and the
    // used list confirms that order and that each was reached.
    auto w = openMainWindow(core::IndustrialKind);
    w->resize(1024, 720);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // A point near Picture1's bottom-right corner that serves as the pointer's resting place
    // between buttons.
    const QPoint away(w->Picture1->width() - 5, w->Picture1->height() - 5);
    prompts.cancel(); // 自建数据's 新 建 asks for the number of fields
    QStringList used;
    for (const ToolBarDef& bar : hqShell().toolBars)
        for (const ToolButtonDef& d : bar.buttons) {
            if (d.style != ToolButtonDef::DropDown) continue;
            SCOPED_TRACE(d.caption.toStdString());
            QToolButton* b = testing_support::shownButton(w->toolBar(bar.name), d.caption);
            ASSERT_NE(b, nullptr);
            QTest::mouseMove(w->Picture1, away);
            const QImage rest = b->grab().toImage();
            QTest::mouseMove(b, b->rect().center());
            ASSERT_FALSE(b->grab().toImage() == rest) << "raised under the pointer";
            const QString entry = testing_support::useDropDownMenu(b);
            ASSERT_FALSE(entry.isEmpty());
            used << d.caption;
            EXPECT_TRUE(b->grab().toImage() == rest) << "at rest after " << entry.toStdString();
        }
    EXPECT_EQ(used, (QStringList{"应付帐款", "应收帐款", "往来查询", "价格跟踪", "采购统计", "出库统计", "数据查询",
                                 "自建数据"}));
    testing_support::screenshot(w.get(), QStringLiteral("main_window_drop_downs_used"));
}

// Loading the main window alone must hide the splash; activation keeps it hidden and shows the
// Image1 logo.
TEST_F(MainWindowTest, ShowingTheMainWindowUnloadsTheSplashWindowAndActivationShowsTheLogo) {
    signin::ShowSplash();
    ASSERT_TRUE(signin::splashWindow()->isVisible());
    auto w = openMainWindow(core::IndustrialKind);
    EXPECT_FALSE(signin::splashWindow() && signin::splashWindow()->isVisible());
    w->MDIForm_Activate();
    EXPECT_FALSE(signin::splashWindow() && signin::splashWindow()->isVisible());
    EXPECT_TRUE(w->Image1->isVisible());
}

// A desktop that never activates a window a timer shows (none does without a window manager): the
// splash's tick shows the main window, which is never activated, and the splash goes all the same.
TEST_F(MainWindowTest, SplashGoesOnceTheMainWindowIsShownThoughTheDesktopNeverActivatesIt) {
    // NoActivation drops every activation, so Image1 stays hidden, yet the splash must still go
    // once its tick has shown the main window. The factory is cleared at the end so that later
    // splashes make no main window.
    signIn(QStringLiteral("甲"), core::IndustrialKind);
    signin::setMainWindowFactory(MakeMainWindow);
    NoActivation desktop;
    signin::ShowSplash();
    const QPointer<signin::SplashWindow> splash = signin::splashWindow();
    ASSERT_TRUE(splash && splash->isVisible());
    splash->Timer1_Timer();
    QApplication::processEvents();
    auto* w = qobject_cast<MainWindow*>(signin::mainWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Image1->isVisible()) << "never activated";
    EXPECT_FALSE(splash && splash->isVisible());
    signin::setMainWindowFactory({});
}

// Signed in at level 2: two of the four items are refused with the same permission message, and
// the other two open Form25 and Form15, with Form15 owned by the main window.
TEST_F(MainWindowTest, SystemMenuOpensTheSignInWindowsAndRefusesABrowsingOperatorWhereItMust) {
    auto w = openMainWindow(core::CommercialKind, QStringLiteral("2"));
    QWidget* aboutOwner = nullptr;
    modals.on(QStringLiteral("Form15"), [&](QDialog& d) { aboutOwner = d.parentWidget(); });
    for (const char* name : {"Add_套帐", "menu_user", "menu_system_edit", "Sys_Zt"})
        w->item(QString::fromUtf8(name))->trigger();
    EXPECT_EQ(prompts.texts(), QStringList(2, QStringLiteral("你的权限不能操作此项功能!")));
    EXPECT_EQ(modals.opened(), (QStringList{"Form25", "Form15"}));
    EXPECT_EQ(aboutOwner, w.get());
}

// The splash tick calls the factory, which makes, loads and shows the main window, and sta1 shows
// the operator that signIn supplies when none is given. Events must be processed before the splash
// is found gone.
TEST_F(MainWindowTest, SplashTickMakesAndLoadsTheMainWindowWhoseActivationUnloadsTheSplash) {
    signIn(QStringLiteral("甲"), core::IndustrialKind);
    signin::setMainWindowFactory(MakeMainWindow);
    signin::ShowSplash();
    signin::splashWindow()->Timer1_Timer();
    auto* w = qobject_cast<MainWindow*>(signin::mainWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("【Numora】进销存V2.0版"));
    EXPECT_EQ(w->statusPanel(QStringLiteral("sta1"))->text(), QStringLiteral("操作员：张三"));
    QApplication::processEvents();
    EXPECT_FALSE(signin::splashWindow() && signin::splashWindow()->isVisible());
    signin::setMainWindowFactory({});
}
