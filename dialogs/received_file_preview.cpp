/*
 * Builds the shared window for previewing a received file, with every control placed at fixed twip
 * coordinates. The constructor stores the print table from the layout and wires all three
 * toolbars. Toolbar3 fills the hand-over before opening the print or export window, and Toolbar1
 * and Toolbar2 call the pure virtual accept and cancel steps of the derived window.
 */
#include "dialogs/received_file_preview.h"

#include "core/hand_over.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "platform/db/recordset.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"

#include <QLabel>

namespace dialogs {

ReceivedFilePreview::ReceivedFilePreview(QWidget* owner, const ReceivedFilePreviewLayout& layout)
    : QDialog(owner), printTable_(layout.printTable) {
    setObjectName(layout.objectName);
    setWindowTitle(layout.title);
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    // The size is fixed before the toolbar is placed, because the toolbar's geometry reads
    // width().
    setFixedSize(ui::twips(10890), ui::twips(6645));

    Toolbar3 = new ui::KeyedToolBar(this);
    Toolbar3->setObjectName(QStringLiteral("Toolbar3"));
    // The gaps are added only with toolGaps, under the keys "line2" and "line3".
    if (layout.toolGaps) Toolbar3->addGap(QStringLiteral("line2"));
    Toolbar3->addButton(QStringLiteral("print"), QStringLiteral("打印"), QStringLiteral("打印表格内容"))
        ->setEnabled(core::hasWindowOpener(core::windows::PrintFieldChooser));
    Toolbar3->addButton(QStringLiteral("TabToExcel"), QStringLiteral("导出"), QStringLiteral("导出到EXCEL"))
        ->setEnabled(core::hasWindowOpener(core::windows::ExcelExportRunner));
    if (layout.toolGaps) Toolbar3->addGap(QStringLiteral("line3"));
    Toolbar3->addButton(QStringLiteral("add"), QStringLiteral("计算"), QStringLiteral("调出计算器"));
    Toolbar3->addButton(QStringLiteral("quit"), QStringLiteral("退出"), QStringLiteral("退出"));
    Toolbar3->setGeometry(0, 0, width(), ui::twips(600));

    Label1 = new QLabel(layout.heading, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: blue;"));
    Label1->setGeometry(ui::twipsRect(120, 660, layout.headingWidth, 300));

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(false);
    DBGrid1->setGeometry(ui::twipsRect(120, 1000, 10650, 4800));

    Toolbar1 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar1"), QStringLiteral("OK"),
                                            QStringLiteral("接收数据"));
    Toolbar1->setGeometry(ui::twipsRect(6600, 5950, 2000, 500));
    Toolbar2 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar2"), QStringLiteral("NO"),
                                            QStringLiteral("取消接收"));
    Toolbar2->setGeometry(ui::twipsRect(8700, 5950, 2000, 500));

    connect(Toolbar3, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar3_ButtonClick(k); });
    // Each of these toolbars has one button, so the key is ignored. The virtual calls happen only
    // at click time, after construction, so the derived window's overrides run.
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, [this](const QString&) { acceptFile(); });
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, [this](const QString&) { cancelFile(); });
    ui::centreOnScreen(this);
}

void ReceivedFilePreview::Toolbar3_ButtonClick(const QString& key) {
    auto& h = core::handOver();
    if (key == QLatin1String("print")) {
        h.PrintTable = printTable_;
        // 打印 always prints the whole staged table with no parameters, whatever the grid shows.
        h.PrintSql = {QStringLiteral("select* from ") + printTable_, {}};
        core::openRegisteredWindow(core::windows::PrintFieldChooser, this);
    } else if (key == QLatin1String("TabToExcel")) {
        const db::Recordset& rs = DBGrid1->recordset();
        // 导出 reuses the grid's own query and parameters, so it exports exactly the rows the grid
        // holds.
        h.ExportSql = {rs.sql(), rs.params()};
        core::openRegisteredWindow(core::windows::ExcelExportRunner, this);
    } else if (key == QLatin1String("add")) {
        RunCalculator();
    } else if (key == QLatin1String("quit")) {
        // 退出 runs the same step as 取消接收.
        cancelFile();
    }
}

} // namespace dialogs
