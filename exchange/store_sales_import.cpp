#include "exchange/store_sales_import.h"

#include "company/doc_numbering.h"
#include "core/product_key.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/db/db_error.h"
#include "platform/vb/vb.h"
#include "stock/stock_movements.h"
#include "stock/stock_rules.h"

namespace exchange {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;

// The slips of one booking and their new numbers, a temporary table of the connection.
const QString SlipNumbers = QStringLiteral("numora_slip_numbers");

// The first columns of the document table take the file's first ones by position.
constexpr int ByPosition = 17;

QString q(const QString& name) {
    return db::Database::quote(name);
}

} // namespace

QString SalesTableFor(const QString& companyKind) {
    return vb::Trim(companyKind) == core::IndustrialKind ? tables::SalesLines : tables::StockOutLines;
}

std::optional<QString> ConfirmedSlip(db::Database& headOffice, const QString& store) {
    db::Database& d = headOffice;
    const auto r = d.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3=? ORDER BY rowid LIMIT 1")
                              .arg(d.checkedColumn(tables::ReceiptConfirmations, columns::ReceiptNumber),
                                   d.checkedTable(tables::ReceiptConfirmations),
                                   d.checkedColumn(tables::ReceiptConfirmations, columns::WarehouseName)),
                          {store});
    if (r.empty()) return std::nullopt;
    return r.front().value(0).toString();
}

void AddConfirmationRow(db::Database& headOffice, const QString& store, const QDate& workDate) {
    db::Database& d = headOffice;
    d.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
               .arg(d.checkedTable(tables::ReceiptConfirmations),
                    d.checkedColumn(tables::ReceiptConfirmations, columns::WarehouseName),
                    d.checkedColumn(tables::ReceiptConfirmations, columns::ReceiptNumber),
                    d.checkedColumn(tables::ReceiptConfirmations, columns::ReceiptDate)),
           {store, NoSlipConfirmed, workDate});
}

bool HasSlipAbove(ReceivedPackage& package, const QString& fileTable, const QString& number) {
    db::Database& d = package.database();
    return d
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2>?)")
                    .arg(d.checkedTable(fileTable), d.checkedColumn(fileTable, columns::SalesNumber)),
                {number})
        .toBool();
}

SalesBookingPlan PlanSalesBooking(db::Database& headOffice, ReceivedPackage& package,
                                  const QString& fileTable, const QString& documentTable,
                                  const QString& confirmed, const QDate& workDate) {
    db::Database& f = package.database();
    const QString file = f.checkedTable(fileTable);
    const QString slip = f.checkedColumn(fileTable, columns::SalesNumber);
    SalesBookingPlan plan;
    plan.confirmed = confirmed;
    plan.slips = f.column(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1>? ORDER BY %1").arg(slip, file),
                          {confirmed});
    plan.highest = f.scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(slip, file)).toString();
    // The numbers follow the working month's last one (a month after it does not count); every slip must
    // have one before anything is written.
    plan.lastNumber = core::LastDocNumber(headOffice, documentTable, columns::DeliveryNumber, workDate);
    QString last = plan.lastNumber;
    for (qsizetype i = 0; i < plan.slips.size(); ++i) {
        last = core::NextDocNumber(last, workDate);
        if (last.isEmpty()) {
            plan.numbers.clear();
            plan.refusal = QStringLiteral("本月的出库单号只够再填制%1张，不能接收%2张门店销售单！")
                               .arg(i)
                               .arg(plan.slips.size());
            return plan;
        }
        plan.numbers << last;
    }
    return plan;
}

