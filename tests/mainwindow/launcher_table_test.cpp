#include "core/hand_over.h"
#include "core/window_openers.h"
#include "mainwindow/launcher_table.h"
#include "mainwindow/menu_tree.h"
#include "mainwindow/navigation_panels.h"
#include "mainwindow/target_table.h"
#include "tests/support/program_fixture.h"

#include <QDialog>
#include <QWidget>

using namespace mainwindow;

namespace {

const QString Unset = QStringLiteral("<unset>");
const QString Kept = QStringLiteral("<kept>");

// What each command hands over, by company kind. nullptr: the command leaves the value alone.
struct Case {
    const char* name;
    const char* target;
    Owner owner;
    const char* DocTypeName;
    bool OpenedFromMenu;
    const char* AccountAction;
    const char* BaseTableName;
    const char* CustomerFilter;
    bool CatalogueMode;
    const char* PrintSetTable;
    const char* stockOutIndustrial;
    const char* stockOutCommercial;
};

constexpr Owner M = Owner::MainWindow, N = Owner::None, O = Owner::Opener;
const char* const _ = nullptr;

const Case cases[] = {
    // Stock-in documents
    {"ZK_Qc", "StockInDocument", M, "建帐期初数", true, _, _, _, false, _, _, _},
    {"ZK_Cg", "StockInDocument", M, "采购入库单", true, _, _, _, false, _, _, _},
    {"ZK_Pd", "StockInDocument", M, "盘点盈余入库单", true, _, _, _, false, _, _, _},
    {"ZK_Qt", "StockInDocument", M, "其他方式入库单", true, _, _, _, false, _, _, _},
    {"Menu_CG_Quit", "StockInDocument", M, "采购退货单", true, _, _, _, false, _, _, _},
    // Stock-out documents
    {"ZK_Tn", "StockOutDocument", M, "退料单", true, _, _, _, false, _, "销售出货", _},
    {"LN_Quit", "StockOutDocument", M, "退料单", true, _, _, _, false, _, "发出存货", _},
    {"menu_xin_zuang", "StockOutDocument", M, "领料出库单", true, _, _, _, false, _, "发出存货", _},
    {"menu_Xiao_Sou", "StockOutDocument", M, "销售出库单", true, _, _, _, false, _, "销售出货", _},
    {"menu_Shen_Se", "StockOutDocument", M, "盘点损失", true, _, _, _, false, _, "发出存货", _},
    {"menu_Qi_Ta", "StockOutDocument", M, "其他方式出库单", true, _, _, _, false, _, "发出存货", "发出存货"},
    // Ledgers
    {"YH_ZK_js", "PayablesLedger", M, _, false, "支付", _, _, false, _, _, _},
    {"YH_ZK_add", "PayablesLedger", M, _, false, "增加", _, _, false, _, _, _},
    {"YS_ZK_js", "ReceivablesLedger", M, _, false, "收回", _, _, false, _, _, _},
    {"YS_ZK_add", "ReceivablesLedger", M, _, false, "增加", _, _, false, _, _, _},
    // Master data
    {"menu_lu_ru1", "BaseDataBrowser", M, _, true, _, "客户资料", "全部单位", false, _, _, _},
    {"menu_ren_shi", "BaseDataBrowser", M, _, true, _, "人事库", _, false, _, _, _},
    {"menu_cangping_yt", "BaseDataBrowser", M, _, true, _, "仓库档案", _, false, _, _, _},
    {"menu_cang_tuoyu", "BaseDataBrowser", M, _, true, _, "托运商", _, false, _, _, _},
    {"Bank", "BaseDataBrowser", M, _, true, _, "开户银行", _, false, _, _, _},
    {"Set_Progrm", "BaseDataBrowser", M, _, true, _, "项目名称", _, false, _, _, _},
    {"CP_Name_1", "ProductCatalogue", M, _, true, _, _, _, false, _, _, _},
    {"menu_cangping_name", "ProductCatalogue", M, _, true, _, _, _, true, _, _, _},
    // Other windows of the menus and toolbars
    {"Door_Data_GoTo", "TransferSlip", N, _, false, _, _, _, false, _, _, _},
    {"Menu_Set_Point", "DecimalPlacesSetting", M, _, false, _, _, _, false, _, _, _},
    {"Set_Potpt_RK", "PrintLayoutSettings", M, _, false, _, _, _, false, "入库报表设置", _, _},
    {"Set_Potpt_CK", "PrintLayoutSettings", M, _, false, _, _, _, false, "出库报表设置", _, _},
    {"Set_Potpt_LN", "PrintLayoutSettings", M, _, false, _, _, _, false, "领料报表设置", _, _},
    {"TableToExcel", "ExportTablePicker", N, _, false, _, _, _, false, _, _, _},
    {"Form12", "ProjectAccounting", M, _, false, _, _, _, false, _, _, _},
    {"Form39", "CashBankJournal", N, _, false, _, _, _, false, _, _, _},
    {"Form45", "TransferSlip", N, _, false, _, _, _, false, _, _, _},
    {"Form35", "MasterDataChooser", N, _, false, _, _, _, false, _, _, _},
    {"Form36", "OtherStockInChooser", N, _, false, _, _, _, false, _, _, _},
    {"Form37", "OtherStockOutChooser", N, _, false, _, _, _, false, _, _, _},
    {"Form38", "OpeningBalanceChooser", N, _, false, _, _, _, false, _, _, _},
    // Master-data chooser
    {"Form35:客户资料", "BaseDataBrowser", O, _, true, _, "客户资料", "全部单位", false, _, _, _},
    {"Form35:人事资料", "BaseDataBrowser", O, _, true, _, "人事库", _, false, _, _, _},
    {"Form35:库存商品", "ProductCatalogue", O, _, true, _, _, _, false, _, _, _},
    {"Form35:托运商资料", "BaseDataBrowser", O, _, true, _, "托运商", _, false, _, _, _},
    {"Form35:仓库档案", "BaseDataBrowser", O, _, true, _, "仓库档案", _, false, _, _, _},
    {"Form35:开户银行", "BaseDataBrowser", O, _, true, _, "开户银行", _, false, _, _, _},
    {"Form35:项目设置", "BaseDataBrowser", O, _, true, _, "项目名称", _, false, _, _, _},
    // Other receipts
    {"Form36:销售退回", "StockOutDocument", O, "退料单", true, _, _, _, false, _, "销售出货", _},
    {"Form36:盘点盈余", "StockInDocument", O, "盘点盈余入库单", true, _, _, _, false, _, _, _},
    {"Form36:领料退库", "StockOutDocument", O, "退料单", true, _, _, _, false, _, "发出存货", _},
    {"Form36:其他方式入库......", "StockInDocument", O, "其他方式入库单", true, _, _, _, false, _, _, _},
    // Other issues
    {"Form37:领料出库", "StockOutDocument", O, "领料出库单", true, _, _, _, false, _, "发出存货", _},
    {"Form37:采购退货", "StockInDocument", O, "采购退货单", true, _, _, _, false, _, "发出存货", _},
    {"Form37:盘点损失", "StockOutDocument", O, "盘点损失", true, _, _, _, false, _, "发出存货", _},
    {"Form37:其他方式出库......", "StockOutDocument", O, "其他方式出库单", true, _, _, _, false, _,
     "发出存货", "发出存货"},
    // Opening balances
    {"Form38:商品库存量", "StockInDocument", O, "建帐期初数", true, _, _, _, false, _, _, _},
    {"Form38:应收帐款", "ReceivablesLedger", O, _, false, "增加", _, _, false, _, _, _},
    {"Form38:应付帐款", "PayablesLedger", O, _, false, "增加", _, _, false, _, _, _},
    {"Form38:现金银行", "CashBankJournal", N, _, false, _, _, _, false, _, _, _},
};

QString orUnset(const char* s, const QString& unset) {
    return s ? QString::fromUtf8(s) : unset;
}

} // namespace

