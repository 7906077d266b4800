/*
 * Applies the return-slip rules to the shop's database. StoreReturnTable adapts the shared
 * transfer table to numbering by 退库单号. The small queries read the warehouses, purge zero lines and
 * test a slip for lines and for confirmation. WriteStoreReturn builds the package request that
 * exchange::SendPackage writes, and the callback it passes marks the slip sent. SendStoreReturn
 * chains these in order without any window or question.
 */
#include "store/return_slip_rules.h"

#include "company/exchange_packages.h"
#include "company/first_field_value.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "documents/document_lines.h"
#include "documents/slip_lines.h"
#include "documents/transfer_table.h"
#include "exchange/package_send.h"

namespace store {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;

} // namespace

const documents::DocumentTable& StoreReturnTable() {
    // The transfer table, numbered by the shop's return number, the warehouses out of the header.
    static const documents::DocumentTable t = [] {
        documents::DocumentTable d = documents::TransferTable();
        d.number = columns::ReturnNumber;
        d.header = {columns::ExtraNote, columns::HandledBy};
        d.hidden.replace(d.hidden.indexOf(columns::TransferNumber), columns::ReturnNumber);
        return d;
    }();
    return t;
}

ReturnWarehouses ReadReturnWarehouses(db::Database& db) {
    return {
        company::FirstFieldValue(db, tables::Warehouses, columns::WarehouseName),
        company::FirstFieldValue(db, core::store_tables::HeadOfficeMainWarehouse, columns::WarehouseName)};
}

int PurgeZeroReturnLines(db::Database& db) {
    return documents::DeleteZeroQuantityLines(db, StoreReturnTable());
}

bool ReturnSlipHasLines(db::Database& db, const QString& number) {
    return documents::NumberExists(db, StoreReturnTable(), number);
}

bool ReturnSlipConfirmed(db::Database& db, const QString& number) {
    const QString t = db.checkedTable(tables::ReturnReceiptConfirmations);
    return !db.rows(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                        .arg(t, db.checkedColumn(tables::ReturnReceiptConfirmations, columns::ReceiptNumber)),
                    {number})
                .empty();
}

QString WriteStoreReturn(db::Database& db, const StoreReturnSend& send) {
    const company::PackageLayout& layout = company::storeReturnPackage();
    exchange::PackageRequest r;
    r.layout = &layout;
    r.folder = send.folder;
    r.sourcePath = send.sourcePath;
    // Each table of the return package is filtered to the rows whose 退库单号 equals the slip number.
    for (const company::PackageTable& t : layout.tables)
        r.rows.push_back({t.name, columns::ReturnNumber, exchange::RowFilter::Op::Equal, send.number});
    r.sender = exchange::ShopSender(db, send.company);
    return exchange::SendPackage(
        db, r, [&](db::Database& d) { exchange::MarkSlipSent(d, columns::ReturnNumber, send.number); });
}

StoreReturnSendResult SendStoreReturn(db::Database& db, const StoreReturnSend& send) {
    using Outcome = StoreReturnSendResult::Outcome;
    // The purge comes first, so a slip made only of zero-quantity lines counts as having none; an
    // empty number is refused without a query.
    PurgeZeroReturnLines(db);
    if (send.number.isEmpty() || !ReturnSlipHasLines(db, send.number)) return {Outcome::NoLines, {}};
    if (ReturnSlipConfirmed(db, send.number)) return {Outcome::Confirmed, {}};
    return {Outcome::Sent, WriteStoreReturn(db, send)};
}

} // namespace store
