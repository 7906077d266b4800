#pragma once
// Sending a package: the file written, then the books marked that it went out. The mark is committed only
// once the file is complete and has its name, and a mark that cannot be written or committed leaves the
// folder as it was, so the file and the books always agree. The three sends (head office's transfer
// slip, the shop's sales and its return slip) differ only in their request and their mark.
#include "exchange/package_writer.h"
#include "platform/db/database.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace exchange {

// Writes the package whole at its temporary name (WrittenPackage), runs `markSent` in a transaction of
// `db`, the sending program's database, gives the file its name, an older one moved aside, commits and
// only then removes the older file; returns the package's path. Throws what either throws (db::DbError of
// code PathTooLong among them, FolderNotWritable, PackageNameTaken, PackageInTheWay); nothing is marked
// after a failure, and an older file of the package's name is as it was, a commit that fails included.
QString SendPackage(db::Database& db, const PackageRequest& request,
                    const std::function<void(db::Database&)>& markSent);

// The mark of a slip that went out: 发送否 "1" on the rows of 商品调拔 whose `numberColumn` (调拔单号 at
// head office, 退库单号 at the shop) is `number`.
void MarkSlipSent(db::Database& db, const QString& numberColumn, const QString& number);

// The 使用单位 row of a shop's package: the shop's company name and how far it ran head office's change log
// (the first 编号 of 已执行修改最大编号).
QVariantList ShopSender(db::Database& db, const QString& company);

} // namespace exchange
