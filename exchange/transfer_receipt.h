#pragma once
// A shop taking in a transfer package from head office, step by step: the preview's staging table, the
// shape of the transfer, the register of received transfers, the replay of head office's change log and
// the take-over of the package's tables and stock. The receive window asks its questions between these
// steps and keeps the crash journal around them; nothing here shows anything.
#include "exchange/change_log_replay.h"
#include "exchange/package_copy.h"
#include "exchange/package_reader.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace exchange {

// The package's tables as the receipt copies them into the store file while it runs.
inline const QString& TransferLinesCopy = company::package_tables::TransferSlips;

// The staging table the package's transfer lines go into (发送数据_待接收数据), which the preview lists.
const QString& TransferStagingTable();
// Empties the staging table and fills it with the package's lines by position through the attached copy
// (one transaction).
void FillTransferPreview(db::Database& store, ReceivedPackage& package);

// The transfer a package carries, read from its first line.
struct TransferHeader {
    QString number;        // 调拔单号
    QString fromWarehouse; // 发货仓库
    QString toWarehouse;   // 收货仓库
};

// The package's transfer as one slip: at least one line, one 调拔单号, one sending and one receiving
// warehouse, and the sending one head office's main warehouse as the shop recorded it (总店主仓库, once
// a receipt has recorded one). The refusal's message, or nothing when the transfer may be received.
[[nodiscard]] std::optional<QString> TransferShapeRefusal(db::Database& store, ReceivedPackage& package);
TransferHeader TransferOf(ReceivedPackage& package);

// A transfer may take goods back out of the shop (a line with a negative quantity) only as far as the
// shop holds them: the first product whose stock the lines would take below zero, at the package's
// decimal pattern (a product the shop does not hold counts as none of it). The refusal's message, or
// nothing. Read before anything is staged, copied or asked.
std::optional<QString> TransferStockRefusal(db::Database& store, ReceivedPackage& package);

// "此单数据已于：…接收完毕！不能再从复接收！" when 接收数据编号 holds the number; nothing otherwise.
[[nodiscard]] std::optional<QString> AlreadyReceivedText(db::Database& store, const QString& number);

// 仓库名称 of the first row of 仓库档案 as stored (" " while the shop is bound to none).
QString BoundWarehouse(db::Database& store);

// Replays the package's change log above 已执行修改最大编号 (every entry but those for 发出存货) and moves
// that number to the last entry given, all in one transaction. A refused entry leaves the store as it
// was; a database error rolls back and is thrown.
ReplayResult ReplayTransferLog(db::Database& store, ReceivedPackage& package);

// The take-over of an accepted transfer, inside the caller's transaction: CopyPackageTablesIn,
// ReplaceReceivedTables, RaiseShopStock over the copied lines at the decimal pattern the books then have,
// the copies dropped, the transfer recorded in 接收数据编号 with the working date and the time. Returns the
// decimal pattern the books now have. The package is attached by the caller before its transaction.
QString TakeOverTransfer(db::Database& store, const AttachedPackage& package, const QDate& workDate,
                         const QTime& time);

// The take-over's steps, each inside the caller's transaction.
// The six tables of the package copied in under their own names (copies of an earlier receipt dropped).
void CopyPackageTablesIn(db::Database& store, const AttachedPackage& package);
// The tables the package replaces (产品分类, 小数位数, 基础资料修改记录 and the two confirmation tables)
// emptied and filled from their copies; the staged lines appended to 已接收数据; 仓库档案 and 总店主仓库 set
// to the transfer's receiving and sending warehouse.
void ReplaceReceivedTables(db::Database& store);
// Raises the stock of every product of the lines in `linesTable` (a table of the store file with the eight
// key columns and 数量) as moving it line by line in table order would, rounded at `pattern` after each
// line, 总价 following at 单价; a product the shop does not hold yet is made from its first line with its
// eight key fields and the quantity, every other field blank or 0 (单价 0). Set-based, in stretches of
// lines, so that neither time nor memory grows with a line's own statements.
void RaiseShopStock(db::Database& store, const QString& linesTable, const QString& pattern);

// Drops the package tables copied in by a receipt, those the store file holds.
void DropTransferTempTables(db::Database& store);

// The first of 产品分类, 产品明细, 销售出货 and 商品调拔 that holds a row with 一级类型 " ", or nothing.
// Throws a db::DbError when a table cannot be read.
std::optional<QString> TableWithBlankCategoryRow(db::Database& store);

} // namespace exchange
