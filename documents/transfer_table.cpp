/*
 * Builds, once, the description of head office's 商品调拔 table for the slip rules: number, date,
 * warehouse and person columns, no price or total, the header and free-text columns, the hidden
 * columns and the line columns with buttons.
 */
#include "documents/transfer_table.h"

#include "core/schema_names.h"

namespace documents {
namespace {
namespace tables = core::tables;
namespace columns = core::columns;
} // namespace

const DocumentTable& TransferTable() {
    // The lambda builds the description on the first call. The same object is then returned by
    // reference for the rest of the run.
    static const DocumentTable t = [] {
        DocumentTable d;
        d.table = tables::TransferSlips;
        d.number = columns::TransferNumber;
        d.date = columns::TransferDate;
        d.warehouse = columns::FromWarehouse;
        d.person = columns::HandledBy;
        d.price.clear();
        d.total.clear();
        d.header = {columns::ExtraNote, columns::FromWarehouse, columns::ToWarehouse, columns::HandledBy};
        d.freeText = {columns::Remark};
        d.hidden = DocumentTable::productKey().mid(0, 5);
        d.hidden << columns::TransferNumber << columns::ExtraNote << columns::TransferDate
                 << columns::FromWarehouse << columns::ToWarehouse << columns::Sent;
        d.buttons = {columns::ProductName, columns::Quantity, columns::Remark};
        return d;
    }();
    return t;
}

} // namespace documents
