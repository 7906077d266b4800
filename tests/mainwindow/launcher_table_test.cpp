/*
 * Checks the head-office launcher table, which maps each command name to a target window, an
 * owner, and the values the command writes into the shared hand-over record and the session's
 * stock-out table before that window opens. The cases table gives each command's expected value
 * for every field, with nullptr meaning the field must be left as found; the first test primes the
 * fields with sentinels and compares them after applyHandOver. The shape tests check menus,
 * panels, targets and openers against the table without a program folder. The remaining tests
 * launch commands against a signed-in or opened company and watch the modal windows and queries
 * they produce.
 */
#include "catalogue/category_tree_dialog.h"
#include "core/hand_over.h"
#include "core/window_openers.h"
#include "hqshell/hq_shell.h"
#include "hqshell/hq_tables.h"
#include "mainwindow/menu_tree.h"
#include "mainwindow/navigation_panels.h"
#include "mainwindow/shell_lookups.h"
#include "tests/catalogue/category_picker_script.h"
#include "tests/support/program_fixture.h"

#include <QDialog>
#include <QTreeWidget>
#include <QWidget>

#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"

using namespace mainwindow;
using namespace hqshell;

namespace {

// Sentinels written before applyHandOver: a field that still holds Unset or Kept afterwards was
// not touched by the launcher. Both must differ from every expected text in the cases table.
const QString Unset = QStringLiteral("<unset>");
const QString Kept = QStringLiteral("<kept>");

// What each command hands over, by company kind. nullptr: the command leaves the value alone.
struct Case {
    // The command name as findLauncher looks it up; chooser entries use the form:caption shape.
    const char* name;
    const char* target;
    Owner owner;
    const char* DocTypeName;
    // Compared exactly rather than against a sentinel, because a bool has no unset value; HandOver
    // is reset to its default before each row.
    bool OpenedFromMenu;
    const char* AccountAction;
    const char* BaseTableName;
    const char* CustomerFilter;
    bool CatalogueMode;
    const char* PrintSetTable;
    // The expected session StockOutTable for each company kind. Only menu_Qi_Ta and Form37's
    // 其他方式出库...... set it for a commercial company; every other commercial entry is null, meaning
    // Kept must survive.
    const char* stockOutIndustrial;
    const char* stockOutCommercial;
};

// M, N and O alias the three Owner values and _ is the null that marks a field left alone, so each
// row fits on one line.
constexpr Owner M = Owner::MainWindow, N = Owner::None, O = Owner::Opener;
const char* const _ = nullptr;

// Each row resets the hand-over record and the stock-out table before it is applied, so no row
// depends on the rows before it, and rows can be reordered freely.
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

// The expected value of a field: the table's text when one is given, otherwise the sentinel the
// test wrote, so a null entry asserts the field was left alone.
QString orUnset(const char* s, const QString& unset) {
    return s ? QString::fromUtf8(s) : unset;
}

} // namespace

// The head office's shell is the current one, as the program's main sets it.
class LauncherTable : public testing_support::ProgramFolderTest {
  protected:
    // LauncherTable needs a program folder, because its tests sign in and open company databases.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        setShell(hqShell());
    }
};

// LauncherTableShape only inspects static tables, so it sets the shell without creating a program
// folder.
class LauncherTableShape : public testing::Test {
  protected:
    void SetUp() override { setShell(hqShell()); }
};

// Every row is checked under both company kinds. The stock-out expectation picks the industrial or
// the commercial column by kind; all other expectations are the same for both.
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
            // The record is replaced with a default first, and the five string fields are then set
            // to Unset, so a field the launcher assigns can be told from one it skips. The bool
            // fields keep their defaults.
            h = core::HandOver();
            h.DocTypeName = h.AccountAction = h.BaseTableName = h.CustomerFilter = h.PrintSetTable = Unset;
            // StockOutTable lives on the session rather than on the hand-over record, so it needs
            // its own sentinel.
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

TEST_F(LauncherTableShape, EveryCommandOfTheMenusPanelsAndChoosersHasALauncherWithAKnownTarget) {
    for (const MenuItemDef& d : menuTree()) {
        // Top-level items, separators and items with children only open menus, so only leaf items
        // need a launcher.
        if (d.parent.isEmpty() || d.separator() || !childrenOf(d.name).empty()) continue;
        EXPECT_NE(findLauncher(d.name), nullptr) << d.name.toStdString();
    }
    for (const PanelDef& p : navigationPanels())
        for (const PanelButtonDef& b : p.buttons) {
            if (b.command.isEmpty()) continue;
            // A pop-up panel button names a menu item to show rather than a command to launch, so
            // it is looked up among the menu items.
            if (b.popup) {
                EXPECT_NE(findMenuItem(b.command), nullptr) << b.command.toStdString();
            } else {
                EXPECT_NE(findLauncher(b.command), nullptr) << b.command.toStdString();
            }
        }
    for (const Launcher& l : launchers()) {
        EXPECT_NE(findTarget(l.target), nullptr) << l.name.toStdString() << " -> " << l.target.toStdString();
        // The count runs over all launchers, including l itself, so a name that appears once gives
        // exactly 1 and a duplicate gives 2 for each copy.
        int same = 0;
        for (const Launcher& other : launchers())
            same += other.name == l.name;
        EXPECT_EQ(same, 1) << "one launcher per name: " << l.name.toStdString();
    }
}

