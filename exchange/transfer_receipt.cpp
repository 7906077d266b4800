#include "exchange/transfer_receipt.h"

#include "company/new_row_values.h"
#include "core/product_key.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb.h"
#include "stock/stock_rules.h"

#include <QDateTime>
#include <QStringList>

namespace exchange {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;
namespace store_tables = core::store_tables;
namespace package_tables = core::package_tables;

const core::PackageLayout& layout() {
    return core::transferPackage();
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

QString firstValue(db::Database& store, const QString& table, const QString& column) {
    return store
        .scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                    .arg(store.checkedColumn(table, column), store.checkedTable(table)))
        .toString();
}

// The books' decimal pattern from 位数 as a receipt takes it over: "0.00" when it is blank or missing.
QString patternOf(const QVariant& places) {
    return vb::Trim(places.toString()).isEmpty() ? QStringLiteral("0.00") : places.toString();
}

QString firstPlaces(db::Database& db, const QString& table) {
    return patternOf(db.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                                   .arg(db.checkedColumn(table, columns::Places), db.checkedTable(table))));
}

// The lookup of a product of 产品明细 by its eight key fields: rowid and 数量 of every row that matches.
QString findProduct(db::Database& store) {
    return QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3")
        .arg(store.checkedColumn(tables::Products, columns::Quantity), store.checkedTable(tables::Products),
             core::ProductKey::condition());
}

