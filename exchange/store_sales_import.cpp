#include "exchange/store_sales_import.h"

#include "company/data_files.h"
#include "company/doc_numbering.h"
#include "company/journal.h"
#include "core/company_schema.h"
#include "core/product_key.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/db/db_error.h"
#include "platform/vb/vb.h"
#include "stock/stock_movements.h"
#include "stock/stock_rules.h"

#include <QSet>
#include <algorithm>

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

// The text with ASCII letters in lower case and every other character as it stands, as the engine's NOCASE
// compares.
QString asciiFolded(QString text) {
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return text;
}

bool insertOnce(QSet<QString>& set, const QString& value) {
    const auto before = set.size();
    set.insert(value);
    return set.size() > before;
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
    // One pass over the file: every slip in order (the last is the highest), whether it is above the
    // confirmation, and where its lines stand.
    const auto slips =
        f.rows(QStringLiteral("SELECT %1, %1>?, min(rowid), max(rowid) FROM %2 GROUP BY %1 ORDER BY %1")
                   .arg(slip, file),
               {confirmed});
    plan.linesInSlipOrder = true;
    QSet<QString> folded;
    for (size_t i = 0; i < slips.size(); ++i) {
        const db::Row& r = slips[i];
        if (r.value(1).toBool()) plan.slips << r.value(0).toString();
        if (i > 0 && slips[i - 1].value(3).toLongLong() >= r.value(2).toLongLong())
            plan.linesInSlipOrder = false;
        // The booking matches slips as the engine's NOCASE does: two that differ only in the case of ASCII
        // letters would be taken as one slip, whose lines then do not stand together.
        if (r.value(0).isNull() || !insertOnce(folded, asciiFolded(r.value(0).toString())))
            plan.linesInSlipOrder = false;
    }
    // The highest slip as the file's first line of it writes it.
    if (!slips.empty())
        plan.highest = f.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(slip, file),
                                {slips.back().value(2)})
                           .toString();
    // The numbers follow the working month's last one (a month after it does not count); every slip must
    // have one before anything is written.
    plan.lastNumber = company::LastDocNumber(headOffice, documentTable, columns::DeliveryNumber, workDate);
    QString last = plan.lastNumber;
    for (qsizetype i = 0; i < plan.slips.size(); ++i) {
        last = company::NextDocNumber(last, workDate);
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
    // Many slips a statement, within the engine's limit of bound values.
    constexpr qsizetype SlipsPerStatement = 400;
    for (qsizetype from = 0; from < plan.slips.size(); from += SlipsPerStatement) {
        const qsizetype n = std::min(SlipsPerStatement, plan.slips.size() - from);
        QStringList rows;
        QVariantList pairs;
        for (qsizetype i = from; i < from + n; ++i) {
            rows << QStringLiteral("(?,?)");
            pairs << plan.slips.at(i) << plan.numbers.at(i);
        }
        d.exec(QStringLiteral("INSERT INTO %1 (slip, number) VALUES %2").arg(map, rows.join(u',')), pairs);
    }

    // The lines: the first columns by position, the slip's number in 出货单号, the rest by name. A table
    // that lacks a column or holds one elsewhere would take every later value into the wrong column.
    // A commercial company's schema holds both tables sales are booked into (销售出货, 发出存货).
    const db::Schema schema = core::companySchema(false, QString());
    const db::TableDef* layout = db::findTable(schema, documentTable);
    if (!layout) throw db::DbError(db::NoSuchObject, documentTable);
    if (const auto difference = db::firstLayoutDifference(d, {*layout}))
        throw company::ChangeRefused{QStringLiteral("数据文件“%1”已损坏：%2，不能接收门店的销售数据！")
                                         .arg(d.path(), company::LayoutDifferenceText(*difference))};
    const db::ColumnList target = d.columns(documentTable);
    if (target.size() < ByPosition) throw db::DbError(db::NoSuchObject, documentTable);
    const company::PackageTable& source = copy.package().layout().table(fileTable);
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
    // Slip by slip, each slip's lines in file order: the file's own order when its lines already stand so,
    // which spares sorting every line with all its columns.
    const QString order =
        plan.linesInSlipOrder ? QStringLiteral("f.rowid") : QStringLiteral("m.number, f.rowid");
    d.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 AS f JOIN %5 AS m ON m.slip=%6 ORDER BY %7")
               .arg(d.checkedTable(documentTable), into.join(u','), values.join(u','), file, map, slipColumn,
                    order),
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