// Samples commands from each group of the table and some that lie outside it; an unknown name must
// report unavailable.
TEST_F(LauncherTableShape, ACommandIsAvailableWhenItsTargetHasAnOpener) {
    for (const char* available :
         {"Form35",          "Form36",          "Form37",          "Form38",         "menu_lu_ru1",
          "YH_ZK_add",       "YS_ZK_js",        "Form39",          "Form12",         "Form38:应付帐款",
          "Form38:现金银行", "CP_Name_1",       "ZK_Cg",           "Menu_Set_Point", "Set_Potpt_RK",
          "menu_Xiao_Sou",   "Form36:销售退回", "Form37:盘点损失", "B_C_sum_Zdy",    "Tool3_FindData_GoIn",
          "Cash_Bank_B",     "TableToExcel",    "CG_NO_GROUP",     "Pic7_Group",     "NL_GROUP",
          "NL_XS_GROUP",     "Door_Data_GoTo",  "Form45"})
        EXPECT_TRUE(isAvailable(QString::fromUtf8(available))) << available;
    EXPECT_TRUE(isAvailable(QStringLiteral("Door_Data_GoIn_Sale")));
    EXPECT_TRUE(isAvailable(QStringLiteral("Door_Data_GoIn_Ware")));
    EXPECT_FALSE(isAvailable(QStringLiteral("no such item")));
}

TEST_F(LauncherTable, ABuiltTargetOpensItsWindowWithTheOwnerTheLauncherNames) {
    signIn(QStringLiteral("甲"), core::IndustrialKind);
    QWidget mainWindow;
    // The pointer starts at a non-null dummy so the test can tell a null parent recorded by the
    // handler from a handler that never ran. The dummy is only compared, never dereferenced.
    QWidget* parentSeen = reinterpret_cast<QWidget*>(1);
    modals.on(QStringLiteral("Form36"), [&](QDialog& d) { parentSeen = d.parentWidget(); });
    EXPECT_TRUE(launch(QStringLiteral("Form36"), &mainWindow));
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form36")});
    EXPECT_EQ(parentSeen, nullptr) << "the choosers are shown without an owner";
}

TEST_F(LauncherTableShape, TheSharedDialogsOpenTheWindowsOfTheTargetTable) {
    registerWindows();
    // After registerWindows, a target with a form name must have a registered opener exactly when
    // its open function is set; targets without a form name are skipped.
    for (const Target& t : targets()) {
        if (t.formName.isEmpty()) continue;
        EXPECT_EQ(core::hasWindowOpener(t.name), static_cast<bool>(t.open)) << t.name.toStdString();
    }
    // Each report command must have a launcher whose target carries the same name as the command.
    for (const QString& name : reportCommands()) {
        ASSERT_NE(findLauncher(name), nullptr) << name.toStdString();
        EXPECT_EQ(findLauncher(name)->target, name);
    }
}

// Five launches open Form2 or Form6, and the captions are recorded in launch order as action,
// colon, ledger. Form38:应付帐款 opens the payables ledger in 增加 mode, just as YH_ZK_add does.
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

