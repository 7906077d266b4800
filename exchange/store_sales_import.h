#pragma once
// Head office taking in a shop's sales file, step by step over head office's books and the file's
// working copy: the store's confirmation in 总店已接收记录, the slips above it, their document numbers
// (checked before anything is written) and the booking of each slip as one stock-out document, the stock
// falling by the quantities sold. The import window asks its questions between these steps.
#include "exchange/package_copy.h"
#include "exchange/shop_import.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace exchange {

// The confirmation of a store from which nothing has been taken in yet.
inline const QString NoSlipConfirmed = QStringLiteral("XS00000000");

// The file's sales table the import reads (销售出货 in an industrial company, else 发出存货) and the
// head-office table its slips become (the same names).
QString SalesTableFor(const QString& companyKind);

// 接收编号 of the store's row of 总店已接收记录 as stored; nothing when the store has no row.
std::optional<QString> ConfirmedSlip(db::Database& headOffice, const QString& store);
// Adds the store's row with NoSlipConfirmed and the working date (a store's first file).
void AddConfirmationRow(db::Database& headOffice, const QString& store, const QDate& workDate);

// Whether the file's sales table holds a slip above the number (text order).
bool HasSlipAbove(ReceivedPackage& package, const QString& fileTable, const QString& number);

// The documents the booking makes: the slips above the confirmation in ascending order, each with its
// new number, consecutive after the last number of the working month. Empty `refusal` when the month
// has a number for every slip; otherwise nothing may be booked.
struct [[nodiscard]] SalesBookingPlan {
    QString confirmed;   // the store's confirmation the slips are above
    QStringList slips;   // 销售单号, ascending
    QStringList numbers; // 出货单号 of each slip
    QString lastNumber;  // the working month's last document number before the booking
    QString highest;     // the file's highest slip: the new confirmation
    // The file's lines already stand slip by slip in ascending order (as a shop writes them), so that the
    // booking can take them in file order without sorting them.
    bool linesInSlipOrder = false;
    QString refusal;
};
SalesBookingPlan PlanSalesBooking(db::Database& headOffice, ReceivedPackage& package,
                                  const QString& fileTable, const QString& documentTable,
                                  const QString& confirmed, const QDate& workDate);

// The booking of the plan, inside the caller's transaction, with the working copy attached: every line of
// each planned slip appended to the document table under the slip's number (columns 1 to 17 by position,
// 备注, 附加说明 "此单为接收：<store>的数据！门店销售单号：<slip>", 门店编号 the slip, the other columns
// " "); 产品明细.数量 of each product lowered by its quantities (a return raises it; a product head office
// does not know changes nothing) at the decimal pattern, 总价 following at the product's 单价 as on a
// stock-out line; the store's confirmation moved to the file's highest slip with the working date, never
// back.
void BookStoreSales(db::Database& headOffice, const AttachedPackage& copy, const QString& fileTable,
                    const QString& documentTable, const SalesBookingPlan& plan, const QString& store,
                    const QDate& workDate, const QString& decimalPattern);

} // namespace exchange
