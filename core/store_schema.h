#pragma once
// The fixed tables of a store company database (one shop's books), in the order they are created, with
// their seed rows. Tables the store shares with head office keep head office's layouts, column for column,
// since rows are copied between them by position.
#include "platform/db/table_def.h"

#include <QDate>

namespace core {

namespace store_tables {
inline const QString ReceivedTransferNumbers = QStringLiteral("接收数据编号");
inline const QString ChangesDone = QStringLiteral("已修改记录");
inline const QString LastSentSales = QStringLiteral("已发送的最大记录");
inline const QString HeadOfficeMainWarehouse = QStringLiteral("总店主仓库");
inline const QString ReceivedTransfers = QStringLiteral("已接收数据");
inline const QString JournalFlag = QStringLiteral("接收数据成功否");
inline const QString LastChangeRun = QStringLiteral("已执行修改最大编号");
inline const QString TransferToReceive = QStringLiteral("发送数据_待接收数据");
// The columns of 接收数据编号.
inline const QString ReceivedSlipNumber = QStringLiteral("商品调拔单号");
inline const QString ReceiptTime = QStringLiteral("接收时间");
} // namespace store_tables

// The footer of the sales slip's print layout as seeded.
inline const QString StoreReportFooter = QStringLiteral("Brelmor");

// The 27 tables; the seed of 总店已接收记录 carries the working date.
db::Schema storeSchema(const QDate& workDate);

} // namespace core
