#pragma once
// 商品调拔 described for the slip rules: head office's transfer slip and the store's return slip are both
// rows of it, and the returns import numbers its slips there.
#include "documents/document_table.h"

#include <QString>

namespace documents {

// Shown when every transfer number up to 999999999 has been used.
inline const QString TransferNumbersUsedText = QStringLiteral("已经填制了999999999张调拔单，不能再填制！");

// 商品调拔 of head office described for the slip rules.
const DocumentTable& TransferTable();

} // namespace documents
