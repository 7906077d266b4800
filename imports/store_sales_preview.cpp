#include "imports/store_sales_preview.h"

#include "company/disk_guard.h"
#include "core/hand_over.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "exchange/shop_import.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"

#include <QLabel>

namespace imports {
namespace {

namespace columns = core::columns;
using core::tables::StoreSalesToReceive;

db::Database& headOffice() {
    return *core::session().Db;
}

} // namespace

StoreSalesPreview::StoreSalesPreview(QWidget* owner, exchange::ReceivedPackage& package,
                                     const QString& fileTable, const QString& lastReceivedNo)
    : QDialog(owner), package_(package), fileTable_(fileTable), lastReceivedNo_(lastReceivedNo) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("接收门店销售数据"));
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    setFixedSize(ui::twips(10890), ui::twips(6645));

    Toolbar3 = new ui::KeyedToolBar(this);
    Toolbar3->setObjectName(QStringLiteral("Toolbar3"));
    Toolbar3->addGap(QStringLiteral("line2"));
    Toolbar3->addButton(QStringLiteral("print"), QStringLiteral("打印"), QStringLiteral("打印表格内容"))
        ->setEnabled(core::hasWindowOpener(core::windows::PrintFieldChooser));
    Toolbar3->addButton(QStringLiteral("TabToExcel"), QStringLiteral("导出"), QStringLiteral("导出到EXCEL"))
        ->setEnabled(core::hasWindowOpener(core::windows::ExcelExportRunner));
    Toolbar3->addGap(QStringLiteral("line3"));
    Toolbar3->addButton(QStringLiteral("add"), QStringLiteral("计算"), QStringLiteral("调出计算器"));
    Toolbar3->addButton(QStringLiteral("quit"), QStringLiteral("退出"), QStringLiteral("退出"));
    Toolbar3->setGeometry(0, 0, width(), ui::twips(600));
    connect(Toolbar3, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar3_ButtonClick(k); });

    Label1 = new QLabel(QStringLiteral("要接收门店的销售数据如下："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: blue;"));
    Label1->setGeometry(ui::twipsRect(120, 660, 8000, 300));

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(false);
    DBGrid1->setGeometry(ui::twipsRect(120, 1000, 10650, 4800));

    Toolbar1 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar1"), QStringLiteral("OK"),
                                            QStringLiteral("接收数据"));
    Toolbar1->setGeometry(ui::twipsRect(6600, 5950, 2000, 500));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString&) { Toolbar1_ButtonClick(); });
    Toolbar2 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar2"), QStringLiteral("NO"),
                                            QStringLiteral("取消接收"));
    Toolbar2->setGeometry(ui::twipsRect(8700, 5950, 2000, 500));
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString&) { Toolbar2_ButtonClick(); });

    ui::centreOnScreen(this);
    LoadStoreSalesPreview();
}

void StoreSalesPreview::LoadStoreSalesPreview() {
    // A preview that did not load offers only the way out.
    Toolbar1->button(QStringLiteral("OK"))->setEnabled(false);
    if (!core::CheckDiskSpace()) {
        ended_ = true;
        return;
    }
    db::Database& db = headOffice();
    try {
        exchange::StageByPosition(db, package_, fileTable_, StoreSalesToReceive);
        const QString staging = db.checkedTable(StoreSalesToReceive);
        const QString store =
            db.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                          .arg(db.checkedColumn(StoreSalesToReceive, columns::WarehouseName), staging))
                .toString();
        Label1->setText(QStringLiteral("门店“") + store + QStringLiteral("”的销售数据如下："));
        DBGrid1->setRecordset(
            db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3>?")
                         .arg(db.checkedColumns(StoreSalesToReceive,
                                                {columns::SalesNumber, columns::ProductName,
                                                 columns::Specification, columns::Unit, columns::Quantity,
                                                 columns::UnitPrice, columns::TotalPrice, columns::SalesDate})
                                  .join(QStringLiteral(", ")),
                              staging, db.checkedColumn(StoreSalesToReceive, columns::SalesNumber)),
                     {lastReceivedNo_}));
    } catch (const db::DbError& e) {
        DBGrid1->setRecordset(db::Recordset());
        Toolbar3->button(QStringLiteral("print"))->setEnabled(false);
        Toolbar3->button(QStringLiteral("TabToExcel"))->setEnabled(false);
        core::tell(QStringLiteral("读取门店发回的销售数据失败，只能取消接收！错误编号：") +
                       QString::number(e.code()),
                   ui::Icon::Error);
        return;
    }
    loaded_ = true;
    Toolbar1->button(QStringLiteral("OK"))->setEnabled(true);
}

void StoreSalesPreview::Toolbar1_ButtonClick() {
    if (!loaded_) return;
    accepted_ = true;
    DBGrid1->setRecordset(db::Recordset());
    accept();
}

void StoreSalesPreview::Toolbar2_ButtonClick() {
    accepted_ = false;
    DBGrid1->setRecordset(db::Recordset());
    reject();
}

void StoreSalesPreview::Toolbar3_ButtonClick(const QString& key) {
    auto& h = core::handOver();
    if (key == QLatin1String("print")) {
        h.PrintTable = StoreSalesToReceive;
        h.PrintSql = {QStringLiteral("select* from ") + StoreSalesToReceive, {}};
        core::openRegisteredWindow(core::windows::PrintFieldChooser, this);
    } else if (key == QLatin1String("TabToExcel")) {
        const db::Recordset& rs = DBGrid1->recordset();
        h.ExportSql = {rs.sql(), rs.params()};
        core::openRegisteredWindow(core::windows::ExcelExportRunner, this);
    } else if (key == QLatin1String("add")) {
        core::RunCalculator();
    } else if (key == QLatin1String("quit")) {
        Toolbar2_ButtonClick();
    }
}

} // namespace imports
