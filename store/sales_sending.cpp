/*
 * Sends the shop's unsent sales in three steps. PlanSalesSend reads head office's confirmation and
 * the highest slip number. SendSales writes every package table above the confirmation, and its
 * completion callback records the highest slip. SendSalesToHeadOffice puts the refusals, the
 * question and the folder choice in front and turns each failure into a message.
 */
#include "store/sales_sending.h"

#include "company/exchange_packages.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/store_schema.h"
#include "exchange/package_send.h"
#include "platform/db/db_error.h"
#include "platform/db/path_limit.h"
#include "platform/prompts/prompts.h"
#include "store/sales_slip_rules.h"

namespace store {
namespace {

using namespace core::columns;
using core::tables::SalesLines;

} // namespace

SalesSendPlan PlanSalesSend(db::Database& db) {
    SalesSendPlan plan;
    if (!HasSalesSlips(db)) return plan;
    // Only the first confirmation row by rowid counts; with no row at all the confirmation is
    // NoSlip.
    const auto rows = db.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                                  .arg(db.checkedColumn(core::tables::ReceiptConfirmations, ReceiptNumber),
                                       db.checkedTable(core::tables::ReceiptConfirmations)));
    plan.confirmed = rows.empty() ? NoSlip : rows.front().value(0).toString();
    plan.highest = db.scalar(QStringLiteral("SELECT max(%1) FROM %2")
                                 .arg(db.checkedColumn(SalesLines, SalesNumber), db.checkedTable(SalesLines)))
                       .toString();
    // The numbers compare as strings: a confirmation of "000000015" against a highest of
    // "000000015" gives NothingUnsent, and against "000000020" gives Ready.
    plan.state =
        plan.confirmed >= plan.highest ? SalesSendPlan::State::NothingUnsent : SalesSendPlan::State::Ready;
    return plan;
}

QString SendSales(db::Database& db, const QString& sourcePath, const QString& company, const QString& folder,
                  const SalesSendPlan& plan) {
    const company::PackageLayout& layout = company::storeSalesPackage();
    exchange::PackageRequest request;
    request.layout = &layout;
    request.folder = folder;
    request.sourcePath = sourcePath;
    for (const company::PackageTable& t : layout.tables)
        request.rows.push_back({t.name, SalesNumber, exchange::RowFilter::Op::Above, plan.confirmed});
    request.sender = exchange::ShopSender(db, company);
    return exchange::SendPackage(db, request, [&](db::Database& d) {
        const QString table = d.checkedTable(core::store_tables::LastSentSales);
        const QString column = d.checkedColumn(core::store_tables::LastSentSales, SalesNumber);
        // Sets every row of 已发送的最大记录 to the plan's highest slip; when the table is empty the
        // UPDATE changes nothing, so a first row is inserted.
        if (d.exec(QStringLiteral("UPDATE %1 SET %2=?").arg(table, column), {plan.highest}) == 0)
            d.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {plan.highest});
    });
}

void SendSalesToHeadOffice(QWidget* owner, const dialogs::PickFolder& chooseFolder) {
    auto& s = core::session();
    if (!s.Db) return;
    db::Database& db = *s.Db;
    // A full disk gets the shop's own text, and any other database error is told through
    // exchange::SendErrorText by its code.
    const auto failed = [](int code) {
        core::tell(code == db::DiskFull ? QStringLiteral("数据发送失败,所选择的磁盘空间不足!")
                                        : exchange::SendErrorText(code),
                   prompts::Icon::Error);
    };
    SalesSendPlan plan;
    try {
        plan = PlanSalesSend(db);
    } catch (const db::DbError& e) {
        failed(e.code());
        return;
    }
    if (plan.state == SalesSendPlan::State::NoSales) {
        core::tell(QStringLiteral("还没有销售数据！"), prompts::Icon::Exclamation);
        return;
    }
    if (plan.state == SalesSendPlan::State::NothingUnsent) {
        core::tell(QStringLiteral("目前还没有未发送的销售数据！"), prompts::Icon::Exclamation);
        return;
    }
    // The question comes before the folder, so cancelling either one ends the command before
    // anything is written.
    if (!core::ask(QStringLiteral("你确定要发送销售数据吗？发送后销售记录将不能再修改！"))) return;
    const QString folder = chooseFolder(owner, {});
    if (folder.isEmpty()) return;
    try {
        SendSales(db, s.DatabasePath, s.CompanyName, folder, plan);
    } catch (const exchange::FolderNotWritable& e) {
        core::tell(exchange::FolderNotWritableText(e.folder), prompts::Icon::Error);
        return;
    } catch (const exchange::PackageNameTaken& e) {
        core::tell(exchange::PackageNameTakenText(e), prompts::Icon::Error);
        return;
    } catch (const exchange::PackageInTheWay&) {
        core::tell(QStringLiteral("该目录已存在门店以前发出的销售数据，并且正在使用！本次发送失败！"),
                   prompts::Icon::Error);
        return;
    } catch (const db::DbError& e) {
        if (e.code() == db::PathTooLong)
            core::tell(exchange::PackagePathTooLongText(folder), prompts::Icon::Error);
        else
            failed(e.code());
        return;
    }
    core::tell(QStringLiteral("数据发送成功！"), prompts::Icon::Exclamation);
}

} // namespace store
