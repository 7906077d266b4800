#include "company/crash_journal.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "mainwindow/launcher.h"
#include "mainwindow/main_window.h"
#include "mainwindow/picture_button.h"
#include "mainwindow/shell_lookups.h"
#include "platform/db/recordset.h"
#include "platform/os/settings_file.h"
#include "platform/prompts/busy.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/ui/screen.h"
#include "store/store_shell.h"
#include "tests/store/store_fixture.h"
#include "tests/support/exit_desktop.h"
#include "tests/support/held_count.h"
#include "tests/support/message_box_click.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"
#include "tests/support/toolbar_as_shown.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

using namespace core;
using namespace company;
using mainwindow::MainWindow;
using mainwindow::PictureButton;

namespace {

// The menus as the window shows them: one line per entry, "-" for a separator, a submenu's entries
// indented under it, a shortcut after a tab.
void listMenu(QMenu* m, const QString& indent, QStringList& out) {
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) {
            out << indent + u'-';
            continue;
        }
        QString line = indent + a->text();
        if (!a->shortcut().isEmpty()) line += u'\t' + a->shortcut().toString();
        out << line;
        if (a->menu()) listMenu(a->menu(), indent + QStringLiteral("  "), out);
    }
}

QStringList menuLines(QMenu* m) {
    QStringList out;
    listMenu(m, QString(), out);
    return out;
}

void release(QWidget* b, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at(5, 5);
    QMouseEvent e(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &e);
}

// A click as the system delivers it: to the window under the pointer, which hands it to the widget there
// or to the widget that holds the mouse.
void clickThroughItsWindow(QWidget* target) {
    QWidget* top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
}

// What a window finds handed over when it opens.
struct Seen {
    QString target;
    QString BaseTableName, QueryTable, AccountParty, AccountAction, PrintSetTable, SumTable;
    bool ProductQueryMode, CustomSumFlag;
};

Seen seen(const QString& target) {
    const auto& h = handOver();
    return {target,          h.BaseTableName, h.QueryTable,       h.AccountParty, h.AccountAction,
            h.PrintSetTable, h.SumTable,      h.ProductQueryMode, h.CustomSumFlag};
}

const QString Unset = QStringLiteral("<unset>");

// Every string left as the test set it, every flag up: what a command does not set stays so.
void presetHandOver() {
    auto& h = handOver();
    for (QString* s :
         {&h.BaseTableName, &h.QueryTable, &h.AccountParty, &h.AccountAction, &h.PrintSetTable, &h.SumTable})
        *s = Unset;
    h.ProductQueryMode = h.CustomSumFlag = true;
}

// The store's shell with every target recording what it was handed, so that every entry is enabled and
// each can be followed from the menu, the toolbar or the picture it is on.
struct RecordingShell {
    mainwindow::Shell shell = store::storeShell();
    std::vector<Seen> opened;
    RecordingShell() {
        for (auto& t : shell.targets)
            t.open = [this, name = t.name](QWidget*) { opened.push_back(seen(name)); };
    }
};

class StoreMainWindowTest : public StoreTest {
  protected:
    void TearDown() override {
        ::ui::setScreenSizeReader({});
        mainwindow::setShell(store::storeShell());
        StoreTest::TearDown();
    }
    // The recording shell's openers are not registered: they last only as long as the test.
    std::unique_ptr<MainWindow> openWindow(const mainwindow::Shell& shell = store::storeShell()) {
        if (&shell == &store::storeShell()) mainwindow::registerShellWindows(shell);
        mainwindow::setShell(shell);
        auto w = std::make_unique<MainWindow>();
        w->MDIForm_Load();
        QApplication::processEvents();
        return w;
    }
    void bindShop(const QString& warehouse) {
        session().Db->exec(QStringLiteral("UPDATE 仓库档案 SET 仓库名称=?"), {warehouse});
    }
};

} // namespace

