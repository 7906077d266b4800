/*
 * Takes a head-office transfer file into a shop's books. The shape, stock and already-received
 * checks read the package's own database and the shop's tables without writing. ReplayTransferLog
 * applies the package's master-data change log above the shop's last applied number, in its own
 * transaction. TakeOverTransfer then works in one transaction: it copies every package table in,
 * refills the tables the layout marks as replaced and appends the transfer lines. It raises or
 * creates products' stock, drops the copies and records the receipt. CopyPackageTablesIn,
 * ReplaceReceivedTables, RaiseShopStock and DropTransferTempTables are its steps, each reading
 * tables the step before made.
 */
#include "exchange/transfer_receipt.h"

#include "company/new_row_values.h"
#include "core/product_key.h"
#include "core/schema_names.h"
#include "core/skipped_steps.h"
#include "core/store_schema.h"
#include "platform/db/statement.h"
#include "platform/vb/vb.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>

namespace exchange {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;
namespace store_tables = core::store_tables;
namespace package_tables = company::package_tables;

const company::PackageLayout& layout() {
    return company::transferPackage();
}

QString packageName() {
    return layout().fileName;
}

QString columnList(const QStringList& names) {
    QStringList q;
    for (const QString& n : names)
        q << db::Database::quote(n);
    return q.join(QStringLiteral(", "));
}

// Reads the column from the table's row with the lowest rowid, as text.
QString firstValue(db::Database& store, const QString& table, const QString& column) {
    return store
        .scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                    .arg(store.checkedColumn(table, column), store.checkedTable(table)))
        .toString();
}

// The books' decimal pattern from 位数 as a receipt takes it over: "0.00" when it is blank or missing.
QString patternOf(const QVariant& places) {
    // A nonblank value is returned as stored, untrimmed; only an all-blank or null one falls back
    // to the default.
    return vb::Trim(places.toString()).isEmpty() ? QStringLiteral("0.00") : places.toString();
}

// The pattern from the table's first row; used both on the package's copy and on the shop's own
// table.
QString firstPlaces(db::Database& db, const QString& table) {
    return patternOf(db.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                                   .arg(db.checkedColumn(table, columns::Places), db.checkedTable(table))));
}

// Qualifies each name with the alias, e.g. alias l and names a, b give "l.a, l.b"; the names must
// already be quoted.
QString prefixed(const QString& alias, const QStringList& names) {
    QStringList q;
    for (const QString& n : names)
        q << alias + u'.' + n;
    return q.join(QStringLiteral(", "));
}

// The transfer recorded as received, with the working date and the time of day.
void recordReceipt(db::Database& store, const QString& number, const QDate& workDate, const QTime& time) {
    const QString t = store_tables::ReceivedTransferNumbers;
    // The time is stored as a date-time on a fixed base date, so only its time of day carries
    // meaning, while the working date goes in its own column.
    store.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                   .arg(store.checkedTable(t), store.checkedColumn(t, store_tables::ReceivedSlipNumber),
                        store.checkedColumn(t, columns::ReceiptDate),
                        store.checkedColumn(t, store_tables::ReceiptTime)),
               {number, workDate, QDateTime(QDate(1899, 12, 30), time)});
}

} // namespace

const QString& TransferStagingTable() {
    return layout().table(TransferLinesCopy).receivedInto;
}

void FillTransferPreview(db::Database& store, ReceivedPackage& package) {
    StagePackageTable(store, package, TransferLinesCopy);
}

// Reads number and warehouses from the lowest-rowid line; an empty file gives empty strings, and
// once TransferShapeRefusal passes they hold for every line.
TransferHeader TransferOf(ReceivedPackage& package) {
    const auto r = package.database().rows(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
            .arg(columnList({columns::TransferNumber, columns::FromWarehouse, columns::ToWarehouse}),
                 db::Database::quote(TransferLinesCopy)));
    if (r.empty()) return {};
    return {r[0].value(0).toString(), r[0].value(1).toString(), r[0].value(2).toString()};
}

