/*
 * Describes the shop edition's main window as data for mainwindow: the menu tree, the toolbar and
 * its drop-downs, the flow panels, the launchers and the targets. A launcher ties a menu or panel
 * command name to a target name plus values to hand over, and a target opens the window.
 * storeShell builds this description once. registerStoreWindows registers it together with the
 * account windows and the pickers, and MakeStoreMainWindow does that registration before it
 * creates and loads the main window. beforeShow sets the program title, and afterLoad fills the
 * four status panels from the session.
 */
#include "store/store_shell.h"

#include "accounts/account_windows.h"
#include "company/backup_commands.h"
#include "core/edition.h"
#include "core/error_messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/store_schema.h"
#include "dialogs/folder_chooser.h"
#include "dialogs/form_helpers.h"
#include "mainwindow/main_window.h"
#include "platform/ui/modal.h"
#include "platform/vb/vb.h"
#include "reports/condition_query_dialog.h"
#include "reports/excel_export_runner.h"
#include "reports/print_field_chooser.h"
#include "reports/print_layout_settings.h"
#include "reports/query_results_window.h"
#include "reports/table_pickers.h"
#include "signin/operator_windows.h"
#include "signin/startup_screens.h"
#include "stock/group_totals.h"
#include "stocklists/group_field_chooser.h"
#include "stocklists/group_totals_window.h"
#include "store/return_slip.h"
#include "store/sales_sending.h"
#include "store/sales_slip.h"
#include "store/store_windows.h"
#include "store/transfer_receipt_window.h"

#include <QLabel>