TEST_F(StoreMainWindowTest, TheMenusShowTheShopsEntriesInOrderWithTheirSeparatorsAndKeys) {
    ASSERT_TRUE(loadShop());
    auto w = openWindow();
    const QStringList tops = {" 【系统设置】 ", "【数据接口】",   " 【基础资料】 ",
                              " 【业务录入】 ", " 【统计报表】 ", " 【系统帮助】 "};
    QStringList shown;
    for (QAction* a : w->menuBar()->actions())
        shown << a->text();
    EXPECT_EQ(shown, tops);

    const struct {
        const char* menu;
        QStringList lines;
    } menus[] = {
        {"System_SetData",
         {"增加新套帐", "增加操作员", "修改操作密码", "-", "打印设置\tCtrl+P", "导出数据", "-",
          "退        出"}},
        {"System_SetData_OneDoorData",
         {"接收总店商品数据", "-", "发出数据到总店", "  发出销售数据到总店", "  -", "  退出库存商品回总店"}},
        {"Bott_Data", {"客户资料", "开户银行", "-", "员工资料"}},
        {"Momd_Salc", {"销售单", "退货单"}},
        {"Sum_Propt", {"销售报表", "  本月销售报表", "  -", "  自定义销售报表"}},
        {"This_Help", {"关于本系统", "-", "帮助主题\tF1"}},
        // The two drop-downs of the toolbar, in no menu of the bar.
        {"Find_JG", {"产品售价跟踪", "-", "售价自由跟踪"}},
        {"Menu_Find",
         {"销售单", "退回总店商品", "-", "应收帐款", "现金银行", "-", "库存商品", "已接收商品数据", "-",
          "其他查询"}},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu);
        QMenu* menu = w->menu(QString::fromUtf8(m.menu));
        ASSERT_TRUE(menu);
        EXPECT_EQ(menuLines(menu), m.lines);
    }
    for (const char* popup : {"Find_JG", "Menu_Find"})
        EXPECT_FALSE(w->menuBar()->actions().contains(w->menu(QString::fromUtf8(popup))->menuAction()));

    // Toolbar1: a separator, 接收数据, the three drop-down buttons with the gap before 价格跟踪.
    QStringList buttons;
    for (QAction* a : w->Toolbar1->actions())
        buttons << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u'=' + a->text());
    EXPECT_EQ(buttons, (QStringList{"-", "GetData=接收数据", "SendData=发送数据", "q1=", "q4=价格跟踪",
                                    "Data_Find=数据查询"}));
    EXPECT_EQ(w->Toolbar1->button(QStringLiteral("q4"))->toolTip(), QStringLiteral("查询某种存货的价格变动"));
    for (const auto& [key, popup] : {std::pair{"SendData", "System_SetData_OneDoorData_SendData"},
                                     {"q4", "Find_JG"},
                                     {"Data_Find", "Menu_Find"}})
        EXPECT_EQ(w->Toolbar1_ButtonDropDown(QString::fromUtf8(key)), w->menu(QString::fromUtf8(popup)))
            << key;
    EXPECT_EQ(w->Toolbar1_ButtonDropDown(QStringLiteral("GetData")), nullptr);
}