std::optional<QString> TransferShapeRefusal(db::Database& store, ReceivedPackage& package) {
    // One scan counts the lines and the distinct transfer numbers and warehouses; coalesce counts
    // null and empty as one value.
    const auto counts = package.database().rows(
        QStringLiteral("SELECT count(*), count(DISTINCT coalesce(%1, '')), count(DISTINCT coalesce(%2, '')), "
                       "count(DISTINCT coalesce(%3, '')) FROM %4")
            .arg(db::Database::quote(columns::TransferNumber), db::Database::quote(columns::FromWarehouse),
                 db::Database::quote(columns::ToWarehouse), db::Database::quote(TransferLinesCopy)));
    const db::Row& c = counts.front();
    const QString file = packageName();
    if (c.value(0).toLongLong() == 0)
        return QStringLiteral("数据文件“%1”中没有调拔商品，不能接收！").arg(file);
    if (c.value(1).toLongLong() > 1)
        return QStringLiteral("数据文件“%1”中有不止一张调拔单，不能接收！").arg(file);
    if (c.value(2).toLongLong() > 1 || c.value(3).toLongLong() > 1)
        return QStringLiteral("数据文件“%1”中的调拔单有不止一个发货仓库或收货仓库，不能接收！").arg(file);
    const auto main = store.rows(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
            .arg(store.checkedColumn(store_tables::HeadOfficeMainWarehouse, columns::WarehouseName),
                 store.checkedTable(store_tables::HeadOfficeMainWarehouse)));
    const QString from = TransferOf(package).fromWarehouse;
    // A shop with no recorded main warehouse accepts any sending warehouse; otherwise the sending
    // one must equal it exactly, untrimmed, though the message shows both trimmed.
    if (!main.empty() && main[0].value(0).toString() != from)
        return QStringLiteral("不能接收此次数据！此调拔单的发货仓库是“%1”，总店主仓库是“%2”！")
            .arg(vb::Trim(from), vb::Trim(main[0].value(0).toString()));
    return std::nullopt;
}

std::optional<QString> TransferStockRefusal(db::Database& store, ReceivedPackage& package) {
    db::Database& f = package.database();
    // Only a line with a negative quantity can lower stock, so a file without one skips the check
    // entirely.
    const bool takesBack = f.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2<0)")
                                        .arg(f.checkedTable(TransferLinesCopy),
                                             f.checkedColumn(TransferLinesCopy, columns::Quantity)))
                               .toBool();
    if (!takesBack) return std::nullopt;

    // Each product's stock after all the lines, as the take-over would leave it: a row of 产品明细, or a
    // product the shop does not hold (its key), in the order the lines first name them; the lines summed
    // in their order, the sum rounded once.
    const QString pattern = firstPlaces(f, package_tables::DecimalPattern);
    const vb::Decimals decimals(pattern);
    const AttachedPackage attached(store, package);
    const QString lines = attached.table(TransferLinesCopy);
    const QString products = store.checkedTable(tables::Products);
    // The package's columns were checked against its layout when it was opened.
    QStringList key;
    for (const QString& c : core::ProductKey::columns())
        key << db::Database::quote(c);
    const QString match = core::ProductKey::matching(QStringLiteral("p"), QStringLiteral("l"));
    const QString quantity = db::Database::quote(columns::Quantity);
    const QString held = store.checkedColumn(tables::Products, columns::Quantity);
    // The first branch groups lines by held product, starting its sum at 0 in rowid order; the
    // second groups lines whose key matches no product by the key itself, leaving stock null.
    // Joining back to each group's first line supplies the key columns, and ordering by that line
    // reports the product the file names first.
    db::Statement after(
        store, QStringLiteral("SELECT g.stock, g.moved, %1 FROM ("
                              "SELECT min(l.rowid) AS first, p.rowid AS product, p.%2 AS stock, "
                              "OrderedSum(0, l.rowid, l.%3) AS moved "
                              "FROM %4 AS l CROSS JOIN %5 AS p WHERE %6 GROUP BY p.rowid "
                              "UNION ALL "
                              "SELECT min(l.rowid), NULL, NULL, OrderedSum(0, l.rowid, l.%3) FROM %4 AS l "
                              "WHERE NOT EXISTS (SELECT 1 FROM %5 AS p WHERE %6) GROUP BY %7"
                              ") AS g JOIN %4 AS l ON l.rowid=g.first ORDER BY g.first, g.product")
                   .arg(prefixed(QStringLiteral("l"), key), held, quantity, lines, products, match,
                        prefixed(QStringLiteral("l"), key)));
    while (after.next()) {
        // A null stock from the second branch reads as 0, so a new product fails only when its own
        // lines sum below zero. Example at "0.00": stock 3 and moved -3.004 round to 0.00 and
        // pass; moved -3.01 gives -0.01 and refuses.
        const double stock = after.value(0).toDouble(), moved = after.number(1);
        if (decimals.rounded(stock + moved) >= 0) continue;
        // Columns 7 to 9 come from the line's key; the last one serves as the unit appended to
        // both figures.
        const QString unit = after.value(9).toString();
        const auto figure = [&](double v) {
            return vb::Format(decimals.rounded(v), pattern) + vb::Trim(unit);
        };
        // Reports the first failing product only; -moved shows the quantity taken out as a
        // positive figure.
        return QStringLiteral("不能接收此次数据！调拔单“%1”从门店调出商品“%2 %3 %4”%5，门店的库存量只有%6！")
            .arg(vb::Trim(TransferOf(package).number), vb::Trim(after.value(7).toString()),
                 vb::Trim(after.value(8).toString()), vb::Trim(unit), figure(-moved), figure(stock));
    }
    return std::nullopt;
}

