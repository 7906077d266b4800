/*
 * Checks and books a shop's returns file at head office. ReturnShapeRefusal reads the file's line
 * counts, its first line through ReturnSlipOf, and head office's main warehouse, shops and
 * products to find a reason to refuse. FillReturnsPreview stages the lines for display.
 * BookStoreReturn then checks again that the file has lines and that the register does not already
 * hold the slip. It appends each line as a transfer line and records the slip in the register.
 */
#include "exchange/store_returns_import.h"

#include "company/journal.h"
#include "core/product_key.h"
#include "core/schema_names.h"
#include "exchange/package_copy.h"
#include "exchange/shop_import.h"
#include "exchange/transfer_send.h"
#include "platform/vb/vb.h"

#include <QStringList>

namespace exchange {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;

// The package table that holds the returned lines; the shape check, the slip reader, the staging
// and the booking all name it through this one function.
const QString& linesTable() {
    return tables::TransferSlips;
}

QString fileName() {
    return company::storeReturnPackage().fileName;
}

// Quotes each name and joins them with ", " for a SELECT list.
QString quotedList(const QStringList& names) {
    QStringList q;
    for (const QString& n : names)
        q << db::Database::quote(n);
    return q.join(QStringLiteral(", "));
}

// The file's lines, its layout's columns in order, each value found by its column's name.
struct FileLines {
    const company::PackageTable& table;
    std::vector<db::Row> rows;
    // Finds the column's position in the package layout and reads that position of the row, so
    // rows must hold their values in layout order.
    QVariant value(const db::Row& r, const QString& column) const { return r.value(table.column(column)); }
};

FileLines fileLines(ReceivedPackage& package) {
    return {package.layout().table(linesTable()), package.rows(linesTable())};
}

} // namespace

// Reads the three slip fields from the line with the lowest rowid; an empty file gives a slip of
// empty strings. The values speak for the whole file only once ReturnShapeRefusal has found one
// value per field.
StoreReturnSlip ReturnSlipOf(ReceivedPackage& package) {
    const auto r = package.database().rows(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
            .arg(quotedList({columns::ReturnNumber, columns::FromWarehouse, columns::ToWarehouse}),
                 db::Database::quote(linesTable())));
    if (r.empty()) return {};
    return {r[0].value(0).toString(), r[0].value(1).toString(), r[0].value(2).toString()};
}

std::optional<QString> ReturnShapeRefusal(db::Database& db, ReceivedPackage& package) {
    const QString file = fileName();
    db::Database& f = package.database();
    // One pass counts the lines and the distinct slip numbers and warehouses; coalesce makes a
    // null and an empty value count as one, so lines numbered A, A and null give two distinct
    // numbers and are refused.
    const auto counts = f.rows(
        QStringLiteral("SELECT count(*), count(DISTINCT coalesce(%1, '')), count(DISTINCT coalesce(%2, '')), "
                       "count(DISTINCT coalesce(%3, '')) FROM %4")
            .arg(db::Database::quote(columns::ReturnNumber), db::Database::quote(columns::FromWarehouse),
                 db::Database::quote(columns::ToWarehouse), db::Database::quote(linesTable())));
    // An aggregate without GROUP BY yields one row even on an empty table, so front() has a row to
    // read.
    const db::Row& c = counts.front();
    if (c.value(0).toLongLong() == 0)
        return QStringLiteral("数据文件“%1”中没有退回的商品，不能接收！").arg(file);
    if (c.value(1).toLongLong() > 1)
        return QStringLiteral("数据文件“%1”中有不止一张退库单，不能接收！").arg(file);
    if (c.value(2).toLongLong() > 1 || c.value(3).toLongLong() > 1)
        return QStringLiteral("数据文件“%1”中的退库单有不止一个发货仓库或收货仓库，不能接收！").arg(file);

    // Read only now, when every line is known to carry the same number and warehouses.
    const StoreReturnSlip slip = ReturnSlipOf(package);
    const auto main = MainWarehouseName(db);
    if (!main) return QStringLiteral("总店还没有向门店发送过商品，不能接收门店退回的商品数据！");
    if (slip.toWarehouse != *main)
        return QStringLiteral("不能接收此次数据！此退库单的收货仓库是“%1”，总店主仓库是“%2”！")
            .arg(vb::Trim(slip.toWarehouse), vb::Trim(*main));
    if (!HeadOfficeSendsTo(db, slip.fromWarehouse))
        return QStringLiteral("不能接收此次数据！总店没有向“%1”发送过商品！")
            .arg(vb::Trim(slip.fromWarehouse));

    // A product head office does not hold could not agree with its stock figures after the booking.
    const QString find = QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                             .arg(db.checkedTable(tables::Products), core::ProductKey::condition());
    const auto keys =
        f.rows(QStringLiteral("SELECT DISTINCT %1 FROM %2")
                   .arg(quotedList(core::ProductKey::columns()), db::Database::quote(linesTable())));
    // Each distinct product key of the file is looked up in head office's products; null parts are
    // bound as empty strings, and the message quotes the key's sixth to eighth values.
    for (const db::Row& k : keys) {
        QVariantList values;
        for (const QVariant& v : k)
            values << (v.isNull() ? QVariant(QString()) : v);
        if (db.scalar(find, values).toLongLong() == 0)
            return QStringLiteral("不能接收此次数据！总店没有商品“%1 %2 %3”！")
                .arg(vb::Trim(values.at(5).toString()), vb::Trim(values.at(6).toString()),
                     vb::Trim(values.at(7).toString()));
    }
    return std::nullopt;
}

