/*
 * Holds the fixed list of commands the main window, its panels and its choosers can run. Small
 * makers build each Launcher from a name and a target and fill only the hand-over fields that
 * command needs. table() lists them once, launchers() keeps that list for the life of the program,
 * findLauncher looks a name up in it, and applyHandOver writes a found launcher's fields into the
 * shared hand-over and the session. Chooser entries are named by their form and entry text, joined
 * with a colon.
 */
#include "mainwindow/launcher_table.h"

#include "core/hand_over.h"
#include "core/session.h"

namespace mainwindow {
namespace {

// Table names handed to stockOut as StockOutTable; applyHandOver copies one into the session when
// the launcher's rule allows.
const QString Purchases = QStringLiteral("发出存货");
const QString Sales = QStringLiteral("销售出货");

// The base of every maker, setting name, target and owner; the other makers add their hand-over
// fields to it.
Launcher run(const QString& name, const char* target, Owner owner = Owner::MainWindow) {
    Launcher l;
    l.name = name;
    l.target = QString::fromUtf8(target);
    l.owner = owner;
    return l;
}

// Every stock-in launcher, from the menu or a chooser, marks the window as opened from the menu
// and leaves StockOutTable under the Keep rule.
Launcher stockIn(const QString& name, const char* kind, Owner owner = Owner::MainWindow) {
    Launcher l = run(QString(), "StockInDocument", owner);
    l.name = name;
    l.DocTypeName = QString::fromUtf8(kind);
    l.OpenedFromMenu = true;
    return l;
}

// Without an explicit rule, the table is applied only on industrial companies; the other-issue
// entries pass Always.
Launcher stockOut(const QString& name, const char* kind, const QString& table,
                  StockOutRule rule = StockOutRule::WhenIndustrial, Owner owner = Owner::MainWindow) {
    Launcher l = run(QString(), "StockOutDocument", owner);
    l.name = name;
    l.DocTypeName = QString::fromUtf8(kind);
    l.OpenedFromMenu = true;
    l.StockOutTable = table;
    l.stockOutRule = rule;
    return l;
}

// Sets only AccountAction; for example, YS_ZK_js opens ReceivablesLedger with action 收回, and
// YS_ZK_add opens the same ledger with 增加.
Launcher ledger(const QString& name, const char* target, const char* action,
                Owner owner = Owner::MainWindow) {
    Launcher l = run(QString(), target, owner);
    l.name = name;
    l.AccountAction = QString::fromUtf8(action);
    return l;
}

// Browsers name their base table, and every browser launcher also marks OpenedFromMenu, chooser
// ones included.
Launcher browser(const QString& name, const char* table, Owner owner = Owner::MainWindow) {
    Launcher l = run(QString(), "BaseDataBrowser", owner);
    l.name = name;
    l.OpenedFromMenu = true;
    l.BaseTableName = QString::fromUtf8(table);
    return l;
}

// Opens the customer table with the filter that shows every unit.
Launcher partners(const QString& name, Owner owner = Owner::MainWindow) {
    Launcher l = browser(name, "客户资料", owner);
    l.CustomerFilter = QStringLiteral("全部单位");
    return l;
}

// When catalogueMode is false the field stays unset, so applyHandOver leaves the hand-over's
// CatalogueMode at whatever the previous command set.
Launcher catalogue(const QString& name, bool catalogueMode, Owner owner = Owner::MainWindow) {
    Launcher l = run(QString(), "ProductCatalogue", owner);
    l.name = name;
    l.OpenedFromMenu = true;
    if (catalogueMode) l.CatalogueMode = true;
    return l;
}

// Print-layout commands only name the table whose layout is edited.
Launcher printLayout(const char* name, const char* table) {
    Launcher l = run(name, "PrintLayoutSettings");
    l.PrintSetTable = QString::fromUtf8(table);
    return l;
}

QString item(const char* name) {
    return QString::fromUtf8(name);
}

// Builds a chooser's launcher name; entry("Form36", "销售退回") gives "Form36:销售退回".
QString entry(const char* form, const char* text) {
    return chooserEntry(QString::fromUtf8(form), QString::fromUtf8(text));
}

// The report, summary and query commands: their own launchers set what their windows read.
Launcher report(const char* name) {
    return run(QString::fromUtf8(name), name);
}

// Order counts for lookups, because findLauncher returns the first launcher with a name, so a
// repeated name would never reach its later entry. Menu commands and chooser entries may share
// targets, as Door_Data_GoTo and Form45 both open TransferSlip.
std::vector<Launcher> table() {
    return {
        // 【系统设置】
        run("Add_套帐", "CompanyWindow"),
        run("menu_user", "OperatorWindow"),
        run("menu_system_edit", "PasswordWindow"),
        printLayout("Set_Potpt_RK", "入库报表设置"),
        printLayout("Set_Potpt_CK", "出库报表设置"),
        printLayout("Set_Potpt_LN", "领料报表设置"),
        run("Menu_Set_Point", "DecimalPlacesSetting"),
        run("TableToExcel", "ExportTablePicker", Owner::None),
        run("Data_Copy", "ManualBackup"),
        run("menu_quit", "ExitWithBackup"),
        // 【门店接口】
        run("Door_Data_GoTo", "TransferSlip", Owner::None),
        run("Door_Data_GoIn_Sale", "ImportStoreSales"),
        run("Door_Data_GoIn_Ware", "ImportStoreReturns"),
        // 【基础资料】
        partners(item("menu_lu_ru1")),
        browser(item("menu_ren_shi"), "人事库"),
        catalogue(item("menu_cangping_name"), true),
        browser(item("menu_cangping_yt"), "仓库档案"),
        browser(item("menu_cang_tuoyu"), "托运商"),
        catalogue(item("CP_Name_1"), false),
        browser(item("Bank"), "开户银行"),
        browser(item("Set_Progrm"), "项目名称"),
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
        stockOut(item("menu_Qi_Ta"), "其他方式出库单", Purchases, StockOutRule::Always),
        // 【统计报表】
        report("B_C_sum_By"),
        report("B_C_sum_Zdy"),
        report("B_C_sum_Xs"),
        report("B_C_sum_Xs_Zdy"),
        report("B_C_sum_NL"),
        report("B_C_sum_NL_Zdy"),
        report("Behalf_ThisMonth"),
        report("Behalf_User"),
        // 【系统帮助】
        run("Sys_Zt", "AboutWindow"),
        run("Sys_Mn", "ShowHelp"),
        // Pop-up menus
        ledger(item("YH_ZK_js"), "PayablesLedger", "支付"),
        ledger(item("YH_ZK_add"), "PayablesLedger", "增加"),
        ledger(item("YS_ZK_js"), "ReceivablesLedger", "收回"),
        ledger(item("YS_ZK_add"), "ReceivablesLedger", "增加"),
        report("YS_ZK_find"),
        report("YH_ZK_find"),
        report("CP_JJ_GZ"),
        report("CP_SJ_GZ"),
        report("J_ZDY_Find"),
        report("S_ZDY_Find"),
        report("CG_ONE_MOUTH"),
        report("CG_NO_GROUP"),
        report("CG_ONE"),
        report("CG_MY"),
        report("NL_ONE_MOUTH"),
        report("NL_ONE_MOUTH_XS"),
        report("NL_GROUP"),
        report("NL_ONE"),
        report("NL_XS_GROUP"),
        report("NL_ONE_XS"),
        report("User_TO"),
        report("NL_MY"),
        report("Pic7_2Month"),
        report("Pic7_One"),
        report("Pic7_Group"),
        report("Pic7_User"),
        report("Requit_YS_BY"),
        report("Requit_YS_SH"),
        report("Requit_YS_ZDY"),
        report("Requit_YH_Add"),
        report("Requit_YH_ZH"),
        report("Requit_YH_ZDY"),
        report("Cash_Bank_A"),
        report("Cash_Bank_B"),
        report("Cash_Bank_C"),
        report("Cash_Bank_D"),
        report("Cash_Bank_E"),
        report("Cash_Bank_ZDY"),
        report("Tool3_FindData_GoIn"),
        report("Tool3_FindData_GoTo"),
        report("Tool3_FindData_Ys"),
        report("Tool3_FindData_YH"),
        report("Tool3_FindData_CachBank"),
        report("Tool3_FindData_WareHouse"),
        report("Tool3_FindData_Other"),
        // Windows the toolbars and panels open directly, with nothing set before.
        run("Form12", "ProjectAccounting"),
        run("Form39", "CashBankJournal", Owner::None),
        run("Form45", "TransferSlip", Owner::None),
        run("Form35", "MasterDataChooser", Owner::None),
        run("Form36", "OtherStockInChooser", Owner::None),
        run("Form37", "OtherStockOutChooser", Owner::None),
        run("Form38", "OpeningBalanceChooser", Owner::None),
        // Master-data chooser
        partners(entry("Form35", "客户资料"), Owner::Opener),
        browser(entry("Form35", "人事资料"), "人事库", Owner::Opener),
        catalogue(entry("Form35", "库存商品"), false, Owner::Opener),
        browser(entry("Form35", "托运商资料"), "托运商", Owner::Opener),
        browser(entry("Form35", "仓库档案"), "仓库档案", Owner::Opener),
        browser(entry("Form35", "开户银行"), "开户银行", Owner::Opener),
        browser(entry("Form35", "项目设置"), "项目名称", Owner::Opener),
        // Other receipts
        stockOut(entry("Form36", "销售退回"), "退料单", Sales, StockOutRule::WhenIndustrial, Owner::Opener),
        stockIn(entry("Form36", "盘点盈余"), "盘点盈余入库单", Owner::Opener),
        stockOut(entry("Form36", "领料退库"), "退料单", Purchases, StockOutRule::WhenIndustrial,
                 Owner::Opener),
        stockIn(entry("Form36", "其他方式入库......"), "其他方式入库单", Owner::Opener),
        // Other issues; a purchase return is a negative receipt
        stockOut(entry("Form37", "领料出库"), "领料出库单", Purchases, StockOutRule::WhenIndustrial,
                 Owner::Opener),
        [] {
            // stockIn takes no table or rule, so this purchase return adds them: the Purchases
            // table, applied on industrial companies. The menu's Menu_CG_Quit, by contrast, keeps
            // the session's table.
            Launcher l = stockIn(entry("Form37", "采购退货"), "采购退货单", Owner::Opener);
            l.StockOutTable = Purchases;
            l.stockOutRule = StockOutRule::WhenIndustrial;
            return l;
        }(),
        stockOut(entry("Form37", "盘点损失"), "盘点损失", Purchases, StockOutRule::WhenIndustrial,
                 Owner::Opener),
        stockOut(entry("Form37", "其他方式出库......"), "其他方式出库单", Purchases, StockOutRule::Always,
                 Owner::Opener),
        // Opening balances
        stockIn(entry("Form38", "商品库存量"), "建帐期初数", Owner::Opener),
        ledger(entry("Form38", "应收帐款"), "ReceivablesLedger", "增加", Owner::Opener),
        ledger(entry("Form38", "应付帐款"), "PayablesLedger", "增加", Owner::Opener),
        run(entry("Form38", "现金银行"), "CashBankJournal", Owner::None),
    };
}

} // namespace

const std::vector<Launcher>& launchers() {
    // Built on the first call and kept for the program's life, so the pointers findLauncher
    // returns stay valid.
    static const std::vector<Launcher> t = table();
    return t;
}

// Linear search by exact name; the first match wins, and nullptr means no launcher has that name.
const Launcher* findLauncher(const QString& name) {
    for (const auto& l : launchers())
        if (l.name == name) return &l;
    return nullptr;
}

// The same form:text format that the chooser entries in table() are named with.
QString chooserEntry(const QString& formName, const QString& entry) {
    return formName + u':' + entry;
}

void applyHandOver(const Launcher& l) {
    auto& h = core::handOver();
    // Only fields that hold a value are written, so anything a launcher leaves unset keeps the
    // hand-over's previous value.
    if (l.DocTypeName) h.DocTypeName = *l.DocTypeName;
    if (l.OpenedFromMenu) h.OpenedFromMenu = *l.OpenedFromMenu;
    if (l.AccountAction) h.AccountAction = *l.AccountAction;
    if (l.BaseTableName) h.BaseTableName = *l.BaseTableName;
    if (l.CustomerFilter) h.CustomerFilter = *l.CustomerFilter;
    if (l.CatalogueMode) h.CatalogueMode = *l.CatalogueMode;
    if (l.PrintSetTable) h.PrintSetTable = *l.PrintSetTable;
    auto& s = core::session();
    // Keep never touches StockOutTable; ZK_Tn sets it to Sales only on an industrial company,
    // while menu_Qi_Ta always sets Purchases.
    if (l.stockOutRule == StockOutRule::Always ||
        (l.stockOutRule == StockOutRule::WhenIndustrial && s.isIndustrial()))
        s.StockOutTable = l.StockOutTable;
}

} // namespace mainwindow