// The transfer recorded as received, with the working date and the time of day.
void recordReceipt(db::Database& store, const QString& number, const QDate& workDate, const QTime& time) {
    const QString t = store_tables::ReceivedTransferNumbers;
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

TransferHeader TransferOf(ReceivedPackage& package) {
    const auto r = package.database().rows(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
            .arg(columnList({columns::TransferNumber, columns::FromWarehouse, columns::ToWarehouse}),
                 db::Database::quote(TransferLinesCopy)));
    if (r.empty()) return {};
    return {r[0].value(0).toString(), r[0].value(1).toString(), r[0].value(2).toString()};
}

std::optional<QString> TransferShapeRefusal(db::Database& store, ReceivedPackage& package) {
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
    if (!main.empty() && main[0].value(0).toString() != from)
        return QStringLiteral("不能接收此次数据！此调拔单的发货仓库是“%1”，总店主仓库是“%2”！")
            .arg(vb::Trim(from), vb::Trim(main[0].value(0).toString()));
    return std::nullopt;
}

std::optional<QString> TransferStockRefusal(db::Database& store, ReceivedPackage& package) {
    db::Database& f = package.database();
    const bool takesBack = f.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2<0)")
                                        .arg(f.checkedTable(TransferLinesCopy),
                                             f.checkedColumn(TransferLinesCopy, columns::Quantity)))
                               .toBool();
    if (!takesBack) return std::nullopt;

    // Each product's stock after all the lines, as the take-over would leave it: a row of 产品明细 by its
    // rowid, a product the shop does not hold by its key; in the order the lines first name them.
    struct After {
        core::ProductKey key;
        qint64 row = -1; // none: not held
        double stock = 0;
        double lines = 0;
    };
    std::vector<After> after;
    const auto entry = [&after](const core::ProductKey& key, qint64 row, double stock) -> After& {
        for (After& a : after)
            if (a.row == row && (row >= 0 || a.key == key)) return a;
        return after.emplace_back(After{key, row, stock, 0});
    };
    const core::PackageTable& t = package.layout().table(TransferLinesCopy);
    std::vector<int> keyColumns;
    for (const QString& c : core::ProductKey::columns())
        keyColumns.push_back(t.column(c));
    const int quantity = t.column(columns::Quantity);
    const QString find = findProduct(store);
    for (const db::Row& line : package.rows(TransferLinesCopy)) {
        QStringList k;
        for (int i : keyColumns)
            k << line.value(i).toString();
        const core::ProductKey key{k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7]};
        const double q = line.value(quantity).toDouble();
        const auto held = store.rows(find, key.values());
        if (held.empty()) entry(key, -1, 0).lines += q;
        for (const db::Row& p : held)
            entry(key, p.value(0).toLongLong(), p.value(1).toDouble()).lines += q;
    }

    const QString pattern = firstPlaces(f, package_tables::DecimalPattern);
    const vb::Decimals decimals(pattern);
    for (const After& a : after) {
        if (decimals.rounded(a.stock + a.lines) >= 0) continue;
        const auto figure = [&](double v) {
            return vb::Format(decimals.rounded(v), pattern) + vb::Trim(a.key.unit);
        };
        return QStringLiteral("不能接收此次数据！调拔单“%1”从门店调出商品“%2 %3 %4”%5，门店的库存量只有%6！")
            .arg(vb::Trim(TransferOf(package).number), vb::Trim(a.key.name), vb::Trim(a.key.spec),
                 vb::Trim(a.key.unit), figure(-a.lines), figure(a.stock));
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

QString BoundWarehouse(db::Database& store) {
    return firstValue(store, tables::Warehouses, columns::WarehouseName);
}

ReplayResult ReplayTransferLog(db::Database& store, ReceivedPackage& package) {
    const QString last = firstValue(store, store_tables::LastChangeRun, columns::LogNumber);
    const auto entries = ChangeLogAbove(package.database(), package_tables::MasterDataChangeLog, last);
    if (entries.empty()) return {};
    db::Transaction t(store);
    ReplayResult r = ReplayChangeLog(store, entries, ShopReceiptScope());
    if (r.refused) return r;
    const QString table = store.checkedTable(store_tables::LastChangeRun);
    const QString number = store.checkedColumn(store_tables::LastChangeRun, columns::LogNumber);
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
    DropTransferTempTables(store);
    for (const core::PackageTable& p : package.package().layout().tables) {
        store.createTable(p.name, p.columns);
        CopyByPosition(store, p.name, p.columns, package.table(p.name));
    }
}

void ReplaceReceivedTables(db::Database& store) {
    for (const core::PackageTable& p : layout().tables) {
        if (p.receipt != core::PackageTable::Receipt::Replaces) continue;
        store.exec(QStringLiteral("DELETE FROM %1").arg(store.checkedTable(p.receivedInto)));
        CopyByPosition(store, p.receivedInto, p.columns, store.checkedTable(p.name));
    }
    const core::PackageTable& lines = layout().table(TransferLinesCopy);
    CopyByPosition(store, lines.keptIn, lines.columns, store.checkedTable(lines.receivedInto));

    // The shop is bound to the transfer's receiving warehouse and knows head office's main one.
    const auto first = store.rows(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
            .arg(columnList({columns::ToWarehouse, columns::FromWarehouse}), store.checkedTable(lines.name)));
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
    QStringList read = core::ProductKey::columns();
    read << columns::Quantity;
    const auto lines = store.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                      .arg(store.checkedColumns(linesTable, read).join(QStringLiteral(", ")),
                                           store.checkedTable(linesTable)));
    const qsizetype keyCount = core::ProductKey::columns().size();
    const vb::Decimals decimals(pattern);
    const QString find = findProduct(store);
    std::optional<db::Recordset> added;
    for (const db::Row& line : lines) {
        const QVariantList key = line.mid(0, keyCount);
        const double q = line.value(keyCount).toDouble();
        const auto found = store.rows(find, key);
        for (const db::Row& p : found)
            stock::MoveStockAtCost(store, decimals, p.value(0).toLongLong(), q);
        if (!found.empty()) continue;
        if (!added) added = store.table(tables::Products, QStringLiteral("0"));
        core::AddNewRow(*added, QDate::currentDate());
        for (qsizetype i = 0; i < keyCount; ++i)
            added->setValue(core::ProductKey::columns().at(i), key.at(i));
        added->setValue(columns::Quantity, decimals.rounded(q));
        added->update();
    }
}

void DropTransferTempTables(db::Database& store) {
    for (const core::PackageTable& p : layout().tables)
        if (store.hasTable(p.name)) store.dropTable(p.name);
}

std::optional<QString> TableWithBlankCategoryRow(db::Database& store) {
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
