#include "imports/store_returns_preview.h"

#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "dialogs/received_file_preview.h"
#include "exchange/package_reader.h"
#include "exchange/store_returns_import.h"
#include "platform/db/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"

#include <QLabel>

namespace imports {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;

} // namespace

StoreReturnsPreview::StoreReturnsPreview(QWidget* owner, exchange::ReceivedPackage& package)
    : QDialog(owner) {
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("接收门店退回商品数据"));
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    const auto c =
        core::BuildReceivedFilePreview(this, QStringLiteral("要接收门店退回商品数据如下："), 8000, true);
    Toolbar3 = c.tools;
    Label1 = c.heading;
    DBGrid1 = c.grid;
    Toolbar1 = c.accept;
    Toolbar2 = c.cancel;
    connect(Toolbar3, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar3_ButtonClick(k); });
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, [this](const QString&) { acceptReturn(); });
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, [this](const QString&) { cancelReturn(); });

    ui::centreOnScreen(this);
    LoadStoreReturnsPreview(package);
    // A preview that did not load may only be cancelled.
    Toolbar1->button(QStringLiteral("OK"))->setEnabled(loaded_);
}

StoreReturnsPreview::~StoreReturnsPreview() = default;

void StoreReturnsPreview::LoadStoreReturnsPreview(exchange::ReceivedPackage& package) {
    if (!core::CheckDiskSpace()) {
        ended_ = true;
        return;
    }
    auto& s = core::session();
    db::Database& db = *s.Db;
    try {
        exchange::FillReturnsPreview(db, package);
        const QString shop =
            db.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                          .arg(db.checkedColumn(tables::StoreReturns, columns::FromWarehouse),
                               db.checkedTable(tables::StoreReturns)))
                .toString();
        Label1->setText(QStringLiteral("门店“") + shop + QStringLiteral("”退回商品数据如下："));
        DBGrid1->setRecordset(db.query(QStringLiteral("SELECT 产品名称,规格型号,单位,数量 FROM ") +
                                       db.checkedTable(tables::StoreReturns)));
        loaded_ = true;
    } catch (const db::DbError& e) {
        if (e.code() == db::DiskFull)
            core::tell(QStringLiteral("磁盘“") + os::driveOf(s.DataPath) + QStringLiteral("”的空间不足！"),
                       ui::Icon::Error);
        else
            core::ShowUnknownError(e.code());
    }
}

void StoreReturnsPreview::acceptReturn() {
    if (!loaded_) return;
    ReturnAccepted = true;
    DBGrid1->setRecordset(db::Recordset());
    accept();
}

void StoreReturnsPreview::cancelReturn() {
    DBGrid1->setRecordset(db::Recordset());
    reject();
}

void StoreReturnsPreview::Toolbar3_ButtonClick(const QString& key) {
    auto& h = core::handOver();
    if (key == QLatin1String("print")) {
        h.PrintTable = tables::StoreReturns;
        h.PrintSql = {QStringLiteral("select* from ") + tables::StoreReturns, {}};
        core::openRegisteredWindow(core::windows::PrintFieldChooser, this);
    } else if (key == QLatin1String("TabToExcel")) {
        const db::Recordset& rs = DBGrid1->recordset();
        h.ExportSql = {rs.sql(), rs.params()};
        core::openRegisteredWindow(core::windows::ExcelExportRunner, this);
    } else if (key == QLatin1String("add")) {
        core::RunCalculator();
    } else if (key == QLatin1String("quit")) {
        Toolbar2->press(QStringLiteral("NO"));
    }
}

} // namespace imports