// Each entry, reached as the user reaches it, opens its window with what the window must find handed
// over, and sets back what the window must not keep. nullptr and -1: left as it was.
TEST_F(StoreMainWindowTest, EveryEntryOpensItsWindowWithItsHandOverValues) {
    ASSERT_TRUE(loadShop());
    RecordingShell rec;
    auto w = openWindow(rec.shell);
    const char* const _ = nullptr;
    const struct Case {
        const char* entry; // "menu:<item>", "tool:<key>", "nav:<i>" or "<array>:<i>"
        const char* target;
        const char* BaseTableName;
        const char* QueryTable;
        int ProductQueryMode;
        int CustomSumFlag;
        const char* AccountParty;
        const char* AccountAction;
        const char* PrintSetTable;
        const char* SumTable;
        // After the window has closed.
        int ProductQueryModeAfter;
        int CustomSumFlagAfter;
    } cases[] = {
        // 【系统设置】
        {"menu:Add_套帐", "CompanyWindow", _, _, -1, -1, _, _, _, _, -1, -1},
        {"menu:System_SetData_AddUser", "OperatorWindow", _, _, -1, -1, _, _, _, _, -1, -1},
        {"menu:System_SetData_ModiyPwd", "PasswordWindow", _, _, -1, -1, _, _, _, _, -1, -1},
        {"menu:System_SetData_SetPrint", "PrintLayoutSettings", _, _, -1, -1, _, _, "出库报表设置", _, -1,
         -1},
        {"menu:System_SetData_ToExcel", "ExportTablePicker", _, _, -1, -1, _, _, _, _, -1, -1},
        {"menu:System_SetData_Quit", "ExitWithBackup", _, _, -1, -1, _, _, _, _, -1, -1},
        // 【数据接口】
        {"menu:System_SetData_OneDoorData_GetData", "TransferReceipt", _, _, -1, -1, _, _, _, _, -1, -1},
        {"menu:System_SetData_OneDoorData_SendData_Sale", "SalesSending", _, _, -1, -1, _, _, _, _, -1, -1},
        {"menu:System_SetData_OneDoorData_SendData_Return", "StoreReturnSlip", _, _, -1, -1, _, _, _, _, -1,
         -1},
        // 【基础资料】
        {"menu:Bott_Data_User", "BaseDataBrowser", "客户资料", _, -1, -1, _, _, _, _, -1, -1},
        {"menu:Bott_Data_Bank", "BaseDataBrowser", "开户银行", _, -1, -1, _, _, _, _, -1, -1},
        {"menu:Bott_Data_Weter", "BaseDataBrowser", "人事库", _, -1, -1, _, _, _, _, -1, -1},
        // 【业务录入】
        {"menu:Salc_Ware", "SalesSlip", _, _, -1, -1, _, _, _, _, -1, -1},
        {"menu:Momd_Salc_Return", "SalesReturnSlip", _, _, -1, -1, _, _, _, _, -1, -1},
        // 【统计报表】
        {"menu:Sum_Propt_Salc_ThisMonth", "GroupTotalsWindow", _, _, -1, 0, _, _, _, "销售出货", -1, -1},
        {"menu:Sum_Propt_Salc_User", "ConditionQueryDialog", _, "销售出货", -1, 1, _, _, _, _, -1, 0},
        // 【系统帮助】
        {"menu:This_Help_ThisSystem", "AboutWindow", _, _, -1, -1, _, _, _, _, -1, -1},
        {"menu:This_Help_3", "ShowHelp", _, _, -1, -1, _, _, _, _, -1, -1},
        // 价格跟踪 and 数据查询, the toolbar's drop-downs
        {"menu:Find_SJ_Ware", "WarehouseStockList", _, "销售出货", 1, -1, _, _, _, _, 0, -1},
        {"menu:Find_SJ_Ware_User", "ConditionQueryDialog", _, "销售出货", -1, -1, _, _, _, _, -1, -1},
        {"menu:Menu_Find_Salc", "ConditionQueryDialog", _, "销售出货", -1, -1, _, _, _, _, -1, -1},
        {"menu:Menu_Find_Quit", "ConditionQueryDialog", _, "商品调拔", -1, -1, _, _, _, _, -1, -1},
        {"menu:Menu_Find_YS", "ConditionQueryDialog", _, "应收帐款", -1, -1, _, _, _, _, -1, -1},
        {"menu:Menu_Find_Mon", "ConditionQueryDialog", _, "现金银行", -1, -1, _, _, _, _, -1, -1},
        {"menu:Menu_Find_Ware", "ConditionQueryDialog", _, "产品明细", -1, -1, _, _, _, _, -1, -1},
        {"menu:Menu_Find_GetED", "ConditionQueryDialog", _, "已接收数据", -1, -1, _, _, _, _, -1, -1},
        {"menu:Menu_Find_Other", "QueryTablePicker", _, _, -1, -1, _, _, _, _, -1, -1},
        // Toolbar faces: only 接收数据 runs anything.
        {"tool:GetData", "TransferReceipt", _, _, -1, -1, _, _, _, _, -1, -1},
        {"tool:SendData", _, _, _, -1, -1, _, _, _, _, -1, -1},
        {"tool:q4", _, _, _, -1, -1, _, _, _, _, -1, -1},
        {"tool:Data_Find", _, _, _, -1, -1, _, _, _, _, -1, -1},
        // Navigation bar: 库存管理 and 现金银行 open windows; the others switch the diagram.
        {"nav:0", _, _, _, -1, -1, _, _, _, _, -1, -1},
        {"nav:1", _, _, _, -1, -1, _, _, _, _, -1, -1},
        {"nav:2", "WarehouseStockList", _, _, 0, -1, _, _, _, _, -1, -1},
        {"nav:3", _, _, _, -1, -1, _, _, _, _, -1, -1},
        {"nav:4", "CashBankJournal", _, _, -1, -1, _, _, _, _, -1, -1},
        // Flow diagram
        {"Picture2:1", "TransferReceipt", _, _, -1, -1, _, _, _, _, -1, -1},
        {"Picture2:2", "WarehouseStockList", _, _, 0, -1, _, _, _, _, -1, -1},
        {"Picture2:3", "SalesSlip", _, _, -1, -1, _, _, _, _, -1, -1},
        {"Picture2:4", "SalesReturnSlip", _, _, -1, -1, _, _, _, _, -1, -1},
        {"Picture2:5", "StoreReturnSlip", _, _, -1, -1, _, _, _, _, -1, -1},
        {"Picture2:6", "SalesSending", _, _, -1, -1, _, _, _, _, -1, -1},
        // Sales diagram
        {"Picture14:0", "SalesReturnSlip", _, _, -1, -1, _, _, _, _, -1, -1},
        {"Picture14:1", "WarehouseStockList", _, _, 0, -1, _, _, _, _, -1, -1},
        {"Picture14:2", "SalesSlip", _, _, -1, -1, _, _, _, _, -1, -1},
        // Receivables diagram
        {"Picture5:1", _, _, _, -1, -1, _, _, _, _, -1, -1},
        {"Picture5:2", "CashBankJournal", _, _, -1, -1, _, _, _, _, -1, -1},
        {"Picture5:3", "ConditionQueryDialog", _, "应收帐款", -1, -1, _, _, _, _, -1, -1},
        {"Picture5:5", "ReceivablesLedger", _, _, -1, -1, " ", "增加", _, _, -1, -1},
        {"Picture5:6", "CashBankJournal", _, _, -1, -1, _, _, _, _, -1, -1},
        {"Picture5:8", "ReceivablesLedger", _, _, -1, -1, " ", "收回", _, _, -1, -1},
    };
    const auto text = [](const char* v) { return v ? QString::fromUtf8(v) : Unset; };
    const auto flag = [](int v) { return v < 0 ? true : v == 1; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        presetHandOver();
        rec.opened.clear();
        const QString entry = QString::fromUtf8(c.entry);
        const QString where = entry.section(u':', 0, 0), what = entry.section(u':', 1);
        if (where == QLatin1String("menu")) {
            QAction* a = w->item(what);
            ASSERT_TRUE(a && a->isEnabled());
            a->trigger();
        } else if (where == QLatin1String("tool")) {
            w->Toolbar1->press(what);
        } else if (where == QLatin1String("nav")) {
            release(w->Picture3[what.toInt()]);
        } else {
            PictureButton* b = w->button(where, what.toInt());
            ASSERT_TRUE(b);
            release(b, Qt::RightButton); // any button released over a picture runs it
        }
        if (!c.target) {
            EXPECT_TRUE(rec.opened.empty()) << rec.opened.front().target.toStdString();
            continue;
        }
        ASSERT_EQ(rec.opened.size(), 1u);
        const Seen& s = rec.opened.front();
        EXPECT_EQ(s.target, QString::fromUtf8(c.target));
        EXPECT_EQ(s.BaseTableName, text(c.BaseTableName));
        EXPECT_EQ(s.QueryTable, text(c.QueryTable));
        EXPECT_EQ(s.ProductQueryMode, flag(c.ProductQueryMode));
        EXPECT_EQ(s.CustomSumFlag, flag(c.CustomSumFlag));
        EXPECT_EQ(s.AccountParty, text(c.AccountParty));
        EXPECT_EQ(s.AccountAction, text(c.AccountAction));
        EXPECT_EQ(s.PrintSetTable, text(c.PrintSetTable));
        EXPECT_EQ(s.SumTable, text(c.SumTable));
        const auto after = [](int v, bool atOpen) { return v < 0 ? atOpen : v == 1; };
        const auto& h = handOver();
        EXPECT_EQ(h.ProductQueryMode, after(c.ProductQueryModeAfter, s.ProductQueryMode));
        EXPECT_EQ(h.CustomSumFlag, after(c.CustomSumFlagAfter, s.CustomSumFlag));
    }
}