namespace store {
namespace {

using mainwindow::Glyph;
using mainwindow::Launcher;
using mainwindow::MenuItemDef;
using mainwindow::PanelButtonDef;
using mainwindow::PanelDef;
using mainwindow::Shell;
using mainwindow::Target;
using mainwindow::ToolButtonDef;
using stock::SumSpec;

// The menu and button literals are UTF-8 text.
QString text(const char* s) {
    return QString::fromUtf8(s);
}

// An empty parent makes a top-level menu. The key text is parsed by QKeySequence, and an empty one
// gives no shortcut.
MenuItemDef item(const char* name, const char* parent, const char* caption, const char* key = "",
                 int flags = 0) {
    return {text(name), text(parent), text(caption), QKeySequence(text(key)), flags};
}

std::vector<MenuItemDef> menu() {
    constexpr int Popup = MenuItemDef::Popup;
    return {
        item("System_SetData", "", " 【系统设置】 "),
        item("Add_套帐", "System_SetData", "增加新套帐"),
        item("System_SetData_AddUser", "System_SetData", "增加操作员"),
        item("System_SetData_ModiyPwd", "System_SetData", "修改操作密码"),
        item("System_SetData_Line1", "System_SetData", "-"),
        item("System_SetData_SetPrint", "System_SetData", "打印设置", "Ctrl+P"),
        item("System_SetData_ToExcel", "System_SetData", "导出数据"),
        item("System_SetData_Line2", "System_SetData", "-"),
        item("System_SetData_Quit", "System_SetData", "退        出"),
        item("System_SetData_OneDoorData", "", "【数据接口】"),
        item("System_SetData_OneDoorData_GetData", "System_SetData_OneDoorData", "接收总店商品数据"),
        item("System_SetData_OneDoorData_Line1", "System_SetData_OneDoorData", "-"),
        item("System_SetData_OneDoorData_SendData", "System_SetData_OneDoorData", "发出数据到总店"),
        item("System_SetData_OneDoorData_SendData_Sale", "System_SetData_OneDoorData_SendData",
             "发出销售数据到总店"),
        item("System_SetData_OneDoorData_SendData_Line1", "System_SetData_OneDoorData_SendData", "-"),
        item("System_SetData_OneDoorData_SendData_Return", "System_SetData_OneDoorData_SendData",
             "退出库存商品回总店"),
        item("Bott_Data", "", " 【基础资料】 "),
        item("Bott_Data_User", "Bott_Data", "客户资料"),
        item("Bott_Data_Bank", "Bott_Data", "开户银行"),
        item("Bott_Data_Line1", "Bott_Data", "-"),
        item("Bott_Data_Weter", "Bott_Data", "员工资料"),
        item("Momd_Salc", "", " 【业务录入】 "),
        item("Salc_Ware", "Momd_Salc", "销售单"),
        item("Momd_Salc_Return", "Momd_Salc", "退货单"),
        item("Sum_Propt", "", " 【统计报表】 "),
        item("Sum_Propt_Salc", "Sum_Propt", "销售报表"),
        item("Sum_Propt_Salc_ThisMonth", "Sum_Propt_Salc", "本月销售报表"),
        item("Sum_Propt_Salc_Line1", "Sum_Propt_Salc", "-"),
        item("Sum_Propt_Salc_User", "Sum_Propt_Salc", "自定义销售报表"),
        item("This_Help", "", " 【系统帮助】 "),
        item("This_Help_ThisSystem", "This_Help", "关于本系统"),
        item("This_Help_Line1", "This_Help", "-"),
        item("This_Help_3", "This_Help", "帮助主题", "F1"),
        // Reached only as the drop-downs of the toolbar.
        item("Find_JG", "", "价格跟踪", "", Popup),
        item("Find_SJ_Ware", "Find_JG", "产品售价跟踪"),
        item("Find_JG_Line1", "Find_JG", "-"),
        item("Find_SJ_Ware_User", "Find_JG", "售价自由跟踪"),
        item("Menu_Find", "", "数据查询", "", Popup),
        item("Menu_Find_Salc", "Menu_Find", "销售单"),
        item("Menu_Find_Quit", "Menu_Find", "退回总店商品"),
        item("Menu_Find_Line1", "Menu_Find", "-"),
        item("Menu_Find_YS", "Menu_Find", "应收帐款"),
        item("Menu_Find_Mon", "Menu_Find", "现金银行"),
        item("Menu_Find_Line2", "Menu_Find", "-"),
        item("Menu_Find_Ware", "Menu_Find", "库存商品"),
        item("Menu_Find_GetED", "Menu_Find", "已接收商品数据"),
        item("Menu_Find_Line3", "Menu_Find", "-"),
        item("Menu_Find_Other", "Menu_Find", "其他查询"),
    };
}

// command names a menu item to run. popup names a menu item whose children form the drop-down, so
// SendData lists the sales sending and the return of goods.
std::vector<mainwindow::ToolBarDef> toolBars() {
    using S = ToolButtonDef;
    const auto b = [](const char* key, const char* caption, const char* tip, S::Style style, Glyph glyph,
                      const char* command, const char* popup) {
        return ToolButtonDef{text(key), text(caption), text(tip), style, glyph, text(command), text(popup)};
    };
    return {
        {QStringLiteral("Toolbar1"),
         {b("LLL1", "", "", S::Separator, Glyph::None, "", ""),
          b("GetData", "接收数据", "", S::Button, Glyph::Accept, "System_SetData_OneDoorData_GetData", ""),
          b("SendData", "发送数据", "", S::DropDown, Glyph::Transfer, "",
            "System_SetData_OneDoorData_SendData"),
          b("q1", "", "", S::Placeholder, Glyph::None, "", ""),
          b("q4", "价格跟踪", "查询某种存货的价格变动", S::DropDown, Glyph::Price, "", "Find_JG"),
          b("Data_Find", "数据查询", "", S::DropDown, Glyph::Query, "", "Menu_Find")}}};
}

// command names a launcher or a menu item; names such as "Picture2:2" are launchers listed in
// launchers().
PanelButtonDef button(int index, const char* caption, Glyph g, QPoint pos, const char* command,
                      const char* tip = "") {
    return {index, {text(caption), g, true}, pos, text(command), false, text(tip)};
}

// The three flow diagrams; the navigation entries 库存管理 and 现金银行 open their windows instead.
std::vector<PanelDef> panels() {
    // Every panel has the same size. The pairs after the buttons join button indexes: {1, 2} links
    // 接收总店数据 to 库存商品.
    const QSize size(560, 380);
    PanelDef flow{
        QStringLiteral("Picture12"),
        QStringLiteral("Picture2"),
        QStringLiteral("ImageList2"),
        {text("操作流程"), Glyph::Transfer},
        size,
        {button(1, "接收总店数据", Glyph::Accept, {232, 10}, "System_SetData_OneDoorData_GetData"),
         button(2, "库存商品", Glyph::Stock, {232, 100}, "Picture2:2"),
         button(3, "销售商品", Glyph::Sale, {80, 190}, "Salc_Ware"),
         button(4, "销售退回", Glyph::SalesReturn, {232, 190}, "Momd_Salc_Return"),
         button(5, "退回商品", Glyph::PurchaseReturn, {384, 190},
                "System_SetData_OneDoorData_SendData_Return"),
         button(6, "数据发回总店", Glyph::Transfer, {232, 290}, "System_SetData_OneDoorData_SendData_Sale")},
        {{1, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 6}, {4, 6}, {5, 6}},
        {},
        {}};
    PanelDef sales{QStringLiteral("Picture13"),
                   QStringLiteral("Picture14"),
                   QStringLiteral("ImageList9"),
                   {text("销售管理"), Glyph::Sale},
                   size,
                   {button(0, "销售退货", Glyph::SalesReturn, {60, 150}, "Momd_Salc_Return"),
                    button(1, "库存商品", Glyph::Stock, {232, 150}, "Picture14:1"),
                    button(2, "销售出库", Glyph::Sale, {404, 150}, "Salc_Ware")},
                   {{0, 1}, {1, 2}},
                   {},
                   {}};
    // This panel and cash have no buttons; their last member names the launcher that opens the
    // window.
    PanelDef stock{QStringLiteral("Picture3_2"),
                   QStringLiteral("Picture3_2"),
                   QStringLiteral("ImageList3_2"),
                   {text("库存管理"), Glyph::Stock},
                   size,
                   {},
                   {},
                   {},
                   QStringLiteral("Picture3:2")};
    PanelDef receivables{
        QStringLiteral("Picture4"),
        QStringLiteral("Picture5"),
        QStringLiteral("ImageList5"),
        {text("应收帐款"), Glyph::Ledger},
        size,
        {{1, {text("销售出库"), Glyph::Sale, false}, {40, 30}, {}, false, {}},
         button(2, "现金银行", Glyph::Cash, {400, 160}, "Picture5:2"),
         button(3, "应收帐款", Glyph::Ledger, {40, 280}, "Menu_Find_YS"),
         button(5, "赊销", Glyph::CashOut, {40, 160}, "Picture5:5", "增加“应收帐款”"),
         button(6, "现款销售", Glyph::CashIn, {220, 70}, "Picture5:6", "增加“现金”或“银行存款”等"),
         button(8, "收回货款", Glyph::CashIn, {220, 250}, "Picture5:8", "减少“应收帐款”")},
        {{1, 5}, {5, 3}, {1, 6}, {6, 2}, {3, 8}, {8, 2}},
        {},
        {}};
    PanelDef cash{QStringLiteral("Picture3_4"),
                  QStringLiteral("Picture3_4"),
                  QStringLiteral("ImageList3_4"),
                  {text("现金银行"), Glyph::Cash},
                  size,
                  {},
                  {},
                  {},
                  QStringLiteral("Picture3:4")};
    // The order here is the order of the panels.
    return {flow, sales, stock, receivables, cash};
}

// Windows are owned by the main window unless an owner is given.
Launcher run(const char* name, const char* target, mainwindow::Owner owner = mainwindow::Owner::MainWindow) {
    Launcher l;
    l.name = text(name);
    l.target = text(target);
    l.owner = owner;
    return l;
}

using core::HandOver;
namespace tables = core::tables;

// The table browser learns its table through the hand-over.
Launcher browser(const char* name, const QString& table) {
    Launcher l = run(name, "BaseDataBrowser");
    l.handOver.set(&HandOver::BaseTableName, table);
    return l;
}

Launcher query(const char* name, const QString& table) {
    Launcher l = run(name, "ConditionQueryDialog");
    l.handOver.set(&HandOver::QueryTable, table);
    return l;
}

Launcher stockList(const char* name) {
    Launcher l = run(name, "WarehouseStockList");
    l.handOver.set(&HandOver::ProductQueryMode, false);
    return l;
}

// The sales slip opens in sales or return mode by its target; nothing of the mode is handed over.
Launcher salesSlip(const char* name, bool returnMode) {
    return run(name, returnMode ? "SalesReturnSlip" : "SalesSlip");
}

// The ledger opens with a single space as the party and the given action.
Launcher receivables(const char* name, const char* action) {
    Launcher l = run(name, "ReceivablesLedger");
    l.handOver.set(&HandOver::AccountParty, QStringLiteral(" ")).set(&HandOver::AccountAction, text(action));
    return l;
}

std::vector<Launcher> launchers() {
    // The print setup edits the same layout table PrintSalesSlip prints with.
    Launcher printSetup = run("System_SetData_SetPrint", "PrintLayoutSettings");
    printSetup.handOver.set(&HandOver::PrintSetTable, tables::StockOutPrintLayout);

    Launcher monthly = run("Sum_Propt_Salc_ThisMonth", "GroupTotalsWindow");
    monthly.handOver.set(&HandOver::CustomSumFlag, false)
        .set(&HandOver::ProfitMode, false)
        .compute([](HandOver& h) {
            const auto& s = core::session();
            const SumSpec spec = MonthlySalesReport(*s.Db, s.WorkDate);
            h.SumTable = spec.table;
            h.SumCondition = spec.condition;
            h.SumGroupFields = spec.groupFields;
            h.SumValueFields = spec.valueFields;
        });

    // The condition dialog totals the user's rows of the two sales kinds while the flag is up.
    Launcher custom = query("Sum_Propt_Salc_User", tables::SalesLines);
    custom.handOver.set(&HandOver::CustomSumFlag, true).compute([](HandOver& h) {
        h.CustomSumCondition = SalesKindsCondition(*core::session().Db);
    });
    // After the dialog closes, the flag is lowered and the condition cleared, so a later plain
    // query is not totalled.
    custom.afterClose.set(&HandOver::CustomSumFlag, false).set(&HandOver::CustomSumCondition, db::BoundSql{});

    // Price tracking opens the stock list in product query mode on the sales lines and resets the
    // mode on close. The stockList launchers set the mode off explicitly.
    Launcher priceTracking = run("Find_SJ_Ware", "WarehouseStockList");
    priceTracking.handOver.set(&HandOver::ProductQueryMode, true)
        .set(&HandOver::QueryTable, tables::SalesLines);
    priceTracking.afterClose.set(&HandOver::ProductQueryMode, false);

    return {
        run("Add_套帐", "CompanyWindow"),
        run("System_SetData_AddUser", "OperatorWindow"),
        run("System_SetData_ModiyPwd", "PasswordWindow"),
        printSetup,
        run("System_SetData_ToExcel", "ExportTablePicker"),
        run("System_SetData_Quit", "ExitWithBackup"),
        run("System_SetData_OneDoorData_GetData", "TransferReceipt"),
        run("System_SetData_OneDoorData_SendData_Sale", "SalesSending"),
        run("System_SetData_OneDoorData_SendData_Return", "StoreReturnSlip"),
        browser("Bott_Data_User", tables::Partners),
        browser("Bott_Data_Bank", tables::BankAccounts),
        browser("Bott_Data_Weter", tables::Staff),
        salesSlip("Salc_Ware", false),
        salesSlip("Momd_Salc_Return", true),
        monthly,
        custom,
        run("This_Help_ThisSystem", "AboutWindow"),
        run("This_Help_3", "ShowHelp"),
        priceTracking,
        query("Find_SJ_Ware_User", tables::SalesLines),
        query("Menu_Find_Salc", tables::SalesLines),
        query("Menu_Find_Quit", tables::TransferSlips),
        query("Menu_Find_YS", tables::Receivables),
        query("Menu_Find_Mon", tables::CashBank),
        query("Menu_Find_Ware", tables::Products),
        query("Menu_Find_GetED", core::store_tables::ReceivedTransfers),
        run("Menu_Find_Other", "QueryTablePicker"),
        stockList("Picture3:2"),
        run("Picture3:4", "CashBankJournal"),
        stockList("Picture2:2"),
        stockList("Picture14:1"),
        run("Picture5:2", "CashBankJournal"),
        receivables("Picture5:5", "增加"),
        run("Picture5:6", "CashBankJournal"),
        receivables("Picture5:8", "收回"),
    };
}

// Opens a window class that takes only an owner, modally, for the lifetime of the call.
template <class Window> void modal(QWidget* owner) {
    Window w(owner);
    ui::showModal(&w);
}

// Each target gives a name, a form object name (empty for targets that open no form) and the
// opener. Both sales targets share Form7 and differ only in the return flag.
std::vector<Target> targets() {
    return {
        {QStringLiteral("CompanyWindow"), QStringLiteral("Form17"),
         [](QWidget* o) { signin::OpenParameterWindow(signin::ParameterWindow::Company, o); }},
        {QStringLiteral("OperatorWindow"), QStringLiteral("Form24"),
         [](QWidget* o) { signin::OpenParameterWindow(signin::ParameterWindow::Operator, o); }},
        {QStringLiteral("PasswordWindow"), QStringLiteral("Form25"),
         [](QWidget* o) { signin::OpenParameterWindow(signin::ParameterWindow::Password, o); }},
        {QStringLiteral("AboutWindow"), QStringLiteral("Form15"), modal<signin::AboutWindow>},
        {QStringLiteral("ExitWithBackup"), QString(), [](QWidget*) { company::ExitWithBackup(); }},
        {QStringLiteral("ShowHelp"), QString(), [](QWidget*) { dialogs::ShowHelp(); }},
        // The store's own windows, and the shared windows in the shop's form.
        {QStringLiteral("PrintLayoutSettings"), QStringLiteral("Form34"),
         modal<reports::PrintLayoutSettings>},
        {QStringLiteral("ExportTablePicker"), QStringLiteral("Form40"), reports::ShowExportTablePicker},
        {QStringLiteral("TransferReceipt"), QString(),
         [](QWidget* o) { OpenTransferReceipt(o, dialogs::ChooseFolder); }},
        {QStringLiteral("SalesSending"), QString(),
         [](QWidget* o) { SendSalesToHeadOffice(o, dialogs::ChooseFolder); }},
        {QStringLiteral("StoreReturnSlip"), QStringLiteral("Form45"),
         [](QWidget* o) { OpenStoreReturnSlip(o, dialogs::ChooseFolder); }},
        {QStringLiteral("BaseDataBrowser"), QStringLiteral("Form10"), OpenTableBrowser},
        {QStringLiteral("SalesSlip"), QStringLiteral("Form7"), [](QWidget* o) { OpenSalesSlip(o, false); }},
        {QStringLiteral("SalesReturnSlip"), QStringLiteral("Form7"),
         [](QWidget* o) { OpenSalesSlip(o, true); }},
        // The shop's grouped totals have no profit report.
        {QStringLiteral("GroupTotalsWindow"), QStringLiteral("Form5"),
         [](QWidget* o) { stocklists::ShowGroupTotalsWith(o, {}); }},
        {QStringLiteral("ConditionQueryDialog"), QStringLiteral("Form16"), reports::ShowConditionQuery},
        {QStringLiteral("QueryTablePicker"), QStringLiteral("Form42"), reports::ShowQueryTablePicker},
        // The shop's results open on their sixth column.
        {QStringLiteral("QueryResultsWindow"), QStringLiteral("Form31"),
         [](QWidget* o) { reports::ShowQueryResultsWith(o, {5}); }},
        {QStringLiteral("GroupFieldChooser"), QStringLiteral("Form4"), stocklists::ShowGroupFieldChooser},
        {QStringLiteral("PrintFieldChooser"), QStringLiteral("Form32"), reports::ShowPrintFieldChooser},
        {QStringLiteral("ExcelExportRunner"), QStringLiteral("Form41"),
         [](QWidget*) { reports::ShowExcelExport(); }},
        {QStringLiteral("WarehouseStockList"), QStringLiteral("Form47"), OpenStockList},
        {QStringLiteral("CashBankJournal"), QStringLiteral("Form39"),
         [](QWidget* o) { accounts::OpenCashBankJournal(o, -1, {}, accounts::storeCashJournalOptions()); }},
        {QStringLiteral("ReceivablesLedger"), QStringLiteral("Form6"),
         [](QWidget* o) {
             accounts::OpenLedgerWindow(o, accounts::LedgerKind::Receivables, accounts::storeLedgerOptions());
         }},
    };
}

// The program title used in prompts is set before the main window shows.
void beforeShow(mainwindow::MainWindow& w) {
    core::session().AppTitle = QStringLiteral("【Numora】进销存门店版！");
    w.setWindowTitle(core::edition().mainCaption);
}

void afterLoad(mainwindow::MainWindow& w) {
    const auto& s = core::session();
    w.statusPanel(QStringLiteral("sta1"))->setText(QStringLiteral("操作员：") + vb::Trim(s.OperatorName));
    w.statusPanel(QStringLiteral("sta2"))->setText(QStringLiteral("单位名称：") + vb::Trim(s.CompanyName));
    QString warehouse;
    try {
        // Reads the first warehouse by rowid, the same row ShopWarehouseName reads as the first
        // row.
        if (s.Db)
            warehouse = s.Db->scalar(QStringLiteral("SELECT 仓库名称 FROM %1 ORDER BY rowid LIMIT 1")
                                         .arg(s.Db->checkedTable(core::tables::Warehouses)))
                            .toString();
    } catch (const db::DbError& e) {
        // After an error the warehouse stays empty, so ShopPanelText returns nothing and the panel
        // is hidden.
        core::ShowUnknownError(e.code()); // the shop panel is left out, as the unbound shop's
    }
    const QString shop = ShopPanelText(warehouse);
    w.statusPanel(QStringLiteral("sta3"))->setText(shop);
    w.statusPanel(QStringLiteral("sta3"))->setVisible(!shop.isEmpty());
    w.statusPanel(QStringLiteral("sta4"))
        ->setText(QStringLiteral("当前操作日期：") +
                  vb::Format(s.WorkDate, QStringLiteral("yyyy年mm月dd日")));
}

} // namespace

// Shared by the monthly report launcher.
stock::SumSpec MonthlySalesReport(db::Database& db, const QDate& workDate) {
    // The shop's 销售出货 has the sales layout: its fourteenth column is 销售日期.
    return stock::monthlySummary(db, stock::MonthlySummary::Sales, true, workDate);
}

db::BoundSql SalesKindsCondition(db::Database& db) {
    return stock::kindCondition(db, stock::MonthlySummary::Sales, true, nullptr);
}

// An empty name and the single space both give an empty text, and afterLoad hides the panel for
// it. 一号店 gives 门店名称：一号店.
QString ShopPanelText(const QString& warehouse) {
    const QString t = QStringLiteral("门店名称：") + warehouse;
    return t == QStringLiteral("门店名称： ") || warehouse.isEmpty() ? QString() : t;
}

const Shell& storeShell() {
    // Built once, on first call; the launchers' lambdas still read the session each time they run.
    static const Shell s = [] {
        Shell x;
        x.menu = menu();
        x.toolBars = toolBars();
        x.panels = panels();
        x.launchers = launchers();
        x.targets = targets();
        x.statusPanels = {QStringLiteral("sta1"), QStringLiteral("sta2"), QStringLiteral("sta3"),
                          QStringLiteral("sta4")};
        x.statusPanelTexts = {text("操作员："), text("单位名称："), text("门店名称："), text("操作日期：")};
        x.widePanels = 1;
        x.quitCommand = QStringLiteral("System_SetData_Quit");
        x.diskCheckAtLoad = false;
        x.logoFollowsEveryResize = true;
        x.navigationWidth = 1920;
        x.beforeShow = beforeShow;
        x.afterLoad = afterLoad;
        return x;
    }();
    return s;
}

// Shell windows are registered first, then the account windows with the store's cash options, then
// the store pickers.
void registerStoreWindows() {
    mainwindow::registerShellWindows(storeShell());
    // The cash journal opened by the ledger takes its kind and description as options.
    accounts::registerAccountWindows(accounts::storeCashJournalOptions());
    registerStorePickers();
}

// Registration has to happen before the main window is built and loaded. The window is created
// without a parent and returned to the caller.
mainwindow::MainWindow* MakeStoreMainWindow() {
    registerStoreWindows();
    auto* w = new mainwindow::MainWindow();
    w->MDIForm_Load();
    return w;
}

} // namespace store
