#include "dialogs/received_file_preview.h"

#include "core/window_openers.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/twips.h"

#include <QDialog>
#include <QLabel>

namespace core {

ReceivedFilePreview BuildReceivedFilePreview(QDialog* dialog, const QString& heading, int headingWidth,
                                             bool toolGaps) {
    ReceivedFilePreview c{};
    dialog->setFixedSize(ui::twips(10890), ui::twips(6645));

    c.tools = new ui::KeyedToolBar(dialog);
    c.tools->setObjectName(QStringLiteral("Toolbar3"));
    if (toolGaps) c.tools->addGap(QStringLiteral("line2"));
    c.tools->addButton(QStringLiteral("print"), QStringLiteral("打印"), QStringLiteral("打印表格内容"))
        ->setEnabled(hasWindowOpener(windows::PrintFieldChooser));
    c.tools->addButton(QStringLiteral("TabToExcel"), QStringLiteral("导出"), QStringLiteral("导出到EXCEL"))
        ->setEnabled(hasWindowOpener(windows::ExcelExportRunner));
    if (toolGaps) c.tools->addGap(QStringLiteral("line3"));
    c.tools->addButton(QStringLiteral("add"), QStringLiteral("计算"), QStringLiteral("调出计算器"));
    c.tools->addButton(QStringLiteral("quit"), QStringLiteral("退出"), QStringLiteral("退出"));
    c.tools->setGeometry(0, 0, dialog->width(), ui::twips(600));

    c.heading = new QLabel(heading, dialog);
    c.heading->setObjectName(QStringLiteral("Label1"));
    c.heading->setStyleSheet(QStringLiteral("color: blue;"));
    c.heading->setGeometry(ui::twipsRect(120, 660, headingWidth, 300));

    c.grid = new ui::DataGrid(dialog);
    c.grid->setObjectName(QStringLiteral("DBGrid1"));
    c.grid->setEditable(false);
    c.grid->setGeometry(ui::twipsRect(120, 1000, 10650, 4800));

    c.accept = ui::KeyedToolBar::withButton(dialog, QStringLiteral("Toolbar1"), QStringLiteral("OK"),
                                            QStringLiteral("接收数据"));
    c.accept->setGeometry(ui::twipsRect(6600, 5950, 2000, 500));
    c.cancel = ui::KeyedToolBar::withButton(dialog, QStringLiteral("Toolbar2"), QStringLiteral("NO"),
                                            QStringLiteral("取消接收"));
    c.cancel->setGeometry(ui::twipsRect(8700, 5950, 2000, 500));
    return c;
}

} // namespace core