TEST_F(StoreMainWindowTest, EveryCommandOpensAWindowAndIsEnabled) {
    ASSERT_TRUE(loadShop());
    auto w = openWindow();
    const auto built = [](const QString& launcher) {
        const auto* l = mainwindow::findLauncher(launcher);
        if (!l) return false;
        for (const auto& t : store::storeShell().targets)
            if (t.name == l->target) return bool(t.open);
        return false;
    };
    for (const auto& d : store::storeShell().menu) {
        if (d.separator() || d.parent.isEmpty() || !mainwindow::childrenOf(d.name).empty()) continue;
        SCOPED_TRACE(d.name.toStdString());
        ASSERT_TRUE(mainwindow::findLauncher(d.name)) << "every entry has its command";
        EXPECT_TRUE(built(d.name));
        EXPECT_TRUE(w->item(d.name)->isEnabled());
    }
    // The windows of the sign-in and the system commands are there from the start.
    for (const char* item : {"Add_套帐", "System_SetData_AddUser", "System_SetData_ModiyPwd",
                             "System_SetData_Quit", "This_Help_ThisSystem", "This_Help_3"})
        EXPECT_TRUE(w->item(QString::fromUtf8(item))->isEnabled()) << item;
    for (const auto& p : store::storeShell().panels) {
        for (const auto& b : p.buttons) {
            if (b.command.isEmpty()) continue;
            EXPECT_TRUE(built(b.command)) << p.arrayName.toStdString() << b.index;
            EXPECT_TRUE(w->button(p.arrayName, b.index)->isEnabled()) << p.arrayName.toStdString() << b.index;
        }
    }
    for (const auto& bar : store::storeShell().toolBars)
        for (const auto& b : bar.buttons)
            if (!b.command.isEmpty()) {
                EXPECT_TRUE(built(b.command)) << b.key.toStdString();
                EXPECT_TRUE(w->Toolbar1->button(b.key)->isEnabled()) << b.key.toStdString();
            }
}

