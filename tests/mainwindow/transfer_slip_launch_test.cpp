#include "platform/ui/keyed_toolbar.h"
#include "tests/mainwindow/main_window_fixture.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>

// The transfer slip opens from the 门店接口 menu and from the 商品调拔 picture button, on a new slip, with
// its 发送.
TEST_F(MainWindowTest, TransferCommandsOpenTheTransferSlip) {
    auto w = openMainWindow(core::CommercialKind);
    QStringList opened;
    modals.on(QStringLiteral("Form45"), [&](QDialog& d) {
        opened << d.windowTitle() + u'/' + d.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->text();
        EXPECT_TRUE(d.findChild<ui::KeyedToolBar*>(QStringLiteral("Toolbar2"))
                        ->button(QStringLiteral("OK"))
                        ->isEnabled())
            << "发送";
    });
    ASSERT_TRUE(w->item(QStringLiteral("Door_Data_GoTo"))->isEnabled());
    w->item(QStringLiteral("Door_Data_GoTo"))->trigger();
    w->PictureArray_MouseUp(QStringLiteral("Picture16"), 3, Qt::LeftButton);
    EXPECT_EQ(opened, (QStringList{"商品调拔/000000001", "商品调拔/000000001"}));
}
