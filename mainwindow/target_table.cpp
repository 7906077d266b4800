/*
 * Builds, once per run, the fixed table of targets that findTarget here searches, and runs
 * launchers against it. Windows are opened by the modal template, which makes them on the stack
 * and returns when they close. Commands are plain calls. Entries made by awaiting carry no opener,
 * so isAvailable reports them off and launch refuses them. launch sets the launcher's hand-over
 * values before the opener runs and picks the owner the launcher names.
 */
#include "mainwindow/target_table.h"

#include "core/backup_commands.h"
#include "core/form_helpers.h"
#include "core/operator_windows.h"
#include "core/startup_screens.h"
#include "mainwindow/launcher_table.h"
#include "mainwindow/master_data_chooser.h"
#include "mainwindow/opening_balance_chooser.h"
#include "mainwindow/other_stock_in_chooser.h"
#include "mainwindow/other_stock_out_chooser.h"
#include "masterdata/base_data_browser.h"
#include "masterdata/user_table_commands.h"
#include "platform/ui/modal.h"
#include "reports/decimal_places_setting.h"
#include "reports/print_layout_settings.h"

namespace mainwindow {
namespace {

// The owner becomes the window's parent. The window lives only for the modal loop and is destroyed
// when showModal returns.
template <class Window> void modal(QWidget* owner) {
    Window w(owner);
    ui::showModal(&w);
}

// Makes an entry with a name and object name but an empty opener, so launch returns false for it
// and its items show disabled. The form name defaults to empty, as for commands.
Target awaiting(const char* name, const char* formName = "") {
    return {QString::fromUtf8(name), QString::fromUtf8(formName), {}};
}

// To enable an entry when its window lands, give it its opener: {"StockInDocument", "Form18",
// modal<stockin::StockInDocument>}.
std::vector<Target> table() {
    // Order matters only for duplicate names, since findTarget takes the first entry with a name.
    std::vector<Target> t = {
        {"MasterDataChooser", "Form35", modal<MasterDataChooser>},
        {"OtherStockInChooser", "Form36", modal<OtherStockInChooser>},
        {"OtherStockOutChooser", "Form37", modal<OtherStockOutChooser>},
        {"OpeningBalanceChooser", "Form38", modal<OpeningBalanceChooser>},
        // Sign-in windows: the company, operator and password windows work on the parameter database
        // and refuse the operators who may only browse where they must.
        {"CompanyWindow", "Form17",
         [](QWidget* o) { core::OpenParameterWindow(core::ParameterWindow::Company, o); }},
        {"OperatorWindow", "Form24",
         [](QWidget* o) { core::OpenParameterWindow(core::ParameterWindow::Operator, o); }},
        {"PasswordWindow", "Form25",
         [](QWidget* o) { core::OpenParameterWindow(core::ParameterWindow::Password, o); }},
        {"AboutWindow", "Form15", modal<core::AboutWindow>},
        // System commands
        {"ExitWithBackup", "", [](QWidget*) { core::ExitWithBackup(); }},
        {"ManualBackup", "", [](QWidget*) { core::ManualBackup(); }},
        {"ShowHelp", "", [](QWidget*) { core::ShowHelp(); }},
        // Working windows
        awaiting("StockInDocument", "Form18"),
        awaiting("StockOutDocument", "Form7"),
        awaiting("PayablesLedger", "Form2"),
        awaiting("ReceivablesLedger", "Form6"),
        awaiting("CashBankJournal", "Form39"),
        awaiting("ProjectAccounting", "Form12"),
        {"BaseDataBrowser", "Form10", modal<masterdata::BaseDataBrowser>},
        awaiting("ProductCatalogue", "Form11"),
        awaiting("TransferSlip", "Form45"),
        {"DecimalPlacesSetting", "Form43", modal<reports::DecimalPlacesSetting>},
        {"PrintLayoutSettings", "Form34", modal<reports::PrintLayoutSettings>},
        awaiting("ExportTablePicker", "Form40"),
        awaiting("ImportStoreSales"),
        awaiting("ImportStoreReturns"),
        {"NewUserTable", "", masterdata::NewUserTableCommand},
        {"EditUserTables", "", masterdata::EditUserTableCommand},
    };
    // The summary, report-list and free-query commands, each named after its menu item.
    for (const char* item : {"B_C_sum_By",
                             "B_C_sum_Zdy",
                             "B_C_sum_Xs",
                             "B_C_sum_Xs_Zdy",
                             "B_C_sum_NL",
                             "B_C_sum_NL_Zdy",
                             "Behalf_ThisMonth",
                             "Behalf_User",
                             "YS_ZK_find",
                             "YH_ZK_find",
                             "CP_JJ_GZ",
                             "CP_SJ_GZ",
                             "J_ZDY_Find",
                             "S_ZDY_Find",
                             "CG_ONE_MOUTH",
                             "CG_NO_GROUP",
                             "CG_ONE",
                             "CG_MY",
                             "NL_ONE_MOUTH",
                             "NL_ONE_MOUTH_XS",
                             "NL_GROUP",
                             "NL_ONE",
                             "NL_XS_GROUP",
                             "NL_ONE_XS",
                             "User_TO",
                             "NL_MY",
                             "Pic7_2Month",
                             "Pic7_One",
                             "Pic7_Group",
                             "Pic7_User",
                             "Requit_YS_BY",
                             "Requit_YS_SH",
                             "Requit_YS_ZDY",
                             "Requit_YH_Add",
                             "Requit_YH_ZH",
                             "Requit_YH_ZDY",
                             "Cash_Bank_A",
                             "Cash_Bank_B",
                             "Cash_Bank_C",
                             "Cash_Bank_D",
                             "Cash_Bank_E",
                             "Cash_Bank_ZDY",
                             "Tool3_FindData_GoIn",
                             "Tool3_FindData_GoTo",
                             "Tool3_FindData_Ys",
                             "Tool3_FindData_YH",
                             "Tool3_FindData_CachBank",
                             "Tool3_FindData_WareHouse",
                             "Tool3_FindData_Other"})
        t.push_back(awaiting(item));
    // Returned by value; targets() keeps the only copy.
    return t;
}

} // namespace

// The static builds the table on the first call and keeps it for the run, so pointers returned by
// findTarget stay valid.
const std::vector<Target>& targets() {
    static const std::vector<Target> t = table();
    return t;
}

// Searches the table built above; the first entry with the name wins, and an unknown name gives
// null.
const Target* findTarget(const QString& name) {
    for (const auto& t : targets())
        if (t.name == name) return &t;
    return nullptr;
}

// Both look-ups must succeed and the target must carry an opener; a launcher that names an
// awaiting entry is off.
bool isAvailable(const QString& launcherName) {
    const Launcher* l = findLauncher(launcherName);
    if (!l) return false;
    const Target* t = findTarget(l->target);
    return t && t->open;
}

// isAvailable has shown that the launcher and its target exist and that the target has an opener,
// so the dereferences below cannot meet null.
bool launch(const QString& launcherName, QWidget* mainWindow, QWidget* opener) {
    if (!isAvailable(launcherName)) return false;
    const Launcher& l = *findLauncher(launcherName);
    // Hand-over values go in before the opener runs, so the window can read them at start.
    applyHandOver(l);
    // The owner follows the launcher: the main window, the caller's opener (null unless passed),
    // or nobody for any other value.
    QWidget* owner = l.owner == Owner::MainWindow ? mainWindow : l.owner == Owner::Opener ? opener : nullptr;
    findTarget(l.target)->open(owner);
    return true;
}

} // namespace mainwindow