std::optional<QString> AlreadyReceivedText(db::Database& store, const QString& number) {
    const QString t = store.checkedTable(store_tables::ReceivedTransferNumbers);
    const auto r = store.rows(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4=? ORDER BY rowid LIMIT 1")
            .arg(
                store.checkedColumn(store_tables::ReceivedTransferNumbers, columns::ReceiptDate),
                store.checkedColumn(store_tables::ReceivedTransferNumbers, store_tables::ReceiptTime), t,
                store.checkedColumn(store_tables::ReceivedTransferNumbers, store_tables::ReceivedSlipNumber)),
        {number});
    if (r.empty()) return std::nullopt;
    const QVariant dateValue = r[0].value(0), timeValue = r[0].value(1);
    // The stored values may come back as date-times or as a plain date and time, so each is
    // reduced to the part the message needs.
    const QDate d =
        dateValue.typeId() == QMetaType::QDateTime ? dateValue.toDateTime().date() : dateValue.toDate();
    const QTime tm =
        timeValue.typeId() == QMetaType::QDateTime ? timeValue.toDateTime().time() : timeValue.toTime();
    return QStringLiteral("此单数据已于：%1年%2月%3日%4点%5分%6秒接收完毕！不能再从复接收！")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(tm.hour())
        .arg(tm.minute())
        .arg(tm.second());
}

// The shop's warehouse, the first row of the warehouses table that ReplaceReceivedTables rewrites
// on every take-over.
QString BoundWarehouse(db::Database& store) {
    return firstValue(store, tables::Warehouses, columns::WarehouseName);
}

ReplayResult ReplayTransferLog(db::Database& store, ReceivedPackage& package) {
    // Only entries above the last log number stored by an earlier run are taken, so entries that
    // run applied are skipped.
    const QString last = firstValue(store, store_tables::LastChangeRun, columns::LogNumber);
    const auto entries = ChangeLogAbove(package.database(), package_tables::MasterDataChangeLog, last);
    if (entries.empty()) return {};
    db::Transaction t(store);
    ReplayResult r = ReplayChangeLog(store, entries, ShopReceiptScope());
    // A refused replay returns before commit, so the stored last number stays where it was.
    if (r.refused) return r;
    const QString table = store.checkedTable(store_tables::LastChangeRun);
    const QString number = store.checkedColumn(store_tables::LastChangeRun, columns::LogNumber);
    // The last-run table is kept to one row: inserted when empty, afterwards only its lowest-rowid
    // row is updated.
    if (store.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong() == 0)
        store.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, number), {r.lastNumber});
    else
        store.exec(
            QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=(SELECT min(rowid) FROM %1)").arg(table, number),
            {r.lastNumber});
    t.commit();
    return r;
}

QString TakeOverTransfer(db::Database& store, const AttachedPackage& package, const QDate& workDate,
                         const QTime& time) {
    db::Transaction t(store);
    // The order matters: the copies must exist before the received tables are refilled from them,
    // the pattern is read after that refill, the stock is raised from the copied lines, and the
    // number is read before the copies go.
    CopyPackageTablesIn(store, package);
    ReplaceReceivedTables(store);
    const QString pattern = firstPlaces(store, tables::DecimalPattern);
    RaiseShopStock(store, TransferLinesCopy, pattern);
    const QString number = TransferOf(package.package()).number;
    DropTransferTempTables(store);
    recordReceipt(store, number, workDate, time);
    t.commit();
    return pattern;
}