TEST_F(StoreMainWindowTest, TheMonthlySalesReportTotalsTheWorkingMonthsSalesAndReturnsOnly) {
    ASSERT_TRUE(loadShop());
    RecordingShell rec;
    auto w = openWindow(rec.shell);
    db::Database& db = *session().Db; // the file the window's load opened
    int n = 0;
    const auto sale = [&](const char* date, const char* kind) {
        db.exec(QStringLiteral("INSERT INTO 销售出货 (销售单号, 产品名称, 销售日期, 出库类别, 数量) "
                               "VALUES (?, '笔', ?, ?, 1)"),
                {QString::number(++n), QString::fromUtf8(date), QString::fromUtf8(kind)});
    };
    sale("2026-12-31", "销售出库");
    sale("2027-01-01", "销售出库");
    sale("2027-01-31", "销售退回");
    sale("2027-01-15", "其他出库");
    sale("2027-02-01", "销售出库");
    sale("2026-01-20", "销售出库");
    sale("2026-03-10", "销售退回");
    const struct {
        QDate workDate;
        QStringList numbers;
    } cases[] = {
        {QDate(2027, 1, 15), {"2", "3"}}, // January: not December of the year before
        {QDate(2026, 12, 1), {"1"}},      // December: not January of the next year
        {QDate(2026, 1, 31), {"6"}},      {QDate(2026, 3, 5), {"7"}}, // a month of returns only
        {QDate(2027, 2, 28), {"5"}},      {QDate(2027, 3, 1), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workDate.toString(Qt::ISODate).toStdString());
        session().WorkDate = c.workDate;
        w->item(QStringLiteral("Sum_Propt_Salc_ThisMonth"))->trigger();
        const auto& h = handOver();
        EXPECT_EQ(h.SumTable, QStringLiteral("销售出货"));
        EXPECT_EQ(h.SumGroupFields, (QStringList{"产品名称", "规格型号", "单位"}));
        EXPECT_EQ(h.SumValueFields, (QStringList{"数量", "单价", "总价"}));
        QStringList numbers;
        for (const auto& r : db.rows(QStringLiteral("SELECT 销售单号 FROM 销售出货 WHERE ") +
                                         h.SumCondition.sql + QStringLiteral(" ORDER BY 销售单号"),
                                     h.SumCondition.params))
            numbers << r.value(0).toString();
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(StoreMainWindowTest, TheShopPanelIsHiddenUntilAReceiptHasBoundTheShopAndEveryPanelCanBeRead) {
    ASSERT_TRUE(loadShop());
    {
        auto w = openWindow();
        w->show();
        QApplication::processEvents();
        EXPECT_FALSE(w->statusPanel(QStringLiteral("sta3"))->isVisible()) << "仓库档案 holds \" \"";
        EXPECT_EQ(w->statusPanel(QStringLiteral("sta1"))->text(), QStringLiteral("操作员：张三"));
        EXPECT_EQ(w->statusPanel(QStringLiteral("sta2"))->text(), QStringLiteral("单位名称：甲店"));
        EXPECT_EQ(w->statusPanel(QStringLiteral("sta4"))->text(),
                  QStringLiteral("当前操作日期：2026年03月05日"));
    }
    bindShop(QStringLiteral("城东门店"));
    // The next start shows the shop.
    ASSERT_TRUE(loadShop());
    auto w = openWindow();
    w->resize(1024, 700);
    w->show();
    QApplication::processEvents();
    QLabel* shop = w->statusPanel(QStringLiteral("sta3"));
    EXPECT_TRUE(shop->isVisible());
    EXPECT_EQ(shop->text(), QStringLiteral("门店名称：城东门店"));
    for (const char* key : {"sta1", "sta2", "sta3", "sta4"}) {
        QLabel* l = w->statusPanel(QString::fromUtf8(key));
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text())) << key;
    }
    // The first three are as wide as their text; the date takes the rest of the bar.
    EXPECT_LT(shop->width(), 300);
    EXPECT_GT(w->statusPanel(QStringLiteral("sta4"))->width(), 400);
}

// The shop panel is no step the load passes over: a 仓库档案 that cannot be read is told with its number.
TEST_F(StoreMainWindowTest, AShopPanelThatCannotBeReadIsToldAndLeftOut) {
    ASSERT_TRUE(loadShop());
    bindShop(QStringLiteral("城东门店"));
    // Its layout whole (the load takes the file), its rows without row numbers.
    db::Database& d = *session().Db;
    d.dropTable(QStringLiteral("仓库档案"));
    d.exec(QStringLiteral("CREATE TABLE 仓库档案 (仓库名称 TEXT PRIMARY KEY) WITHOUT ROWID"));
    d.exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称) VALUES ('城东门店')"));
    prompts.clear();
    auto w = openWindow();
    w->show();
    QApplication::processEvents();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("出现未知错误！错误编号：")))
        << prompts.last().toStdString();
    EXPECT_EQ(prompts.shown().front().icon, prompts::Icon::Error);
    EXPECT_FALSE(w->statusPanel(QStringLiteral("sta3"))->isVisible());
    EXPECT_EQ(w->statusPanel(QStringLiteral("sta4"))->text(), QStringLiteral("当前操作日期：2026年03月05日"));
    EXPECT_EQ(programEnds, 0);
}

TEST_F(StoreMainWindowTest, TheResolutionHintIsShownOnceAtTheFirstActivationOnAScreenNot800PixelsWide) {
    ASSERT_TRUE(loadShop());
    for (const auto& [screen, hint] :
         {std::pair{QSize(800, 1200), QString()},
          {QSize(1024, 768),
           QStringLiteral("现在屏幕的分辩率是 1024*768,建议你将屏幕的分辩率改为800*600")}}) {
        ::ui::setScreenSizeReader([screen = screen] { return screen; });
        prompts.clear();
        auto w = openWindow();
        w->MDIForm_Activate();
        w->MDIForm_Activate(); // after a modal window has closed
        EXPECT_EQ(prompts.texts(), hint.isEmpty() ? QStringList() : QStringList{hint});
    }
}

TEST_F(StoreMainWindowTest, TheOperatorWindowsWorkOnTheParameterFileAndTheShopFileIsOpenAgainAfterwards) {
    ASSERT_TRUE(loadShop());
    auto w = openWindow();
    const QString parameterFile = storeDataPath() + QStringLiteral("门店_控制系统参数数据库.mdb");
    for (const auto& [item, form] :
         {std::pair{"System_SetData_AddUser", "Form24"}, {"System_SetData_ModiyPwd", "Form25"}}) {
        SCOPED_TRACE(item);
        QString openWhileShown;
        modals.on(QString::fromUtf8(form), [&](QDialog& d) {
            openWhileShown = session().Db ? session().Db->path() : QString();
            d.reject();
        });
        w->item(QString::fromUtf8(item))->trigger();
        EXPECT_EQ(QFileInfo(openWhileShown).canonicalFilePath(),
                  QFileInfo(parameterFile).canonicalFilePath());
        ASSERT_TRUE(session().Db);
        EXPECT_EQ(session().Db->path(), storeFile());
        EXPECT_NO_THROW(session().Db->scalar(QStringLiteral("SELECT count(*) FROM 仓库档案")));
    }
}

