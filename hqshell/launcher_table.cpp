/*
 * Lists every launcher of the head office. Each launcher holds the command name a menu item,
 * toolbar, panel or chooser entry uses, the target it runs, the owner it passes, and the hand-over
 * values set before the target opens. The builders below each start from run and add the values
 * one kind of window reads: stock documents get their document type, ledgers an account action,
 * browsers their base table and print layouts their layout table. table() lists the fixed
 * launchers and then appends one per report command, and launchers() keeps the result in a static
 * built on the first call.
 */
#include "hqshell/hq_tables.h"

#include "core/hand_over.h"
#include "core/schema_names.h"

namespace hqshell {
namespace {

using core::HandOver;
const QString& Purchases = core::tables::StockOutLines;
const QString& Sales = core::tables::SalesLines;

// The base of every builder is a launcher with no hand-over values, owned by the main window
// unless told otherwise. The target is taken as UTF-8 text, so a QString target has to be set
// after the call, as the report loop does.
mainwindow::Launcher run(const QString& name, const char* target,
                         mainwindow::Owner owner = mainwindow::Owner::MainWindow) {
    mainwindow::Launcher l;
    l.name = name;
    l.target = QString::fromUtf8(target);
    l.owner = owner;
    return l;
}

// A stock-in launcher has the target StockInDocument, the document type text it opens as, and
// OpenedFromMenu set. The chooser entries built with it set OpenedFromMenu as well.
mainwindow::Launcher stockIn(const QString& name, const char* kind,
                             mainwindow::Owner owner = mainwindow::Owner::MainWindow) {
    mainwindow::Launcher l = run(QString(), "StockInDocument", owner);
    l.name = name;
    l.handOver.set(&HandOver::DocTypeName, QString::fromUtf8(kind)).set(&HandOver::OpenedFromMenu, true);
    return l;
}

// Like stockIn, but for StockOutDocument; it also records which lines table the document works on
// and the rule for when that table applies. The rule defaults to WhenIndustrial, and only the two
// other-issue entries pass Always. For example, ZK_Tn and the Form36 销售退回 entry both open a 退料单 on
// Sales.
mainwindow::Launcher stockOut(const QString& name, const char* kind, const QString& table,
                              mainwindow::StockOutRule rule = mainwindow::StockOutRule::WhenIndustrial,
                              mainwindow::Owner owner = mainwindow::Owner::MainWindow) {
    mainwindow::Launcher l = run(QString(), "StockOutDocument", owner);
    l.name = name;
    l.handOver.set(&HandOver::DocTypeName, QString::fromUtf8(kind)).set(&HandOver::OpenedFromMenu, true);
    l.StockOutTable = table;
    l.stockOutRule = rule;
    return l;
}

// A ledger launcher sets only the account action text, such as 增加 or 支付, and never OpenedFromMenu,
// whether it comes from a menu or from the Form38 chooser.
mainwindow::Launcher ledger(const QString& name, const char* target, const char* action,
                            mainwindow::Owner owner = mainwindow::Owner::MainWindow) {
    mainwindow::Launcher l = run(QString(), target, owner);
    l.name = name;
    l.handOver.set(&HandOver::AccountAction, QString::fromUtf8(action));
    return l;
}

// A base-data browser is told which core table to show, and it is marked as opened from a menu.
mainwindow::Launcher browser(const QString& name, const QString& table,
                             mainwindow::Owner owner = mainwindow::Owner::MainWindow) {
    mainwindow::Launcher l = run(QString(), "BaseDataBrowser", owner);
    l.name = name;
    l.handOver.set(&HandOver::OpenedFromMenu, true).set(&HandOver::BaseTableName, table);
    return l;
}

// The partners browser is the one browser that also sets a customer filter, to the text 全部单位.
mainwindow::Launcher partners(const QString& name, mainwindow::Owner owner = mainwindow::Owner::MainWindow) {
    mainwindow::Launcher l = browser(name, core::tables::Partners, owner);
    l.handOver.set(&HandOver::CustomerFilter, QStringLiteral("全部单位"));
    return l;
}

// CatalogueMode is set only when asked for; otherwise it is left as HandOver holds it. Only
// menu_cangping_name asks, while CP_Name_1 and the Form35 库存商品 entry open the same catalogue
// without it.
mainwindow::Launcher catalogue(const QString& name, bool catalogueMode,
                               mainwindow::Owner owner = mainwindow::Owner::MainWindow) {
    mainwindow::Launcher l = run(QString(), "ProductCatalogue", owner);
    l.name = name;
    l.handOver.set(&HandOver::OpenedFromMenu, true);
    if (catalogueMode) l.handOver.set(&HandOver::CatalogueMode, true);
    return l;
}

// A print-layout launcher always takes the default owner and tells PrintLayoutSettings which
// layout table to edit.
mainwindow::Launcher printLayout(const char* name, const QString& table) {
    mainwindow::Launcher l = run(name, "PrintLayoutSettings");
    l.handOver.set(&HandOver::PrintSetTable, table);
    return l;
}

QString item(const char* name) {
    return QString::fromUtf8(name);
}

// The text must equal the one the chooser window lists, dots included. For example, Form36 and
// 其他方式入库...... give Form36:其他方式入库.......
QString entry(const char* form, const char* text) {
    return chooserEntry(QString::fromUtf8(form), QString::fromUtf8(text));
}

// The fixed launchers come grouped by menu, then the pop-up menu items, then the Form-named
// windows that toolbars and panels open, then the chooser entries. Several names can reach the
// same window with the same hand-over: ZK_Pd and the Form36 盘点盈余 entry differ only in owner.
std::vector<mainwindow::Launcher> table() {
    std::vector<mainwindow::Launcher> t = {
        // 【系统设置】
        run("Add_套帐", "CompanyWindow"),
        run("menu_user", "OperatorWindow"),
        run("menu_system_edit", "PasswordWindow"),
        printLayout("Set_Potpt_RK", core::tables::StockInPrintLayout),
        printLayout("Set_Potpt_CK", core::tables::StockOutPrintLayout),
        printLayout("Set_Potpt_LN", core::tables::RequisitionPrintLayout),
        run("Menu_Set_Point", "DecimalPlacesSetting"),
        run("TableToExcel", "ExportTablePicker", mainwindow::Owner::None),
        run("Data_Copy", "ManualBackup"),
        run("menu_quit", "ExitWithBackup"),
        // 【门店接口】
        run("Door_Data_GoTo", "TransferSlip", mainwindow::Owner::None),
        run("Door_Data_GoIn_Sale", "ImportStoreSales"),
        run("Door_Data_GoIn_Ware", "ImportStoreReturns"),
        // 【基础资料】
        partners(item("menu_lu_ru1")),
        browser(item("menu_ren_shi"), core::tables::Staff),
        catalogue(item("menu_cangping_name"), true),
        browser(item("menu_cangping_yt"), core::tables::Warehouses),
        browser(item("menu_cang_tuoyu"), core::tables::Shippers),
        catalogue(item("CP_Name_1"), false),
        browser(item("Bank"), core::tables::BankAccounts),
        browser(item("Set_Progrm"), core::tables::Projects),
        run("menu_create_table_new", "NewUserTable"),
        run("menu_create_table_edit", "EditUserTables"),
        // 【存货入库】
        stockIn(item("ZK_Qc"), "建帐期初数"),
        stockIn(item("ZK_Cg"), "采购入库单"),
        stockOut(item("ZK_Tn"), "退料单", Sales),
        stockIn(item("ZK_Pd"), "盘点盈余入库单"),
        stockOut(item("LN_Quit"), "退料单", Purchases),
        stockIn(item("ZK_Qt"), "其他方式入库单"),
        // 【存货出库】
        stockOut(item("menu_xin_zuang"), "领料出库单", Purchases),
        stockOut(item("menu_Xiao_Sou"), "销售出库单", Sales),
        stockIn(item("Menu_CG_Quit"), "采购退货单"),
        stockOut(item("menu_Shen_Se"), "盘点损失", Purchases),
        stockOut(item("menu_Qi_Ta"), "其他方式出库单", Purchases, mainwindow::StockOutRule::Always),
        // 【系统帮助】
        run("Sys_Zt", "AboutWindow"),
        run("Sys_Mn", "ShowHelp"),
        // Pop-up menus
        ledger(item("YH_ZK_js"), "PayablesLedger", "支付"),
        ledger(item("YH_ZK_add"), "PayablesLedger", "增加"),
        ledger(item("YS_ZK_js"), "ReceivablesLedger", "收回"),
        ledger(item("YS_ZK_add"), "ReceivablesLedger", "增加"),
        // Windows the toolbars and panels open directly, with nothing set before.
        run("Form12", "ProjectAccounting"),
        run("Form39", "CashBankJournal", mainwindow::Owner::None),
        run("Form45", "TransferSlip", mainwindow::Owner::None),
        run("Form35", "MasterDataChooser", mainwindow::Owner::None),
        run("Form36", "OtherStockInChooser", mainwindow::Owner::None),
        run("Form37", "OtherStockOutChooser", mainwindow::Owner::None),
        run("Form38", "OpeningBalanceChooser", mainwindow::Owner::None),
        // Master-data chooser
        partners(entry("Form35", "客户资料"), mainwindow::Owner::Opener),
        browser(entry("Form35", "人事资料"), core::tables::Staff, mainwindow::Owner::Opener),
        catalogue(entry("Form35", "库存商品"), false, mainwindow::Owner::Opener),
        browser(entry("Form35", "托运商资料"), core::tables::Shippers, mainwindow::Owner::Opener),
        browser(entry("Form35", "仓库档案"), core::tables::Warehouses, mainwindow::Owner::Opener),
        browser(entry("Form35", "开户银行"), core::tables::BankAccounts, mainwindow::Owner::Opener),
        browser(entry("Form35", "项目设置"), core::tables::Projects, mainwindow::Owner::Opener),
        // Other receipts
        stockOut(entry("Form36", "销售退回"), "退料单", Sales, mainwindow::StockOutRule::WhenIndustrial,
                 mainwindow::Owner::Opener),
        stockIn(entry("Form36", "盘点盈余"), "盘点盈余入库单", mainwindow::Owner::Opener),
        stockOut(entry("Form36", "领料退库"), "退料单", Purchases, mainwindow::StockOutRule::WhenIndustrial,
                 mainwindow::Owner::Opener),
        stockIn(entry("Form36", "其他方式入库......"), "其他方式入库单", mainwindow::Owner::Opener),
        // Other issues; a purchase return is a negative receipt
        stockOut(entry("Form37", "领料出库"), "领料出库单", Purchases,
                 mainwindow::StockOutRule::WhenIndustrial, mainwindow::Owner::Opener),
        [] {
            // The purchase return from Form37 is a stock-in document of type 采购退货单. Unlike
            // Menu_CG_Quit, it also carries the Purchases table and the WhenIndustrial rule, which
            // stockIn never sets, so it is finished here by hand.
            mainwindow::Launcher l =
                stockIn(entry("Form37", "采购退货"), "采购退货单", mainwindow::Owner::Opener);
            l.StockOutTable = Purchases;
            l.stockOutRule = mainwindow::StockOutRule::WhenIndustrial;
            return l;
        }(),
        stockOut(entry("Form37", "盘点损失"), "盘点损失", Purchases, mainwindow::StockOutRule::WhenIndustrial,
                 mainwindow::Owner::Opener),
        stockOut(entry("Form37", "其他方式出库......"), "其他方式出库单", Purchases,
                 mainwindow::StockOutRule::Always, mainwindow::Owner::Opener),
        // Opening balances
        stockIn(entry("Form38", "商品库存量"), "建帐期初数", mainwindow::Owner::Opener),
        ledger(entry("Form38", "应收帐款"), "ReceivablesLedger", "增加", mainwindow::Owner::Opener),
        ledger(entry("Form38", "应付帐款"), "PayablesLedger", "增加", mainwindow::Owner::Opener),
        run(entry("Form38", "现金银行"), "CashBankJournal", mainwindow::Owner::None),
    };
    // 【统计报表】 and the report pop-ups: each command runs the target of its own name, which sets what
    // its window reads.
    for (const QString& name : reportCommands()) {
        // run takes its target as a C string, so the QString name is assigned afterwards. Each
        // report command then launches the target of its own name; for example, CG_ONE runs the
        // target CG_ONE.
        mainwindow::Launcher l = run(name, "");
        l.target = name;
        t.push_back(std::move(l));
    }
    return t;
}

} // namespace

// Built once on the first call; later calls return the same vector.
const std::vector<mainwindow::Launcher>& launchers() {
    static const std::vector<mainwindow::Launcher> t = table();
    return t;
}

// One list serves both the launcher table and the target table. Each name gets a launcher here,
// and in targets() either its declared opener or an empty target, so a new report command needs
// its name added here.
const QStringList& reportCommands() {
    static const QStringList names = {
        QStringLiteral("B_C_sum_By"),
        QStringLiteral("B_C_sum_Zdy"),
        QStringLiteral("B_C_sum_Xs"),
        QStringLiteral("B_C_sum_Xs_Zdy"),
        QStringLiteral("B_C_sum_NL"),
        QStringLiteral("B_C_sum_NL_Zdy"),
        QStringLiteral("Behalf_ThisMonth"),
        QStringLiteral("Behalf_User"),
        QStringLiteral("YS_ZK_find"),
        QStringLiteral("YH_ZK_find"),
        QStringLiteral("CP_JJ_GZ"),
        QStringLiteral("CP_SJ_GZ"),
        QStringLiteral("J_ZDY_Find"),
        QStringLiteral("S_ZDY_Find"),
        QStringLiteral("CG_ONE_MOUTH"),
        QStringLiteral("CG_NO_GROUP"),
        QStringLiteral("CG_ONE"),
        QStringLiteral("CG_MY"),
        QStringLiteral("NL_ONE_MOUTH"),
        QStringLiteral("NL_ONE_MOUTH_XS"),
        QStringLiteral("NL_GROUP"),
        QStringLiteral("NL_ONE"),
        QStringLiteral("NL_XS_GROUP"),
        QStringLiteral("NL_ONE_XS"),
        QStringLiteral("User_TO"),
        QStringLiteral("NL_MY"),
        QStringLiteral("Pic7_2Month"),
        QStringLiteral("Pic7_One"),
        QStringLiteral("Pic7_Group"),
        QStringLiteral("Pic7_User"),
        QStringLiteral("Requit_YS_BY"),
        QStringLiteral("Requit_YS_SH"),
        QStringLiteral("Requit_YS_ZDY"),
        QStringLiteral("Requit_YH_Add"),
        QStringLiteral("Requit_YH_ZH"),
        QStringLiteral("Requit_YH_ZDY"),
        QStringLiteral("Cash_Bank_A"),
        QStringLiteral("Cash_Bank_B"),
        QStringLiteral("Cash_Bank_C"),
        QStringLiteral("Cash_Bank_D"),
        QStringLiteral("Cash_Bank_E"),
        QStringLiteral("Cash_Bank_ZDY"),
        QStringLiteral("Tool3_FindData_GoIn"),
        QStringLiteral("Tool3_FindData_GoTo"),
        QStringLiteral("Tool3_FindData_Ys"),
        QStringLiteral("Tool3_FindData_YH"),
        QStringLiteral("Tool3_FindData_CachBank"),
        QStringLiteral("Tool3_FindData_WareHouse"),
        QStringLiteral("Tool3_FindData_Other"),
    };
    return names;
}

// For example, Form36 and 销售退回 give Form36:销售退回.
QString chooserEntry(const QString& formName, const QString& entry) {
    return formName + u':' + entry;
}

} // namespace hqshell