void CopyPackageTablesIn(db::Database& store, const AttachedPackage& package) {
    // Leftover copies from an earlier run are dropped first, so each createTable meets no existing
    // table.
    DropTransferTempTables(store);
    for (const company::PackageTable& p : package.package().layout().tables) {
        store.createTable(p.name, p.columns);
        CopyByPosition(store, p.name, p.columns, package.table(p.name));
    }
}

void ReplaceReceivedTables(db::Database& store) {
    for (const company::PackageTable& p : layout().tables) {
        // Only tables marked as replaced are emptied and refilled from their copies; the others
        // keep their rows.
        if (p.receipt != company::PackageTable::Receipt::Replaces) continue;
        store.exec(QStringLiteral("DELETE FROM %1").arg(store.checkedTable(p.receivedInto)));
        CopyByPosition(store, p.receivedInto, p.columns, store.checkedTable(p.name));
    }
    const company::PackageTable& lines = layout().table(TransferLinesCopy);
    // The transfer lines are then appended, not replaced, from their receivedInto table to their
    // keptIn table, so earlier transfers' lines stay.
    CopyByPosition(store, lines.keptIn, lines.columns, store.checkedTable(lines.receivedInto));

    // The shop is bound to the transfer's receiving warehouse and knows head office's main one.
    const auto first = store.rows(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
            .arg(columnList({columns::ToWarehouse, columns::FromWarehouse}), store.checkedTable(lines.name)));
    // An empty lines table leaves both warehouses null, and both tables are still emptied and
    // given that one row.
    const QVariant to = first.empty() ? QVariant() : first[0].value(0);
    const QVariant from = first.empty() ? QVariant() : first[0].value(1);
    for (const auto& [table, warehouse] :
         {std::pair{tables::Warehouses, to}, std::pair{store_tables::HeadOfficeMainWarehouse, from}}) {
        store.exec(QStringLiteral("DELETE FROM %1").arg(store.checkedTable(table)));
        store.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                       .arg(store.checkedTable(table), store.checkedColumn(table, columns::WarehouseName)),
                   {warehouse});
    }
}

