/*
 * Lists every target a launcher can name. Each target holds its name, the form name its window
 * goes by (empty for commands without one) and the opener that takes the owning widget. The four
 * choosers and most working windows open modally through modal, and the rest through their
 * folder's own function. table() lists the declared targets and adds an empty target for each
 * report command not listed, and targets() keeps the result. registerWindows hands the shell to
 * mainwindow, then registers the account and catalogue windows and the warehouse stock line
 * picker.
 */
#include "hqshell/hq_tables.h"

#include "accounts/account_windows.h"
#include "accounts/cash_bank_journal.h"
#include "accounts/project_accounting.h"
#include "catalogue/catalogue_windows.h"
#include "catalogue/product_catalogue.h"
#include "company/backup_commands.h"
#include "core/window_openers.h"
#include "dialogs/folder_chooser.h"
#include "dialogs/form_helpers.h"
#include "transfers/transfer_slip.h"
#include "imports/store_returns_import_window.h"
#include "imports/store_sales_import_window.h"
#include "hqshell/hq_shell.h"
#include "hqshell/master_data_chooser.h"
#include "hqshell/opening_balance_chooser.h"
#include "hqshell/other_stock_in_chooser.h"
#include "hqshell/other_stock_out_chooser.h"
#include "mainwindow/shell.h"
#include "masterdata/base_data_browser.h"
#include "masterdata/user_table_commands.h"
#include "platform/ui/modal.h"
#include "reports/condition_query_dialog.h"
#include "reports/decimal_places_setting.h"
#include "reports/excel_export_runner.h"
#include "reports/print_field_chooser.h"
#include "reports/print_layout_settings.h"
#include "reports/query_results_window.h"
#include "reports/report_commands.h"
#include "reports/table_pickers.h"
#include "signin/operator_windows.h"
#include "signin/startup_screens.h"
#include "stockin/stock_in_document.h"
#include "stocklists/group_field_chooser.h"
#include "stocklists/group_totals_window.h"
#include "stocklists/monthly_summaries.h"
#include "stocklists/product_distribution.h"
#include "stocklists/warehouse_stock_list.h"
#include "stockout/stock_out_document.h"

#include <algorithm>

