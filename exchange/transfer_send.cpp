/*
 * Reads and sets head office's main warehouse, makes a shop's first confirmation row, and writes a
 * transfer package. SendTransfer builds a PackageRequest over the transfer package's layout and
 * hands it to SendPackage together with a callback that marks the slip sent. Table and column
 * names go through checkedTable and checkedColumn before being spliced into SQL; values are bound
 * as parameters.
 */
#include "exchange/transfer_send.h"

#include "company/exchange_packages.h"
#include "core/schema_names.h"
#include "exchange/package_send.h"
#include "platform/db/db_error.h"

namespace exchange {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;

} // namespace

std::optional<QString> MainWarehouseName(db::Database& db) {
    const auto rows = db.rows(QStringLiteral("SELECT %1 FROM %2 LIMIT 1")
                                  .arg(db.checkedColumn(tables::MainWarehouse, columns::Name),
                                       db.checkedTable(tables::MainWarehouse)));
    // An empty 主仓库 table gives nothing, which the header reads as no send having fixed the
    // warehouse yet.
    if (rows.empty()) return std::nullopt;
    return rows.front().value(0).toString();
}

void FixMainWarehouse(db::Database& db, const QString& warehouse) {
    // Inserts without looking for an existing row, so whether one is already there is left to the
    // caller, for instance through MainWarehouseName.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                .arg(db.checkedTable(tables::MainWarehouse),
                     db.checkedColumn(tables::MainWarehouse, columns::Name)),
            {warehouse});
}

bool EnsureConfirmationRow(db::Database& db, const QString& shop, const QDate& workDate) {
    const QString t = db.checkedTable(tables::ReceiptConfirmations);
    const QString w = db.checkedColumn(tables::ReceiptConfirmations, columns::WarehouseName);
    // The existence check and the insert share one transaction, and it is committed only after the
    // insert; the early return makes no commit.
    db::Transaction tr(db);
    if (!db.rows(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(t, w), {shop}).empty())
        return false;
    db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                .arg(t, w, db.checkedColumn(tables::ReceiptConfirmations, columns::ReceiptNumber),
                     db.checkedColumn(tables::ReceiptConfirmations, columns::ReceiptDate)),
            {shop, QStringLiteral("XS00000000"), workDate});
    tr.commit();
    return true;
}

QString SendTransfer(db::Database& db, const TransferSend& send) {
    const company::PackageLayout& layout = company::transferPackage();
    PackageRequest r;
    r.layout = &layout;
    r.folder = send.folder;
    r.sourcePath = send.sourcePath;
    const auto copyOf = [&](const QString& source) { return layout.fromSource(source).name; };
    // The filters refer to the package's copies of the tables: the slip by its 调拔单号, and both
    // confirmation tables cut down to the shop's own rows.
    r.rows = {{copyOf(tables::TransferSlips), columns::TransferNumber, RowFilter::Op::Equal, send.number},
              {copyOf(tables::ReceiptConfirmations), columns::WarehouseName, RowFilter::Op::Equal, send.shop},
              {copyOf(tables::ReturnReceiptConfirmations), columns::WarehouseName, RowFilter::Op::Equal,
               send.shop}};
    r.sender = {send.company};
    // The slip is marked sent inside SendPackage's callback, on the database it passes in, never
    // before this call.
    return SendPackage(db, r,
                       [&](db::Database& d) { MarkSlipSent(d, columns::TransferNumber, send.number); });
}

} // namespace exchange