void RaiseShopStock(db::Database& store, const QString& linesTable, const QString& pattern) {
    // The decimal places bound into OrderedSum and RoundAt, so each stretch rounds the same way.
    const int places = vb::Decimals(pattern).places();
    const QString products = store.checkedTable(tables::Products);
    const QString lines = store.checkedTable(linesTable);
    const QStringList key = store.checkedColumns(linesTable, core::ProductKey::columns());
    const QString match = core::ProductKey::matching(QStringLiteral("p"), QStringLiteral("l"));
    const QString moved = store.checkedColumn(linesTable, columns::Quantity);
    const QString quantity = store.checkedColumn(tables::Products, columns::Quantity);
    const QString price = store.checkedColumn(tables::Products, columns::UnitPrice);
    const QString value = store.checkedColumn(tables::Products, columns::TotalPrice);

    // Each held product's stock after the lines of a stretch, rounded line by line in table order as the
    // stock moves; 总价 then follows at 单价, unless 单价 is no figure (a text, an infinity).
    const QString raised = QStringLiteral("temp.`调入库存`");
    store.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(raised));
    store.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, q REAL)").arg(raised));
    // Only products matched by some line of the stretch get a row in the temporary table, and only
    // those products are updated.
    const QString fold =
        QStringLiteral("INSERT INTO %1 (id, q) SELECT p.rowid, OrderedSum(p.%2, l.rowid, l.%3, ?) "
                       "FROM %4 AS l CROSS JOIN %5 AS p WHERE l.rowid BETWEEN ? AND ? AND %6 "
                       "GROUP BY p.rowid")
            .arg(raised, quantity, moved, lines, products, match);
    const QString after = QStringLiteral("(SELECT q FROM %1 WHERE id=%2.rowid)").arg(raised, products);
    // Example: a new quantity of 5 and a 单价 of 2.5 give a 总价 of 12.5, rounded to the pattern's
    // places; a null 单价 gives 0.
    const QString update =
        QStringLiteral("UPDATE %1 SET %2=%3, %4=CASE WHEN %5 IS NULL OR (typeof(%5) IN ('integer', "
                       "'real') AND abs(%5)<=1.7976931348623157e308) THEN RoundAt(%3*coalesce(%5, 0), ?) "
                       "ELSE %4 END WHERE rowid IN (SELECT id FROM %6)")
            .arg(products, quantity, after, value, price, raised);

    // A product the shop does not hold yet is made from its first line with every other field blank or 0
    // (单价 and 总价 0); its later lines move it as they would a held one.
    QVariantMap blank = company::NewRowValues(store.columns(tables::Products), QDate::currentDate());
    // Key columns and quantity leave the blank values, since the insert fills them from the first
    // line and the sum.
    for (const QString& c : core::ProductKey::columns())
        blank.remove(c);
    blank.remove(columns::Quantity);
    QStringList into = store.checkedColumns(tables::Products, blank.keys());
    // QVariantMap keeps its keys sorted, and keys() and values() follow the same order, so the
    // placeholders bind each blank value to its own column.
    QStringList values(blank.size(), QStringLiteral("?"));
    into << store.checkedColumns(tables::Products, core::ProductKey::columns()) << quantity;
    values << prefixed(QStringLiteral("l"), key) << QStringLiteral("g.q");
    const QString add =
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (SELECT min(l.rowid) AS first, "
                       "OrderedSum(0, l.rowid, l.%4, ?) AS q FROM %5 AS l WHERE l.rowid BETWEEN ? "
                       "AND ? AND NOT EXISTS (SELECT 1 FROM %1 AS p WHERE %6) GROUP BY %7) AS g "
                       "JOIN %5 AS l ON l.rowid=g.first ORDER BY g.first")
            .arg(products, into.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), moved, lines,
                 match, prefixed(QStringLiteral("l"), key));

    // The lines go in stretches of table order, so that the engine's sorts, which it keeps in memory, stay
    // small however long the transfer is; a stretch starts from the stock the one before left.
    constexpr qint64 Stretch = 10000;
    const auto range = store.rows(QStringLiteral("SELECT min(rowid), max(rowid) FROM %1").arg(lines));
    const bool none = range.front().value(0).isNull();
    const qint64 first = range.front().value(0).toLongLong(), last = range.front().value(1).toLongLong();
    // An empty lines table has null bounds and skips the loop. Example: rowids 1 to 25000 run as
    // 1–10000, 10001–20000 and 20001–25000.
    for (qint64 from = first; !none && from <= last; from += Stretch) {
        const qint64 to = std::min(from + Stretch - 1, last);
        store.exec(QStringLiteral("DELETE FROM %1").arg(raised));
        // Fold, update, then add: the add sees the products as the update left them, and a product
        // added in one stretch is held in the next, so its later lines go through the fold.
        store.exec(fold, {places, from, to});
        store.exec(update, {places});
        store.exec(add, blank.values() + QVariantList{places, from, to});
    }
    store.exec(QStringLiteral("DROP TABLE %1").arg(raised));
}

void DropTransferTempTables(db::Database& store) {
    // The copies hold only rows the file keeps in the tables the receipt fills from them, so their pages
    // are let go without being overwritten: overwriting them costs a write of every page, and memory in
    // proportion to the copies inside a transaction.
    const bool secure = store.scalar(QStringLiteral("PRAGMA secure_delete")).toInt() != 0;
    if (secure) store.exec(QStringLiteral("PRAGMA secure_delete=0"));
    struct Restore {
        db::Database& db;
        bool secure;
        ~Restore() {
            if (secure)
                core::SkipIfFails("restoring secure_delete after dropping the received copies",
                                  [this] { db.exec(QStringLiteral("PRAGMA secure_delete=1")); });
        }
    } restore{store, secure};
    // Only package tables present in the shop are dropped, so a call with no copies left changes
    // no table.
    for (const company::PackageTable& p : layout().tables)
        if (store.hasTable(p.name)) store.dropTable(p.name);
}

std::optional<QString> TableWithBlankCategoryRow(db::Database& store) {
    // Checks the four tables in this fixed order and returns the first holding a row whose
    // first-level category is a single space.
    for (const QString& table :
         {tables::Categories, tables::Products, tables::SalesLines, tables::TransferSlips}) {
        const bool blank = store
                               .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2=' ')")
                                           .arg(store.checkedTable(table),
                                                store.checkedColumn(table, columns::CategoryLevel1)))
                               .toBool();
        if (blank) return table;
    }
    return std::nullopt;
}

} // namespace exchange