TEST_F(StoreMainWindowTest, ClosingTheWindowMakesTheExitCopyAndEndsTheProgram) {
    ASSERT_TRUE(loadShop());
    session().Db->exec(QStringLiteral("INSERT INTO 客户资料 (单位名称) VALUES ('最后一笔')"));
    const QString exitCopy = storeDataPath() + QStringLiteral("甲店退出前数据备份/甲店门店数据.mdb");
    QFile::remove(exitCopy);
    auto w = openWindow();
    w->show();
    const int ends = programEnds;
    w->close();
    EXPECT_EQ(programEnds, ends + 1);
    ASSERT_TRUE(QFile::exists(exitCopy));
    auto copy = db::Database::open(exitCopy, os::databasePassword());
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT count(*) FROM 客户资料 WHERE 单位名称='最后一笔'")).toInt(),
              1);
}

// Without a window manager the main window shows without being activated; with 退出 as the first click,
// the notice of the exit copy brings its first activation. Once the exit has begun nothing asks anything:
// no resolution hint, the copy is written and the program ends.
TEST_F(StoreMainWindowTest, ExitFromTheMenuBeforeTheWindowWasEverActivatedAsksNothing) {
    ASSERT_TRUE(loadShop());
    ::ui::setScreenSizeReader([] { return QSize(1280, 900); });
    const QString exitCopy = storeDataPath() + QStringLiteral("甲店退出前数据备份/甲店门店数据.mdb");
    QFile::remove(exitCopy);
    testing_support::ActivatedFirstByTheNotice desktop;
    auto w = openWindow();
    w->resize(1024, 720);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(prompts.shown().empty()) << "never activated yet";
    const int ends = programEnds;
    ASSERT_TRUE(testing_support::chooseFromMenuBar(w->menuBar(), w->item(QStringLiteral("System_SetData")),
                                                   w->item(QStringLiteral("System_SetData_Quit"))));
    QApplication::processEvents();
    EXPECT_TRUE(desktop.activatedUnderTheNotice());
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(programEnds, ends + 1);
    EXPECT_TRUE(QFile::exists(exitCopy));
    EXPECT_FALSE(session().Db);
}

// A list opened at its end is counted on a worker connection; closing the program does not wait for that
// count: it is stopped, here one held back that would never end on its own. The exit copy says it is
// being written while it is.
TEST_F(StoreMainWindowTest, ClosingTheWindowWhileAListIsCountedStopsTheCountAndLeavesTheBooksSound) {
    ASSERT_TRUE(loadShop());
    session().Db->exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450) "
                       "INSERT INTO 客户资料 (单位名称) SELECT '客户' || i FROM n"));
    const int customers = session().Db->scalar(QStringLiteral("SELECT count(*) FROM 客户资料")).toInt();
    const QString exitCopy = storeDataPath() + QStringLiteral("甲店退出前数据备份/甲店门店数据.mdb");
    QFile::remove(exitCopy);
    // What the user sees while the copy is written: the notice, until the copy is written and checked.
    QStringList notices;
    bool copiedWhileShown = false;
    prompts::setBusyShower([&](const QString& text) {
        notices << text;
        return std::shared_ptr<void>(nullptr, [&, exitCopy](void*) {
            copiedWhileShown = QFile::exists(exitCopy + QStringLiteral(".new"));
        });
    });
    struct ShowerBack {
        ~ShowerBack() { prompts::setBusyShower({}); }
    } showerBack;
    testing_support::HeldCount held;
    auto w = openWindow();
    w->show();
    ::ui::DataGrid list;
    list.setRecordsetAtEnd(session().Db->table(QStringLiteral("客户资料")));
    ASSERT_TRUE(list.recordset().countRunning());
    QTRY_COMPARE_WITH_TIMEOUT(held.reached(), 1, 20000); // the worker is counting
    const int ends = programEnds;
    w->close();
    EXPECT_EQ(programEnds, ends + 1);
    EXPECT_FALSE(session().Db);
    // The count ended without its gate opening: stopped, not waited for.
    EXPECT_TRUE(testing_support::awaitNoBackgroundCount());
    EXPECT_EQ(held.stopped(), 1);
    EXPECT_TRUE(list.recordset().countPending()) << "a stopped count is not made again on closed books";
    // The books and their exit copy are whole.
    EXPECT_EQ(db::Database::quickCheckFile(storeFile(), os::databasePassword()), QString());
    ASSERT_TRUE(QFile::exists(exitCopy));
    EXPECT_EQ(db::Database::quickCheckFile(exitCopy, os::databasePassword()), QString());
    auto copy = db::Database::open(exitCopy, os::databasePassword());
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT count(*) FROM 客户资料")).toInt(), customers);
    EXPECT_EQ(notices, QStringList{QStringLiteral("正在备份数据，请稍候……")});
    EXPECT_TRUE(copiedWhileShown);
}

