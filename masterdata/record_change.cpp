/*
 * Carries a checked change of a master row into the database in one of two ways. ChangeRecord
 * works under the guarded change: for a product it first works out which products the stock check
 * must cover, then hands RunGuardedChange a step that carries the renamed values and then writes
 * the row. ChangeRecordLocally runs the same two steps in its own transaction.
 */
#include "masterdata/record_change.h"

#include "core/schema_names.h"
#include "core/session.h"
#include "platform/vb/vb.h"
#include "stock/stock_distribution.h"

namespace masterdata {
// Starts from the key the product had and overwrites 产品名称, 规格型号 and 单位 from newValues, matched to
// fields by position; a key field not among the shown fields keeps its old value.
core::ProductKey newProductKey(const RecordChange& change) {
    core::ProductKey k = change.oldKey;
    for (size_t i = 0; i < change.fields.size(); ++i) {
        const QString& n = change.fields[i].name;
        const QString v = change.newValues.value(static_cast<int>(i)).toString();
        if (n == QStringLiteral("产品名称"))
            k.name = v;
        else if (n == QStringLiteral("规格型号"))
            k.spec = v;
        else if (n == QStringLiteral("单位"))
            k.unit = v;
    }
    return k;
}

RecordChangeOutcome ChangeRecord(db::Database& db, const RecordChange& change,
                                 const std::function<void()>& writeRecord, bool logForShops) {
    const QDate workDate = core::session().WorkDate;
    company::ProductsToCheck check;
    // Only a product change has products to check; any other table passes an empty check.
    if (vb::Trim(change.table) == core::tables::Products)
        check = stock::productsToCheck({newProductKey(change)});
    return company::RunGuardedChange(
        db,
        [&](db::Database& d) {
            PropagateRenamedValues(d, change, logForShops, workDate);
            writeRecord();
        },
        check);
}

void ChangeRecordLocally(db::Database& db, RecordChange change, const std::function<void()>& writeRecord) {
    // Old values that are only blanks become null before the renamed values are carried.
    for (QVariant& old : change.oldValues)
        if (!old.isNull() && vb::Trim(old.toString()).isEmpty()) old = QVariant();
    // Commit comes only after both steps, so a throw from either leaves the transaction
    // uncommitted.
    db::Transaction t(db);
    PropagateRenamedValues(db, change, false, core::session().WorkDate);
    writeRecord();
    t.commit();
}

} // namespace masterdata
