/*
 * Checks which document windows the main window's menu items open and how each window is set up. A
 * modal handler reads labels and boxes of the opened window. Each trigger runs its window to
 * completion, so it leaves one entry, and the entries are compared in trigger order. The last test
 * chains two windows: the document window's handler fills a party name and triggers an accounts
 * action, and a second handler records the ledger window that action opens.
 */
#include "core/hand_over.h"
#include "mainwindow/shell_lookups.h"
#include "tests/mainwindow/main_window_fixture.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

// The stock-in window opens from its menu items and chooser entries as the kind each of them names.
TEST_F(MainWindowTest, StockInCommandsOpenTheStockInWindow) {
    auto w = openMainWindow(core::CommercialKind);
    QStringList opened;
    modals.on(QStringLiteral("Form18"), [&](QDialog& d) {
        // Each entry joins Label7's text and Text1_1's text with a slash, as in 采购入库单/采购入库.
        opened << d.findChild<QLabel*>(QStringLiteral("Label7"))->text() + u'/' +
                      d.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->text();
    });
    for (const char* item : {"ZK_Cg", "ZK_Qc", "ZK_Pd", "ZK_Qt", "Menu_CG_Quit"}) {
        ASSERT_TRUE(w->item(QString::fromUtf8(item))->isEnabled()) << item;
        w->item(QString::fromUtf8(item))->trigger();
    }
    EXPECT_EQ(opened,
              (QStringList{"采购入库单/采购入库", "建帐期初数/建帐期初数", "盘点盈余入库单/盘点盈余入库",
                           "其他方式入库单/其他方式入库", "采购退货单/采购退货"}));
}

// The stock-out window opens from its menu items, panel buttons and chooser entries on the table of the
// company kind.
TEST_F(MainWindowTest, StockOutCommandsOpenTheStockOutWindow) {
    auto w = openMainWindow(core::IndustrialKind);
    QStringList opened;
    modals.on(QStringLiteral("Form7"), [&](QDialog& d) {
        opened << d.findChild<QLabel*>(QStringLiteral("Label7"))->text() + u'/' +
                      d.findChild<QLineEdit*>(QStringLiteral("Text1_2"))->text() + u'/' +
                      d.findChild<QLabel*>(QStringLiteral("Label1_0"))->text();
    });
    // Six triggers, one window each. Label1_0 tells a buyer (购货单位) apart from a picking person
    // (领料人员).
    for (const char* item : {"menu_Xiao_Sou", "ZK_Tn", "LN_Quit", "menu_xin_zuang", "menu_Shen_Se", "menu_Qi_Ta"}) {
        ASSERT_TRUE(w->item(QString::fromUtf8(item))->isEnabled()) << item;
        w->item(QString::fromUtf8(item))->trigger();
    }
    EXPECT_EQ(opened, (QStringList{"销售出库单/销售出库/购货单位：", "退货单/销售退回/购货单位：",
                                   "退料单/退料/领料人员：", "领料出库单/领料出库/领料人员：",
                                   "盘点损失/盘点损失/领料人员：", "其他方式出库单/其他方式出库/领料人员："}));
}

// The accounts menus of the two document windows open the ledgers the head office's target table
// registered.
TEST_F(MainWindowTest, DocumentAccountMenusOpenTheLedgersOfTheTargetTable) {
    auto w = openMainWindow(core::CommercialKind);
    QStringList seen;
    const auto ledger = [&](QDialog& d) {
        seen << d.objectName() + u'/' + d.windowTitle() + u'/' +
                    d.findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text();
    };
    modals.on(QStringLiteral("Form2"), ledger).on(QStringLiteral("Form6"), ledger);
    // Builds a handler that fills the party box with 甲方 and triggers the named accounts action, so
    // the ledger opens for that party.
    const auto settle = [](const char* action) {
        return [action](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("Text1_0"))->setText(QStringLiteral("甲方"));
            d.findChild<QAction*>(QString::fromUtf8(action))->trigger();
        };
    };
    modals.on(QStringLiteral("Form18"), settle("WL_ZH")).on(QStringLiteral("Form7"), settle("WL_SH"));
    w->item(QStringLiteral("ZK_Cg"))->trigger();
    w->item(QStringLiteral("menu_Xiao_Sou"))->trigger();
    // Purchase leads to the payables ledger Form2 and sales to the receivables ledger Form6, each
    // showing the party that was carried over.
    EXPECT_EQ(seen, (QStringList{"Form2/支付：应付帐款/甲方", "Form6/收回：应收帐款/甲方"}));
}
