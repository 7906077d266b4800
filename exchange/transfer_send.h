#pragma once
// Sending a transfer slip to a shop: the main warehouse that every send must leave from, the shop's first
// confirmation row, and the package written with the slip marked sent only once the file is complete.
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace exchange {

// 主仓库.名称, none while no send has fixed it.
std::optional<QString> MainWarehouseName(db::Database& db);
// Fixes the main warehouse (the first confirmed send).
void FixMainWarehouse(db::Database& db, const QString& warehouse);
// The shop's row of 总店已接收记录 ("XS00000000", the working date) when it has none; true when made.
bool EnsureConfirmationRow(db::Database& db, const QString& shop, const QDate& workDate);

struct TransferSend {
    QString sourcePath; // the company file, its writes committed
    QString folder;     // the chosen folder
    QString number;     // the slip's 调拔单号
    QString shop;       // its 收货仓库
    QString company;    // 使用单位
};
// Writes 调拔到门店的数据.mdb (the slip, the category tree, the decimal places, the whole change log and
// the shop's rows of both confirmation tables) and then marks the slip sent (SendPackage, which throws
// what stops it); a failure leaves an older file of the package's name as it was and the slip unsent.
// Returns the package's path.
QString SendTransfer(db::Database& db, const TransferSend& send);

} // namespace exchange
