#include "exchange/transfer_state.h"
#include "core/schema_names.h"
#include "core/skipped_steps.h"

namespace exchange {

bool HasSentTransfers(db::Database& db) {
    try {
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE 发送否='1'")
                             .arg(core::tables::TransferSlips))
                   .toInt() > 0;
    } catch (const db::DbError& e) {
        core::SkipFailedStep("sent transfers: count", e);
        return true; // when in doubt the change is logged for the shops
    }
}

} // namespace exchange
