#pragma once
// The shop sends its sales to head office: every line of 销售出货 whose slip is above head office's
// confirmation (the first row of 总店已接收记录) goes into "发回销售数据.mdb" in a chosen folder, as 销售出货
// and again as 发出存货, with 使用单位 naming the shop and how far it ran head office's change log. Only
// once the file is complete does 已发送的最大记录 take the highest slip, which locks the slips up to it.
// Nothing else of the shop's books changes, and no journal copy is taken.
#include "dialogs/folder_chooser.h"
#include "platform/db/database.h"

#include <QString>
#include <functional>

class QWidget;

namespace store {

struct [[nodiscard]] SalesSendPlan {
    enum class State { NoSales, NothingUnsent, Ready } state = State::NoSales;
    QString confirmed; // head office's confirmation, NoSlip without a row
    QString highest;   // the highest slip number of the table
};
// What a send would take: refused without sales, or when nothing is above the confirmation.
SalesSendPlan PlanSalesSend(db::Database& db);

// Writes the package of the plan into `folder` from the shop's file `sourcePath` (the shop's database,
// its writes committed), then sets 已发送的最大记录 to the plan's highest slip; returns the file's path.
// Throws what exchange::SendPackage throws; after a failure an older file of the package's name is as it
// was and so is 已发送的最大记录.
QString SendSales(db::Database& db, const QString& sourcePath, const QString& company, const QString& folder,
                  const SalesSendPlan& plan);

// The menu command: the refusals, the question, the folder (from `chooseFolder`, "" when cancelled), the
// send and its message.
void SendSalesToHeadOffice(QWidget* owner, const dialogs::PickFolder& chooseFolder);

} // namespace store
