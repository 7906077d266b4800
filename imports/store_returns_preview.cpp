/*
 * Loads the rows of the returns preview. The constructor passes the window's name, titles, a
 * number, a flag and the staging table to the base, then calls load(). The disk check and loadRows
 * therefore run before the caller can show the window. loadRows stages the package's lines, labels
 * the window with the shop of the first staged row and lists the products and quantities.
 */
#include "imports/store_returns_preview.h"

#include "core/error_messages.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "exchange/store_returns_import.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/data_grid.h"

#include <QLabel>

namespace imports {
namespace {

namespace columns = core::columns;

} // namespace

StoreReturnsPreview::StoreReturnsPreview(QWidget* owner, exchange::ReceivedPackage& package)
    : ShopFilePreview(owner, {QStringLiteral("Form14"), QStringLiteral("接收门店退回商品数据"),
                              QStringLiteral("要接收门店退回商品数据如下："), 8000, true,
                              exchange::ReturnsStagingTable()}),
      package_(package) {
    load();
}

bool StoreReturnsPreview::loadRows() {
    auto& s = core::session();
    db::Database& db = *s.Db;
    try {
        exchange::FillReturnsPreview(db, package_);
        const QString& staging = exchange::ReturnsStagingTable();
        // The shop name comes from the first staged row by rowid, read through checked names for
        // the column and the table.
        const QString shop =
            db.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                          .arg(db.checkedColumn(staging, columns::FromWarehouse), db.checkedTable(staging)))
                .toString();
        Label1->setText(QStringLiteral("门店“") + shop + QStringLiteral("”退回商品数据如下："));
        // The grid lists every staged row with its name, model, unit and quantity.
        DBGrid1->setRecordset(
            db.query(QStringLiteral("SELECT 产品名称,规格型号,单位,数量 FROM ") + db.checkedTable(staging)));
        return true;
    } catch (const db::DbError& e) {
        // A full disk is told with the drive of the data path; any other database error shows the
        // generic unknown-error text. Either way loadRows returns false, which keeps OK disabled.
        if (e.code() == db::DiskFull)
            core::tell(QStringLiteral("磁盘“") + os::driveOf(s.DataPath) + QStringLiteral("”的空间不足！"),
                       prompts::Icon::Error);
        else
            core::ShowUnknownError(e.code());
    }
    return false;
}

} // namespace imports
