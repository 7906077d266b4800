#pragma once
// A changed master record under the crash journal: the journal copy, the flag at "0", the record itself
// with every renamed value carried into the tables that draw on it and the change log, all in one
// transaction; for a product the stock check; then the flag back at "1".
#include "company/journal.h"
#include "masterdata/rename_propagation.h"

#include <functional>

namespace masterdata {

// BackupFailed: "修改数据失败，请重登陆本系统后再试一次！" was shown, nothing written, the dialog stays open.
using RecordChangeOutcome = company::GuardedChangeOutcome;

// `writeRecord` writes the edited row itself; it runs inside the transaction after the dependent tables.
// `logForShops` is whether a transfer has been sent (asked once at the start of the command).
[[nodiscard]] RecordChangeOutcome ChangeRecord(db::Database& db, const RecordChange& change,
                                               const std::function<void()>& writeRecord, bool logForShops);

// The store's change, a local one: no journal copy, no flag, no change log; the renamed values (a blank
// old value singles out no row and is not carried) and the row itself in one transaction. Throws
// db::DbError with nothing written.
void ChangeRecordLocally(db::Database& db, RecordChange change, const std::function<void()>& writeRecord);

// The product's key after the change: its category as before, 产品名称, 规格型号 and 单位 as saved.
core::ProductKey newProductKey(const RecordChange& change);

} // namespace masterdata