class LauncherTable : public testing_support::ProgramFolderTest {};

TEST_F(LauncherTable, EveryLauncherHandsOverItsValues) {
    for (const QString& kind : {core::CommercialKind, core::IndustrialKind}) {
        signIn(QStringLiteral("甲"), kind);
        for (const Case& c : cases) {
            const QString name = QString::fromUtf8(c.name);
            SCOPED_TRACE((kind + u' ' + name).toStdString());
            const Launcher* l = findLauncher(name);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->target, QString::fromUtf8(c.target));
            EXPECT_EQ(l->owner, c.owner);

            auto& h = core::handOver();
            h = core::HandOver();
            h.DocTypeName = h.AccountAction = h.BaseTableName = h.CustomerFilter = h.PrintSetTable = Unset;
            core::session().StockOutTable = Kept;
            applyHandOver(*l);

            EXPECT_EQ(h.DocTypeName, orUnset(c.DocTypeName, Unset));
            EXPECT_EQ(h.OpenedFromMenu, c.OpenedFromMenu);
            EXPECT_EQ(h.AccountAction, orUnset(c.AccountAction, Unset));
            EXPECT_EQ(h.BaseTableName, orUnset(c.BaseTableName, Unset));
            EXPECT_EQ(h.CustomerFilter, orUnset(c.CustomerFilter, Unset));
            EXPECT_EQ(h.CatalogueMode, c.CatalogueMode);
            EXPECT_EQ(h.PrintSetTable, orUnset(c.PrintSetTable, Unset));
            EXPECT_EQ(
                core::session().StockOutTable,
                orUnset(kind == core::IndustrialKind ? c.stockOutIndustrial : c.stockOutCommercial, Kept));
        }
    }
}