// Seeds each company's category table and document lines, then launches category-list commands. A
// scripted answer feeds the category picker, and Form31's grid row count is read while Form31 is
// open. The counts are not plain category totals: for the commercial company, pick A matches three
// purchase lines in category A, yet two rows are expected.
TEST_F(LauncherTable, CategoryListsListThePickedCategoryOfTheirTwoKinds) {
    struct Case {
        const char* command;
        QString kind;
        QString pick;  // the node chosen in the picker; empty: the picker is left by 退出
        QString table; // the table listed
        int rows;      // rows on show; 0: "没有数据！"
    };
    const QString C = core::CommercialKind, I = core::IndustrialKind;
    // A pick containing quotes. The condition SQL must still contain no quote and must carry the
    // pick as a bound parameter. No line has that category, so the no-data prompt is expected.
    const QString hostile = QStringLiteral("Z' or '1'='1");
    const std::vector<Case> cases = {
        {"CG_NO_GROUP", C, "A", "进货数据", 2},
        {"Pic7_Group", C, "A", "进货数据", 2},
        {"CG_NO_GROUP", C, "B", "进货数据", 1},
        {"CG_NO_GROUP", C, hostile, "进货数据", 0},
        {"NL_XS_GROUP", C, "A", "发出存货", 2},
        {"NL_XS_GROUP", I, "A", "销售出货", 1},
        {"NL_GROUP", I, "B", "发出存货", 2},
        {"NL_GROUP", I, {}, "发出存货", -1}, // no query, also after an earlier pick
    };
    for (const QString& kind : {C, I}) {
        openCompany(kind == C ? QStringLiteral("甲") : QStringLiteral("乙"), kind);
        registerWindows();
        auto& db = *core::session().Db;
        // Each category row is padded to five level columns with a single space, the same value
        // the document lines use for an empty second level.
        for (const QStringList& levels : std::vector<QStringList>{{"A"}, {"A", "B"}, {hostile}}) {
            QVariantList v;
            for (int i = 0; i < 5; ++i)
                v << (i < levels.size() ? levels[i] : QStringLiteral(" "));
            db.exec(QStringLiteral("INSERT INTO 产品分类 VALUES (?,?,?,?,?)"), v);
        }
        // Inserts one line for product P into the named table, setting its two category levels and
        // its kind column. The table and column names are spliced in with arg, and the values are
        // bound as parameters.
        const auto line = [&](const char* table, const char* kindColumn, const char* l1, const char* l2,
                              const char* k) {
            db.exec(QStringLiteral("INSERT INTO %1 (一级类型,二级类型,产品名称,%2) VALUES (?,?,'P',?)")
                        .arg(QString::fromUtf8(table), QString::fromUtf8(kindColumn)),
                    {QString::fromUtf8(l1), QString::fromUtf8(l2), QString::fromUtf8(k)});
        };
        line("进货数据", "入库类别", "A", "B", "采购入库");
        line("进货数据", "入库类别", "A", " ", "采购退货");
        line("进货数据", "入库类别", "A", "B", "盘点盈余");
        line("进货数据", "入库类别", "Z", " ", "采购入库");
        if (kind == C) {
            line("发出存货", "出库类别", "A", "B", "销售出库");
            line("发出存货", "出库类别", "A", " ", "销售退回");
            line("发出存货", "出库类别", "A", " ", "盘点损失");
        } else {
            line("发出存货", "出库类别", "A", "B", "领料出库");
            line("发出存货", "出库类别", "A", "B", "退料");
            line("发出存货", "出库类别", "A", "B", "销售出库");
            line("销售出货", "出库类别", "A", " ", "销售退回");
        }
        QString pick;
        catalogue_tests::answerCategoryPicker(modals, pick);
        // shown stays -1 unless Form31 opens, which tells a list window that never appeared from
        // an empty one.
        int shown = -1;
        modals.on(QStringLiteral("Form31"), [&](QDialog& d) {
            shown = d.findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"))->rowCount();
        });
        QWidget mainWindow;
        for (const Case& c : cases) {
            if (c.kind != kind) continue;
            SCOPED_TRACE((kind + u' ' + QString::fromUtf8(c.command) + u' ' + c.pick).toStdString());
            pick = c.pick;
            shown = -1;
            prompts.clear();
            auto& h = core::handOver();
            // A copy of the query before the launch, compared when the picker is cancelled to show
            // that the launch left the query untouched.
            const core::QueryParts before = h.QueryParts;
            EXPECT_TRUE(launch(QString::fromUtf8(c.command), &mainWindow));
            EXPECT_EQ(h.QueryTable, c.table);
            // CategoryPickMode must be cleared once launch returns, whatever the pick was.
            EXPECT_FALSE(h.CategoryPickMode);
            // A negative row count marks the cancelled pick, which is checked against the earlier
            // query and the absence of Form31. The zero and positive cases go on to check the
            // bound condition.
            if (c.rows < 0) {
                EXPECT_EQ(h.QueryParts.statement, before.statement);
                EXPECT_EQ(shown, -1);
                continue;
            }
            EXPECT_EQ(h.QueryParts.table, c.table);
            EXPECT_FALSE(h.QueryParts.condition.sql.contains(QLatin1Char('\'')));
            EXPECT_TRUE(h.QueryParts.condition.params.contains(c.pick));
            if (c.rows == 0)
                EXPECT_EQ(prompts.last(), QStringLiteral("没有数据！"));
            else
                EXPECT_EQ(shown, c.rows);
        }
        // The handlers capture this iteration's pick and shown by reference, so they are removed
        // before those variables go out of scope.
        modals.off(QStringLiteral("Form30")).off(QStringLiteral("Form31"));
    }
}
