#pragma once
// The decisions of the store's sales slip (rows of the shop's 销售出货 sharing one slip number "XS" and
// eight digits): its description for documents/, its numbers, the lock on slips sent to head office and
// the shop's own warehouse. Plain functions on the shop's database.
#include "company/doc_numbering.h"
#include "documents/document_table.h"
#include "platform/db/database.h"

#include <QString>
#include <optional>

namespace store {

inline const QString SalesTitle = QStringLiteral("销售出库单");
inline const QString ReturnTitle = QStringLiteral("退货单");
inline const QString SaleKind = QStringLiteral("销售出库");
inline const QString ReturnKind = QStringLiteral("销售退回");
inline const QString CashSale = QStringLiteral("现金销售");
inline const QString FirstSlip = QStringLiteral("XS00000001");
inline const QString LastSlip = QStringLiteral("XS99999999");
inline const QString NoSlip = QStringLiteral("XS00000000");
inline const QString SlipLimitText = QStringLiteral("已填制了99999999张销售单,不能再填制!");
inline const QString SentSlipText = QStringLiteral("此销售单已发送到总店！不能再修改！");

// The shop's 销售出货 described for documents/.
const documents::DocumentTable& SalesSlipTable();

// Whether the title label reads a return slip's title (trimmed).
bool IsReturnMode(const QString& title);
// 出库类别 of a line added under the title.
QString KindOfTitle(const QString& title);

// The eight digits after `current`, forward (one higher while current ≤ limit, else current) or backward
// (one lower, never below 1). None when either number is no "XS" number.
std::optional<QString> StepSlipNumber(const QString& current, const QString& limit, bool forward);
// The highest slip number of the table (text order, well-formed numbers only); FirstSlip without one.
QString MaxSalesSlipNumber(db::Database& db);
// True when the table holds a slip.
bool HasSalesSlips(db::Database& db);
// The number of a new slip: FirstSlip on an empty table; the highest plus one; at LastSlip that number
// with SlipLimitText as the refusal.
company::NewDocNumber NewSalesSlipNumber(db::Database& db);

// The highest slip already sent (已发送的最大记录, its first row; "" without a row).
QString LastSentSlip(db::Database& db);
// False when the slip is at or below the last sent one (text comparison): it may no longer change.
[[nodiscard]] bool SalesSlipSentGuard(db::Database& db, const QString& number);

// The shop's own warehouse: 仓库名称 of the first row of 仓库档案 (" " until the first receipt).
QString ShopWarehouseName(db::Database& db);

} // namespace store
