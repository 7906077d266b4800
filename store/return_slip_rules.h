#pragma once
// The rules of the shop's goods-return slips (rows of the shop's 商品调拔 sharing one nine-digit 退库单号)
// and of sending one to head office. A slip's lines take the shop's own warehouse (发货仓库) and head
// office's main warehouse (收货仓库) from the books when they are added. The send writes the slip's lines
// into "调拔回总店的商品数据.mdb" in a chosen folder, with 使用单位 naming the shop and how far it ran head
// office's change log, and only once the file is complete marks the slip sent (发送否 "1"). A slip head
// office has confirmed (总店已接收记录_分店退库, as the last transfer brought it) is not sent again; one
// sent but not confirmed is sent again, its rows then carrying 发送否 "1". The stock is not touched.
// Plain functions on the shop's database.
#include "documents/document_table.h"
#include "platform/db/database.h"

#include <QString>

namespace store {

// The shop's 商品调拔 described for documents/.
const documents::DocumentTable& StoreReturnTable();

// Shown when 增加 finds the shop not yet bound to a warehouse of head office.
inline const QString ReturnNotBoundText =
    QStringLiteral("商品退库失败，失败原因：还未曾接过收总店的数据，或者没正确接收！");

// 仓库名称 of the first rows of 仓库档案 (the shop) and 总店主仓库 (head office's main warehouse); "" for
// a table without rows.
struct ReturnWarehouses {
    QString shop;
    QString main;
};
ReturnWarehouses ReadReturnWarehouses(db::Database& db);

// The lines of every slip still at 数量 0, deleted; returns how many.
int PurgeZeroReturnLines(db::Database& db);
// Whether the slip has lines.
bool ReturnSlipHasLines(db::Database& db, const QString& number);
// Whether head office has confirmed the slip (its number in 总店已接收记录_分店退库).
bool ReturnSlipConfirmed(db::Database& db, const QString& number);

struct StoreReturnSend {
    QString sourcePath; // the shop's database file, its writes committed
    QString folder;     // the chosen folder
    QString number;     // the slip's 退库单号
    QString company;    // 使用单位
};
// Writes the slip's package into the folder and then marks the slip sent (exchange::SendPackage); returns
// the file's path. Throws what SendPackage throws; after a failure an older file of the package's name is
// as it was and so is the slip.
QString WriteStoreReturn(db::Database& db, const StoreReturnSend& send);

// The send without a window, question or journal: the zero lines purged, a slip without lines or one that
// head office confirmed refused, then WriteStoreReturn.
struct [[nodiscard]] StoreReturnSendResult {
    enum class Outcome { Sent, NoLines, Confirmed } outcome = Outcome::NoLines;
    QString path; // the package written
};
StoreReturnSendResult SendStoreReturn(db::Database& db, const StoreReturnSend& send);

} // namespace store