namespace hqshell {
namespace {

// The window is built on the stack with the owner as its parent, and it is destroyed as soon as
// ui::showModal returns.
template <class Window> void modal(QWidget* owner) {
    Window w(owner);
    ui::showModal(&w);
}

// A summary, report-list or free-query command of the reports folder.
mainwindow::Target report(const char* name) {
    // The name is captured by value because the lambda is kept in the static target table long
    // after this call returns; the form name is left empty.
    const QString n = QString::fromUtf8(name);
    return {n, QString(), [n](QWidget* o) { reports::RunReportCommand(n, o); }};
}

// Every head-office window is built; a target without an opener would show its entries disabled.
std::vector<mainwindow::Target> table() {
    // Target names must match the target strings of the launcher table. B_C_sum_By and Pic7_2Month
    // run the same purchases summary, and Behalf_ThisMonth runs the sales summary with its third
    // argument set to true. Tool3_FindData_Other opens the query table picker rather than going
    // through RunReportCommand.
    std::vector<mainwindow::Target> t = {
        {"MasterDataChooser", "Form35", modal<MasterDataChooser>},
        {"OtherStockInChooser", "Form36", modal<OtherStockInChooser>},
        {"OtherStockOutChooser", "Form37", modal<OtherStockOutChooser>},
        {"OpeningBalanceChooser", "Form38", modal<OpeningBalanceChooser>},
        // Sign-in windows: the company, operator and password windows work on the parameter database
        // and refuse the operators who may only browse where they must.
        {"CompanyWindow", "Form17",
         [](QWidget* o) { signin::OpenParameterWindow(signin::ParameterWindow::Company, o); }},
        {"OperatorWindow", "Form24",
         [](QWidget* o) { signin::OpenParameterWindow(signin::ParameterWindow::Operator, o); }},
        {"PasswordWindow", "Form25",
         [](QWidget* o) { signin::OpenParameterWindow(signin::ParameterWindow::Password, o); }},
        {"AboutWindow", "Form15", modal<signin::AboutWindow>},
        // System commands
        {"ExitWithBackup", "", [](QWidget*) { company::ExitWithBackup(); }},
        {"ManualBackup", "", [](QWidget*) { company::ManualBackup(); }},
        {"ShowHelp", "", [](QWidget*) { dialogs::ShowHelp(); }},
        // Working windows
        {"StockInDocument", "Form18", modal<stockin::StockInDocument>},
        {"StockOutDocument", "Form7", modal<stockout::StockOutDocument>},
        {"PayablesLedger", "Form2",
         [](QWidget* o) { accounts::OpenLedgerWindow(o, accounts::LedgerKind::Payables); }},
        {"ReceivablesLedger", "Form6",
         [](QWidget* o) { accounts::OpenLedgerWindow(o, accounts::LedgerKind::Receivables); }},
        {"CashBankJournal", "Form39", modal<accounts::CashBankJournal>},
        {"ProjectAccounting", "Form12", modal<accounts::ProjectAccounting>},
        {"BaseDataBrowser", "Form10", modal<masterdata::BaseDataBrowser>},
        {"ProductCatalogue", "Form11", modal<catalogue::ProductCatalogue>},
        {"TransferSlip", "Form45", [](QWidget* o) { transfers::OpenTransferSlip(o, dialogs::ChooseFolder); }},
        {"DecimalPlacesSetting", "Form43", modal<reports::DecimalPlacesSetting>},
        {"PrintFieldChooser", "Form32", reports::ShowPrintFieldChooser},
        {"ExcelExportRunner", "Form41", [](QWidget*) { reports::ShowExcelExport(); }},
        {"PrintLayoutSettings", "Form34", modal<reports::PrintLayoutSettings>},
        {"ExportTablePicker", "Form40", reports::ShowExportTablePicker},
        {"ImportStoreSales", "Form9",
         [](QWidget* o) { imports::ImportStoreSales(o, dialogs::ChooseFolder); }},
        {"ImportStoreReturns", "Form14",
         [](QWidget* o) { imports::ImportStoreReturns(o, dialogs::ChooseFolder); }},
        {"NewUserTable", "", masterdata::NewUserTableCommand},
        {"EditUserTables", "", masterdata::EditUserTableCommand},
        // This month's summaries and sales profit
        {"B_C_sum_By", "",
         [](QWidget* o) { stocklists::RunMonthlySummary(o, stock::MonthlySummary::Purchases); }},
        {"B_C_sum_NL", "",
         [](QWidget* o) { stocklists::RunMonthlySummary(o, stock::MonthlySummary::Requisitions); }},
        {"B_C_sum_Xs", "",
         [](QWidget* o) { stocklists::RunMonthlySummary(o, stock::MonthlySummary::Sales); }},
        {"Behalf_ThisMonth", "",
         [](QWidget* o) { stocklists::RunMonthlySummary(o, stock::MonthlySummary::Sales, true); }},
        // Stock figures
        {"ProductDistribution", "Form46", stocklists::ShowProductDistribution},
        {"WarehouseStockList", "Form47", [](QWidget* o) { stocklists::ShowWarehouseStockList(o, nullptr); }},
        {"GroupFieldChooser", "Form4", stocklists::ShowGroupFieldChooser},
        {"GroupTotalsWindow", "Form5", stocklists::ShowGroupTotals},
        // Condition queries and their results
        {"ConditionQueryDialog", "Form16", reports::ShowConditionQuery},
        {"QueryResultsWindow", "Form31", reports::ShowQueryResults},
        {"Pic7_2Month", "",
         [](QWidget* o) { stocklists::RunMonthlySummary(o, stock::MonthlySummary::Purchases); }},
        report("B_C_sum_Zdy"),
        report("Pic7_User"),
        report("B_C_sum_Xs_Zdy"),
        report("B_C_sum_NL_Zdy"),
        report("Behalf_User"),
        report("CG_ONE_MOUTH"),
        report("NL_ONE_MOUTH"),
        report("NL_ONE_MOUTH_XS"),
        report("Requit_YS_BY"),
        report("Requit_YS_SH"),
        report("Requit_YH_Add"),
        report("Requit_YH_ZH"),
        report("Cash_Bank_A"),
        report("Cash_Bank_B"),
        report("Cash_Bank_C"),
        report("Cash_Bank_D"),
        report("Cash_Bank_E"),
        report("Tool3_FindData_GoIn"),
        report("Tool3_FindData_GoTo"),
        report("Tool3_FindData_Ys"),
        report("Tool3_FindData_YH"),
        report("Tool3_FindData_CachBank"),
        report("Tool3_FindData_WareHouse"),
        report("YH_ZK_find"),
        report("YS_ZK_find"),
        report("J_ZDY_Find"),
        report("S_ZDY_Find"),
        report("CG_MY"),
        report("User_TO"),
        report("NL_MY"),
        report("Requit_YS_ZDY"),
        report("Requit_YH_ZDY"),
        report("Cash_Bank_ZDY"),
        {"Tool3_FindData_Other", "", reports::ShowQueryTablePicker},
        report("CG_ONE"),
        report("Pic7_One"),
        report("NL_ONE"),
        report("NL_ONE_XS"),
        report("CP_JJ_GZ"),
        report("CP_SJ_GZ"),
        report("CG_NO_GROUP"),
        report("Pic7_Group"),
        report("NL_GROUP"),
        report("NL_XS_GROUP"),
    };
    // The summary, report-list and query commands, each named after its menu item; one that is built is
    // declared above with its opener.
    for (const QString& item : reportCommands())
        if (std::none_of(t.begin(), t.end(), [&](const mainwindow::Target& d) { return d.name == item; }))
            t.push_back({item, QString(), {}});
    // By this point every name in reportCommands() has a target. The loop adds a name only when
    // none_of finds none with that name, so a name declared above keeps its opener and is not
    // added a second time. The search is linear, run once per report name.
    return t;
}

} // namespace

// Built once; the openers live as long as the program.
const std::vector<mainwindow::Target>& targets() {
    static const std::vector<mainwindow::Target> t = table();
    return t;
}

// Shell registration comes first, before the account windows, the catalogue windows and the line
// picker.
void registerWindows() {
    mainwindow::registerShellWindows(hqShell());
    // The cash journal opened from a ledger or a document takes its kind and description as options.
    accounts::registerAccountWindows();
    // Pickers that write a product into a document's current line.
    catalogue::registerCatalogueWindows();
    // The picker receives the document's current line and passes its address, so the stock list
    // can write the chosen product into it. The WarehouseStockList target opened from a menu
    // passes nullptr instead and has no line to fill.
    core::registerLinePicker(
        QStringLiteral("WarehouseStockList"),
        [](QWidget* o, core::DocumentLineTarget& line) { stocklists::ShowWarehouseStockList(o, &line); });
}

} // namespace hqshell
