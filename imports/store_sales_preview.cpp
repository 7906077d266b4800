/*
 * Shows the store's sales lines before head office books them. The constructor hands the base the
 * dialog settings and the staging table, then loads; loadRows stages the file's sales table, names
 * the store, and lists only the slips above the store's confirmation. A failed load empties the
 * grid and disables printing and export.
 */
#include "imports/store_sales_preview.h"

#include "company/exchange_packages.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "exchange/package_copy.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"

#include <QLabel>

namespace imports {
namespace {

namespace columns = core::columns;

db::Database& headOffice() {
    return *core::session().Db;
}

// The head-office table the file's sales table is staged in.
const QString& stagingTable(const QString& fileTable) {
    return company::storeSalesPackage().table(fileTable).receivedInto;
}

} // namespace

StoreSalesPreview::StoreSalesPreview(QWidget* owner, exchange::ReceivedPackage& package,
                                     const QString& fileTable, const QString& lastReceivedNo)
    : ShopFilePreview(owner,
                      {QStringLiteral("Form9"), QStringLiteral("接收门店销售数据"),
                       QStringLiteral("要接收门店的销售数据如下："), 8000, true, stagingTable(fileTable)}),
      package_(package), fileTable_(fileTable), lastReceivedNo_(lastReceivedNo) {
    // Loading in the constructor works because package_, fileTable_ and lastReceivedNo_ are
    // already initialised by then.
    load();
}

bool StoreSalesPreview::loadRows() {
    db::Database& db = headOffice();
    try {
        const QString& table = exchange::StagePackageTable(db, package_, fileTable_);
        // Table and column names go through checkedTable and checkedColumn before being spliced
        // into the SQL text; the confirmation is bound as a parameter.
        const QString staging = db.checkedTable(table);
        // The first staged row by rowid supplies the store name for the label.
        const QString store = db.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                                            .arg(db.checkedColumn(table, columns::WarehouseName), staging))
                                  .toString();
        Label1->setText(QStringLiteral("门店“") + store + QStringLiteral("”的销售数据如下："));
        DBGrid1->setRecordset(db.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3>?")
                .arg(db.checkedColumns(table, {columns::SalesNumber, columns::ProductName,
                                               columns::Specification, columns::Unit, columns::Quantity,
                                               columns::UnitPrice, columns::TotalPrice, columns::SalesDate})
                         .join(QStringLiteral(", ")),
                     staging, db.checkedColumn(table, columns::SalesNumber)),
            {lastReceivedNo_}));
    } catch (const db::DbError& e) {
        // On any DbError the grid is emptied, print and export are disabled, and the error code is
        // shown, so only cancelling remains.
        DBGrid1->setRecordset(db::Recordset());
        Toolbar3->button(QStringLiteral("print"))->setEnabled(false);
        Toolbar3->button(QStringLiteral("TabToExcel"))->setEnabled(false);
        core::tell(QStringLiteral("读取门店发回的销售数据失败，只能取消接收！错误编号：") +
                       QString::number(e.code()),
                   prompts::Icon::Error);
        return false;
    }
    return true;
}

} // namespace imports
