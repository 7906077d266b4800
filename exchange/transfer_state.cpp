#include "exchange/transfer_state.h"

namespace exchange {

bool HasSentTransfers(db::Database& db) {
    try {
        return db.scalar(QStringLiteral("SELECT count(*) FROM 商品调拔 WHERE 发送否='1'")).toInt() > 0;
    } catch (const db::DbError&) {
        return true; // when in doubt the change is logged for the shops
    }
}

} // namespace exchange