TEST(LauncherTableShape, EveryCommandOfTheMenusPanelsAndChoosersHasALauncherWithAKnownTarget) {
    for (const MenuItemDef& d : menuTree()) {
        if (d.parent.isEmpty() || d.separator() || !childrenOf(d.name).empty()) continue;
        EXPECT_NE(findLauncher(d.name), nullptr) << d.name.toStdString();
    }
    for (const PanelDef& p : navigationPanels())
        for (const PanelButtonDef& b : p.buttons) {
            if (b.command.isEmpty()) continue;
            if (b.popup) {
                EXPECT_NE(findMenuItem(b.command), nullptr) << b.command.toStdString();
            } else {
                EXPECT_NE(findLauncher(b.command), nullptr) << b.command.toStdString();
            }
        }
    for (const Launcher& l : launchers()) {
        EXPECT_NE(findTarget(l.target), nullptr) << l.name.toStdString() << " -> " << l.target.toStdString();
        int same = 0;
        for (const Launcher& other : launchers())
            same += other.name == l.name;
        EXPECT_EQ(same, 1) << "one launcher per name: " << l.name.toStdString();
    }
}

TEST(LauncherTableShape, CommandsOfWindowsNotYetBuiltAreUnavailable) {
    for (const char* built : {"Form35", "Form36", "Form37", "Form38", "menu_lu_ru1", "YH_ZK_add", "YS_ZK_js",
                              "Form39", "Form12", "Form38:应付帐款", "Form38:现金银行", "CP_Name_1", "ZK_Cg",
                              "Menu_Set_Point", "Set_Potpt_RK", "menu_Xiao_Sou", "Form36:销售退回",
                              "Form37:盘点损失", "B_C_sum_Zdy", "Tool3_FindData_GoIn", "Cash_Bank_B", "TableToExcel"})
        EXPECT_TRUE(isAvailable(QString::fromUtf8(built))) << built;
    for (const char* awaiting : {"Door_Data_GoTo", "CG_NO_GROUP"})
        EXPECT_FALSE(isAvailable(QString::fromUtf8(awaiting))) << awaiting;
    EXPECT_FALSE(isAvailable(QStringLiteral("no such item")));
}

TEST_F(LauncherTable, ANotYetBuiltTargetOpensNothingAndHandsNothingOver) {
    signIn(QStringLiteral("甲"), core::IndustrialKind);
    core::handOver().BaseTableName = Unset;
    EXPECT_FALSE(launch(QStringLiteral("Door_Data_GoTo"), nullptr));
    EXPECT_EQ(core::handOver().BaseTableName, Unset);
    EXPECT_TRUE(modals.opened().isEmpty());
}

TEST_F(LauncherTable, ABuiltTargetOpensItsWindowWithTheOwnerTheLauncherNames) {
    signIn(QStringLiteral("甲"), core::IndustrialKind);
    QWidget mainWindow;
    QWidget* parentSeen = reinterpret_cast<QWidget*>(1);
    modals.on(QStringLiteral("Form36"), [&](QDialog& d) { parentSeen = d.parentWidget(); });
    EXPECT_TRUE(launch(QStringLiteral("Form36"), &mainWindow));
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form36")});
    EXPECT_EQ(parentSeen, nullptr) << "the choosers are shown without an owner";
}

TEST(LauncherTableShape, TheSharedDialogsOpenTheWindowsOfTheTargetTable) {
    registerWindows();
    for (const Target& t : targets()) {
        if (t.formName.isEmpty()) continue;
        EXPECT_EQ(core::hasWindowOpener(t.name), static_cast<bool>(t.open)) << t.name.toStdString();
    }
    for (const QString& name : reportCommands()) {
        ASSERT_NE(findLauncher(name), nullptr) << name.toStdString();
        EXPECT_EQ(findLauncher(name)->target, name);
    }
}

TEST_F(LauncherTable, LedgerCommandsOpenTheirLedgerInTheirMode) {
    openCompany(QStringLiteral("甲"), core::IndustrialKind);
    QWidget mainWindow;
    QStringList captions;
    for (const char* form : {"Form2", "Form6"})
        modals.on(QString::fromUtf8(form), [&](QDialog& d) { captions << d.windowTitle(); });
    for (const char* item : {"YH_ZK_add", "YH_ZK_js", "YS_ZK_add", "YS_ZK_js", "Form38:应付帐款"})
        EXPECT_TRUE(launch(QString::fromUtf8(item), &mainWindow)) << item;
    EXPECT_EQ(captions, (QStringList{"增加：应付帐款", "支付：应付帐款", "增加：应收帐款", "收回：应收帐款",
                                     "增加：应付帐款"}));
}
