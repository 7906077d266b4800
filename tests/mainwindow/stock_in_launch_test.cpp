#include "core/hand_over.h"
#include "mainwindow/target_table.h"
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