// A load error the window cannot name is told, and the shop goes on with the pattern it had.
TEST_F(StoreMainWindowTest, AnErrorOnTheLoadPathKeepsThePatternAlreadyRead) {
    ASSERT_TRUE(loadShop());
    db::Database& live = *session().Db;
    // A 小数位数 that cannot be read: its layout whole, its rows without row numbers.
    live.exec(QStringLiteral("DROP TABLE 小数位数"));
    live.exec(QStringLiteral("CREATE TABLE 小数位数 (位数 TEXT PRIMARY KEY) WITHOUT ROWID"));
    session().DecimalPattern = QStringLiteral("0.000");

    prompts.clear();
    ASSERT_TRUE(loadShop()) << "the store goes on after such an error";
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("出现未知错误！错误编号：")))
        << prompts.last().toStdString();
    EXPECT_EQ(session().DecimalPattern, QStringLiteral("0.000"));
    EXPECT_TRUE(session().AdoConn);

    // Before any pattern was read, the error leaves the default one.
    session().DecimalPattern.clear();
    prompts.clear();
    ASSERT_TRUE(loadShop());
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(session().DecimalPattern, QStringLiteral("0.00"));
}

TEST_F(StoreMainWindowTest, TheThreeDiagramsSwitchFromTheNavigationBar) {
    ASSERT_TRUE(loadShop());
    bindShop(QStringLiteral("城东门店"));
    ASSERT_TRUE(loadShop());
    auto w = openWindow();
    w->resize(1024, 720);
    w->show();
    QApplication::processEvents();
    const QStringList diagrams = {"Picture12", "Picture13", "Picture4"};
    EXPECT_TRUE(w->panel(QStringLiteral("Picture12"))->isVisible()) << "the flow diagram at start";
    for (const auto& [nav, shown] : {std::pair{1, "Picture13"}, {3, "Picture4"}, {0, "Picture12"}}) {
        release(w->Picture3[nav]);
        QApplication::processEvents();
        for (const QString& d : diagrams)
            EXPECT_EQ(w->panel(d)->isVisible(), d == QString::fromUtf8(shown)) << nav << d.toStdString();
        EXPECT_EQ(w->Image14->y(), w->Picture3[nav]->y() - 1) << "the pointer beside its entry";
        testing_support::screenshot(w.get(), QStringLiteral("store_MDIForm1_") + QString::fromUtf8(shown));
    }
}

// 库存管理 and 现金银行 on the navigation bar open their windows with the mouse free: the entry, lit while
// the pointer is over it, holds no mouse, so that a click in the window acts on what it is on; the entry
// is back at rest once the window has closed. The picture buttons of the diagrams do the same.
TEST_F(StoreMainWindowTest, AWindowOpenedByAPictureButtonTakesTheMouseClicks) {
    ASSERT_TRUE(loadShop());
    auto w = openWindow();
    w->resize(1024, 720);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const struct Case {
        const char* array; // "Picture3" for the navigation bar
        int index;
        int diagram; // the bar's entry that shows the button, -1 for the bar itself
        const char* form;
        const char* quitKey;
    } cases[] = {{"Picture3", 2, -1, "Form47", "quit"},
                 {"Picture3", 4, -1, "Form39", "Quit"},
                 {"Picture2", 2, 0, "Form47", "quit"},
                 {"Picture14", 1, 1, "Form47", "quit"},
                 {"Picture5", 2, 3, "Form39", "Quit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.array << " " << c.index);
        if (c.diagram >= 0) {
            QTest::mouseClick(w->Picture3[c.diagram], Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseMove(w->Picture1, QPoint(w->Picture1->width() - 5, w->Picture1->height() - 5));
        }
        PictureButton* b = w->button(QString::fromUtf8(c.array), c.index);
        ASSERT_TRUE(b && b->isVisible());
        const QPoint at(10, 10);
        QTest::mouseMove(b, at);
        ASSERT_TRUE(b->pixmap().toImage() == b->images().picture(b->hotPicture()).toImage())
            << "lit under the pointer";
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "lit, it holds no mouse";
        QWidget* grabberInside = b;
        bool closedByTheClick = false;
        modals.on(QString::fromUtf8(c.form), [&](QDialog& d) {
            grabberInside = QWidget::mouseGrabber();
            auto* bar = d.findChild<::ui::KeyedToolBar*>(QStringLiteral("Toolbar1"));
            ASSERT_TRUE(bar);
            QWidget* quit = bar->widgetForAction(bar->button(QString::fromUtf8(c.quitKey)));
            ASSERT_TRUE(quit);
            clickThroughItsWindow(quit);
            closedByTheClick = !d.isVisible();
        });
        const qsizetype before = modals.opened().size();
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, b->mapTo(w.get(), at));
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, b->mapTo(w.get(), at));
        EXPECT_EQ(modals.opened().mid(before), QStringList{QString::fromUtf8(c.form)});
        modals.off(QString::fromUtf8(c.form));
        EXPECT_NE(grabberInside, b) << "the button holds no mouse while the window is open";
        EXPECT_TRUE(closedByTheClick) << "退出 clicked in the window closes it";
        EXPECT_TRUE(b->pixmap().toImage() == b->images().picture(b->restPicture()).toImage())
            << "the button at rest after the window";
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        QTest::mouseMove(w->Picture1, QPoint(w->Picture1->width() - 5, w->Picture1->height() - 5));
    }
}