// Matches on both the slip's number and the shop's warehouse, so the same number from another shop
// is not taken as received.
bool ReturnAlreadyReceived(db::Database& db, const StoreReturnSlip& slip) {
    const QString t = tables::ReturnReceiptConfirmations;
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=? AND %3=?")
                         .arg(db.checkedTable(t), db.checkedColumn(t, columns::ReceiptNumber),
                              db.checkedColumn(t, columns::WarehouseName)),
                     {slip.number, slip.fromWarehouse})
               .toLongLong() > 0;
}

const QString& ReturnsStagingTable() {
    return company::storeReturnPackage().table(linesTable()).receivedInto;
}

void FillReturnsPreview(db::Database& db, ReceivedPackage& package) {
    StagePackageTable(db, package, linesTable());
}

void BookStoreReturn(db::Database& db, ReceivedPackage& package, const QString& number,
                     const QDate& workDate) {
    const FileLines f = fileLines(package);
    if (f.rows.empty())
        throw company::ChangeRefused{
            QStringLiteral("数据文件“%1”中没有退回的商品，不能接收！").arg(fileName())};
    const StoreReturnSlip slip = ReturnSlipOf(package);
    if (ReturnAlreadyReceived(db, slip))
        throw company::ChangeRefused{QStringLiteral("此退库单已接收过！不能重复接收！")};

    // Every column of the new lines, each with where its value comes from (a column of the file, or the
    // new number and the marker).
    QStringList copied = core::ProductKey::columns().mid(0, 5);
    copied << columns::TransferDate << columns::FromWarehouse << columns::ToWarehouse << columns::ProductName
           << columns::Specification << columns::Unit << columns::Quantity << columns::HandledBy
           << columns::Remark << columns::Sent;
    const QString t = tables::TransferSlips;
    QStringList target{db.checkedColumn(t, columns::TransferNumber), db.checkedColumn(t, columns::ExtraNote)};
    for (const QString& c : copied)
        target << db.checkedColumn(t, c);
    QStringList marks;
    for (qsizetype i = 0; i < target.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(db.checkedTable(t), target.join(u','), marks.join(u','));
    for (const db::Row& r : f.rows) {
        // The values follow target's order: the new number, then the marker joined to this line's
        // slip number, then each copied column read by name from the file.
        QVariantList values{number, StoreReturnMarker + f.value(r, columns::ReturnNumber).toString()};
        for (const QString& c : copied)
            values << f.value(r, c);
        db.exec(insert, values);
    }

    const QString r = tables::ReturnReceiptConfirmations;
    db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                .arg(db.checkedTable(r), db.checkedColumn(r, columns::WarehouseName),
                     db.checkedColumn(r, columns::ReceiptNumber), db.checkedColumn(r, columns::ReceiptDate)),
            {slip.fromWarehouse, slip.number, workDate});
}

} // namespace exchange