void BookStoreSales(db::Database& headOffice, const AttachedPackage& copy, const QString& fileTable,
                    const QString& documentTable, const SalesBookingPlan& plan, const QString& store,
                    const QDate& workDate, const QString& decimalPattern) {
    db::Database& d = headOffice;
    if (!plan.refusal.isEmpty() || plan.numbers.size() != plan.slips.size())
        throw db::DbError(db::NoSuchObject, QStringLiteral("slips without numbers"));
    const QString file = copy.table(fileTable);

    // The slips and their numbers.
    const QString map = QStringLiteral("temp.") + q(SlipNumbers);
    d.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(map));
    d.exec(QStringLiteral("CREATE TEMP TABLE %1 (slip TEXT COLLATE NOCASE PRIMARY KEY, number TEXT)")
               .arg(q(SlipNumbers)));
    const QString addSlip = QStringLiteral("INSERT INTO %1 (slip, number) VALUES (?, ?)").arg(map);
    for (qsizetype i = 0; i < plan.slips.size(); ++i)
        d.exec(addSlip, {plan.slips.at(i), plan.numbers.at(i)});

    // The lines: the first columns by position, the slip's number in 出货单号, the rest by name.
    const db::ColumnList target = d.columns(documentTable);
    if (target.size() < ByPosition) throw db::DbError(db::NoSuchObject, documentTable);
    const core::PackageTable& source = copy.package().layout().table(fileTable);
    QStringList into, values;
    QVariantList params;
    for (int i = 0; i < ByPosition; ++i) {
        into << q(target[i].name);
        values << (i == 5 ? QStringLiteral("m.number") : QStringLiteral("f.") + q(source.columns[i].name));
    }
    const QString slipColumn = QStringLiteral("f.") + q(columns::SalesNumber);
    for (size_t i = ByPosition; i < target.size(); ++i) {
        const db::ColumnDef& c = target[i];
        into << q(c.name);
        if (c.name == columns::Remark) {
            values << QStringLiteral("f.") + q(columns::Remark);
        } else if (c.name == columns::ExtraNote) {
            values << QStringLiteral(
                          "'此单为接收：'||coalesce(f.%1,'')||'的数据！门店销售单号：'||coalesce(%2,'')")
                          .arg(q(columns::WarehouseName), slipColumn);
        } else if (c.name == columns::StoreNumber) {
            values << slipColumn;
        } else if (c.type == db::FieldType::Double || c.type == db::FieldType::Long) {
            values << QStringLiteral("0");
        } else if (c.type == db::FieldType::Date) {
            values << QStringLiteral("?");
            params << workDate;
        } else {
            values << QStringLiteral("' '");
        }
    }
    d.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 AS f JOIN %5 AS m ON m.slip=%6 "
                          "ORDER BY m.number, f.rowid")
               .arg(d.checkedTable(documentTable), into.join(u','), values.join(u','), file, map, slipColumn),
           params);

    // The stock: each product's quantities of the booked lines taken off its total at once, its value
    // following at its unit cost as on any stock-out line.
    const vb::Decimals decimals(decimalPattern);
    const QString keys = stock::productKeyList(QStringLiteral("f"));
    const QString find = QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                             .arg(d.checkedTable(tables::Products), core::ProductKey::condition());
    const auto sold =
        d.rows(QStringLiteral("SELECT %1, SUM(f.%2) FROM %3 AS f JOIN %4 AS m ON m.slip=%5 GROUP BY %1")
                   .arg(keys, q(columns::Quantity), file, map, slipColumn));
    for (const db::Row& r : sold) {
        QVariantList key;
        for (int i = 0; i < 8; ++i)
            key << (r.value(i).isNull() ? QVariant(QString()) : r.value(i));
        const double q = r.value(8).toDouble();
        for (const db::Row& p : d.rows(find, key))
            stock::MoveStockAtCost(d, decimals, p.value(0).toLongLong(), -q);
    }

    // The confirmation moves to the file's highest slip, never back.
    const QString confirmed = plan.highest > plan.confirmed ? plan.highest : plan.confirmed;
    d.exec(QStringLiteral("UPDATE %1 SET %2=?, %3=? WHERE %4=?")
               .arg(d.checkedTable(tables::ReceiptConfirmations),
                    d.checkedColumn(tables::ReceiptConfirmations, columns::ReceiptNumber),
                    d.checkedColumn(tables::ReceiptConfirmations, columns::ReceiptDate),
                    d.checkedColumn(tables::ReceiptConfirmations, columns::WarehouseName)),
           {confirmed, workDate, store});
    d.exec(QStringLiteral("DROP TABLE %1").arg(map));
}

} // namespace exchange