// The resolution hint, shown by the main window's activation while the pointer rests on a lit entry of the
// navigation bar (应收帐款, which shows its diagram; 库存管理, which opens a window) or on a diagram's
// picture button, closes with a real click on its 确定.
TEST_F(StoreMainWindowTest, AMessageBoxShownOverALitPictureButtonClosesWithAClickOnItsOk) {
    ASSERT_TRUE(loadShop());
    auto w = openWindow();
    w->resize(1024, 720);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ::ui::setScreenSizeReader([] { return QSize(1024, 768); });
    const QPoint away(w->Picture1->width() - 5, w->Picture1->height() - 5);
    const struct Case {
        const char* array;
        int index;
        int diagram; // the bar's entry that shows the button, -1 for the bar itself
    } cases[] = {{"Picture3", 3, -1}, {"Picture3", 2, -1}, {"Picture5", 3, 3}, {"Picture2", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.array << " " << c.index);
        if (c.diagram >= 0) {
            QTest::mouseClick(w->Picture3[c.diagram], Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseMove(w->Picture1, away);
        }
        PictureButton* b = w->button(QString::fromUtf8(c.array), c.index);
        ASSERT_TRUE(b && b->isVisible());
        QTest::mouseMove(b, QPoint(10, 10));
        ASSERT_TRUE(b->pixmap().toImage() == b->images().picture(b->hotPicture()).toImage())
            << "lit under the pointer";
        w->ResolutionHintShown = false;
        const qsizetype before = modals.opened().size();
        EXPECT_TRUE(testing_support::okClickClosesTheMessageBox(prompts, [&] { w->MDIForm_Activate(); }));
        EXPECT_TRUE(w->ResolutionHintShown);
        EXPECT_EQ(modals.opened().size(), before) << "the click went to the box, not to the entry";
        QTest::mouseMove(w->Picture1, away);
        EXPECT_TRUE(b->pixmap().toImage() == b->images().picture(b->restPicture()).toImage());
    }
}

// A drop-down button is raised while the pointer is on it; once an entry of its menu has been used the
// pointer is elsewhere and the button is drawn at rest again.
TEST_F(StoreMainWindowTest, TheDropDownButtonsAreAtRestAfterTheirMenuWasUsed) {
    ASSERT_TRUE(loadShop());
    RecordingShell rec;
    auto w = openWindow(rec.shell);
    w->resize(1024, 720);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const QPoint away(w->Picture1->width() - 5, w->Picture1->height() - 5);
    for (const char* caption : {"发送数据", "价格跟踪", "数据查询"}) {
        SCOPED_TRACE(caption);
        QToolButton* b = testing_support::shownButton(w->Toolbar1, QString::fromUtf8(caption));
        ASSERT_NE(b, nullptr);
        QTest::mouseMove(w->Picture1, away);
        const QImage rest = b->grab().toImage();
        QTest::mouseMove(b, b->rect().center());
        ASSERT_FALSE(b->grab().toImage() == rest) << "raised under the pointer";
        const size_t opened = rec.opened.size();
        const QString entry = testing_support::useDropDownMenu(b);
        ASSERT_FALSE(entry.isEmpty());
        EXPECT_EQ(rec.opened.size(), opened + 1) << "the entry ran";
        EXPECT_TRUE(b->grab().toImage() == rest) << "at rest after " << entry.toStdString();
    }
    testing_support::screenshot(w.get(), QStringLiteral("store_MDIForm1_drop_downs_used"));
}

// The diagrams centre in the work area right of the navigation bar (1920 twips, 128 pixels); a window too
// small for them leaves them where the last larger size put them; the corner picture follows the right edge.
TEST_F(StoreMainWindowTest, TheDiagramsCentreRightOfTheNavigationBarAndStayWhenTheWindowIsTooSmall) {
    ASSERT_TRUE(loadShop());
    auto w = openWindow();
    w->show();
    QPoint last;
    for (const auto& [size, centred] : {std::pair{QSize(1024, 720), true},
                                        {QSize(600, 420), false},
                                        {QSize(1200, 800), true},
                                        {QSize(1100, 330), false}}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        w->resize(size);
        QApplication::processEvents();
        // The corner picture keeps to the right edge at every size.
        EXPECT_EQ(w->Image1->x(), w->Picture1->width() - 100);
        QWidget* flow = w->panel(QStringLiteral("Picture12"));
        const QPoint centre = flow->geometry().center();
        if (centred) {
            EXPECT_NEAR(centre.x(), 128 + (w->Picture1->width() - 128) / 2, 1);
            EXPECT_NEAR(centre.y(), w->Picture1->height() / 2, 1);
            for (const char* other : {"Picture13", "Picture4"})
                EXPECT_NEAR(w->panel(QString::fromUtf8(other))->geometry().center().x(), centre.x(), 1);
        } else {
            EXPECT_EQ(centre, last);
        }
        last = centre;
    }
}

// Before the load writes them, the four panels show their labels.
TEST_F(StoreMainWindowTest, TheStatusPanelsShowTheirLabelsBeforeTheLoad) {
    mainwindow::setShell(store::storeShell());
    mainwindow::MainWindow w;
    const char* labels[] = {"操作员：", "单位名称：", "门店名称：", "操作日期："};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.statusPanel(QStringLiteral("sta%1").arg(i + 1))->text(), QString::fromUtf8(labels[i]))
            << i;
}
