#pragma once
// Head office taking in a shop's returned goods, step by step: the slip a returns file carries and its
// shape, the register of slips taken in (总店已接收记录_分店退库), the preview's staging table, and the
// booking as one transfer from the shop's warehouse to the main warehouse, marked so that the transfer
// window never changes or sends it. The import asks its questions between these steps and keeps the
// crash journal around them; nothing here shows anything.
#include "exchange/package_reader.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace exchange {

// The remark that begins every line of a transfer made from a shop's return, followed by the shop's slip
// number.
inline const QString StoreReturnMarker = QStringLiteral("此单为分店退库商品！分店单据编号：");

// The returned slip a file carries, read from its first line.
struct StoreReturnSlip {
    QString number;        // 退库单号
    QString fromWarehouse; // 发货仓库: the shop
    QString toWarehouse;   // 收货仓库: head office's main warehouse as the shop recorded it
};
StoreReturnSlip ReturnSlipOf(ReceivedPackage& package);

// The file's slip as head office can book it: at least one line, one 退库单号, one sending and one
// receiving warehouse, the receiving one head office's main warehouse and the sending one a shop head
// office has sent goods to, every product one head office holds (its values were checked when the file
// was opened). Read after the change log has been replayed on the file, so that renamed warehouses carry
// their current names. The refusal's message, or nothing.
[[nodiscard]] std::optional<QString> ReturnShapeRefusal(db::Database& db, ReceivedPackage& package);

// Whether 总店已接收记录_分店退库 holds the shop's slip.
bool ReturnAlreadyReceived(db::Database& db, const StoreReturnSlip& slip);

// The staging table the file's lines go into (门店退回的商品数据), which the preview lists and the import's
// stock check reads.
const QString& ReturnsStagingTable();
// Empties the staging table and fills it with the file's lines by position (one transaction).
void FillReturnsPreview(db::Database& db, ReceivedPackage& package);

// Books the file's slip inside the caller's transaction as the transfer `number`: all its lines (the
// marker and the shop's number in 附加说明, the shop's date, warehouses, products, quantities, 经办人员,
// 备注 and 发送否) and the slip recorded in 总店已接收记录_分店退库 with the working date. A slip taken in
// meanwhile throws company::ChangeRefused.
void BookStoreReturn(db::Database& db, ReceivedPackage& package, const QString& number,
                     const QDate& workDate);

} // namespace exchange
