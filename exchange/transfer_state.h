#pragma once
// Whether head office has sent a transfer to a shop yet: the change log for the shops runs from then on.
#include "platform/db/database.h"

namespace exchange {

// True when 商品调拔 holds a row with 发送否 "1", and when that cannot be read.
bool HasSentTransfers(db::Database& db);

} // namespace exchange
