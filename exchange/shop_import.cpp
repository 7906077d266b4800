#include "exchange/shop_import.h"

#include "core/schema_names.h"
#include "platform/db/db_error.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/vb/vb.h"
#include "stock/stock_movements.h"

#include <QDir>

namespace exchange {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;

// "A.c=B.c AND …" over the eight key columns (A empty: the columns of the table the condition stands in);
// the name first and the other columns with "+", so the engine finds A's rows through the index of
// 产品名称.
QString keyJoin(const QString& a, const QString& b) {
    const QString prefix = a.isEmpty() ? QString() : a + u'.';
    QStringList out{QStringLiteral("%1%3=%2.%3").arg(prefix, b, db::Database::quote(columns::ProductName))};
    for (const QString& c : core::ProductKey::columns())
        if (c != columns::ProductName)
            out << QStringLiteral("+%1%3=%2.%3").arg(prefix, b, db::Database::quote(c));
    return out.join(QStringLiteral(" AND "));
}

} // namespace

ShopFile ShopFileIn(const QString& folder, const company::PackageLayout& layout, const QString& safetyName) {
    const QDir dir(folder);
    return {folder, dir.filePath(layout.fileName), dir.filePath(safetyName)};
}

bool SafetyCopy::take(const ShopFile& file, const ReadFile& read) {
    file_ = file;
    read_ = {};
    if (read.digest.isEmpty() || os::fileKindAt(file.path) != os::FileKind::Regular) return false;
    // A folder or a link in the copy's place is not replaced by a file of ours.
    const os::FileKind there = os::fileKindAt(file.safetyPath);
    if (there != os::FileKind::Missing && there != os::FileKind::Regular) return false;
    if (!os::copyFile(file.path, file.safetyPath)) return false;
    const std::optional<ReadFile> made = ReadFileAt(file.safetyPath);
    if (!made || made->digest != read.digest) return false;
    read_ = read;
    made_ = *made;
    return true;
}

SafetyCopy::Restore SafetyCopy::restore() const {
    if (!taken()) return Restore::Failed;
    const auto there = [this] { return os::fileKindAt(file_.path); };
    // What stands in the file's place: the file read, or the user's, which stays. Its type is looked at
    // first: a pipe is never opened, which would release a program waiting to write into it.
    const auto inPlace = [this](os::FileKind kind) {
        if (kind != os::FileKind::Regular) return Restore::NotRegular;
        return StillTheFileRead(file_.path, read_) ? Restore::Done : Restore::Replaced;
    };
    if (const os::FileKind kind = there(); kind != os::FileKind::Missing) return inPlace(kind);
    // Only the copy made, still holding what was read, and only where nothing has come meanwhile.
    if (!StillTheFileRead(file_.safetyPath, made_)) return Restore::Failed;
    if (!os::copyFileToNewName(file_.safetyPath, file_.path)) {
        if (const os::FileKind kind = there(); kind != os::FileKind::Missing) return inPlace(kind);
        return Restore::Failed;
    }
    return FileDigest(file_.path) == read_.digest ? Restore::Done : Restore::Failed;
}

ReplayResult ReplayOwnLogOnCopy(db::Database& headOffice, ReceivedPackage& package,
                                const ReplayScope& scope) {
    const QString last = package.sender(company::SenderLogNumber).toString();
    const auto entries = ChangeLogAbove(headOffice, tables::MasterDataChangeLog, last);
    if (entries.empty()) return {};
    ReplayResult result;
    {
        const auto copy = package.openCopyForWriting();
        result = ReplayChangeLog(*copy, entries, scope);
    }
    if (result.refused || result.applied == 0) return result;
    // The copy has been written to: what the preview and the booking read is checked as the file was.
    if (auto refusal = package.checkAgain()) {
        result.refused = true;
        result.message = refusal->message;
    }
    return result;
}

ColumnValues ValuesOf(ReceivedPackage& package, const QString& table, const QString& column) {
    db::Database& d = package.database();
    const QString t = d.checkedTable(table);
    const QString c = d.checkedColumn(table, column);
    ColumnValues v;
    v.rows = d.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toLongLong();
    if (v.rows == 0) return v;
    v.first = d.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1").arg(c, t)).toString();
    v.distinct = d.column(QStringLiteral("SELECT DISTINCT coalesce(%1, '') FROM %2 LIMIT 2").arg(c, t));
    return v;
}

bool HeadOfficeSendsTo(db::Database& headOffice, const QString& warehouse) {
    db::Database& d = headOffice;
    const QString sql =
        QStringLiteral(
            "SELECT EXISTS (SELECT 1 FROM %1 WHERE %2=?1) AND (EXISTS (SELECT 1 FROM %3 WHERE %4=?1) "
            "OR EXISTS (SELECT 1 FROM %5 WHERE %6=?1 AND %7='1'))")
            .arg(d.checkedTable(tables::Warehouses),
                 d.checkedColumn(tables::Warehouses, columns::WarehouseName),
                 d.checkedTable(tables::ReceiptConfirmations),
                 d.checkedColumn(tables::ReceiptConfirmations, columns::WarehouseName),
                 d.checkedTable(tables::TransferSlips),
                 d.checkedColumn(tables::TransferSlips, columns::ToWarehouse),
                 d.checkedColumn(tables::TransferSlips, columns::Sent));
    return d.scalar(sql, {warehouse}).toBool();
}

std::optional<core::ProductKey> ProductOutOfBalance(db::Database& headOffice, const QString& keysTable,
                                                    const QString& decimalPattern, bool industrial) {
    db::Database& d = headOffice;
    const QString keys = d.checkedTable(keysTable);
    d.checkedColumns(keysTable, core::ProductKey::columns());
    const QString products = d.checkedTable(tables::Products);
    const QString warehouses = d.checkedTable(tables::Warehouses);
    const bool anyWarehouse =
        d.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(warehouses)).toBool();
    // Σ数量 of each product of the rows, over its own movement lines in warehouses of 仓库档案: every pass
    // is correlated with the product's row of K, so each table is read through the index of 产品名称 for
    // that product alone, never across the whole books.
    const db::BoundSql moves = stock::stockMovements(d, industrial, [&](const QString& warehouseColumn) {
        return QStringLiteral("%1 AND %2 IN (SELECT 仓库名称 FROM %3)")
            .arg(keyJoin(QString(), QStringLiteral("K")), warehouseColumn, warehouses);
    });
    const QString keyList = stock::productKeyList();
    const QString sql =
        QStringLiteral("WITH K AS (SELECT DISTINCT %1 FROM %2) "
                       "SELECT %3, (SELECT P.rowid FROM %4 AS P WHERE %5 ORDER BY P.rowid LIMIT 1), "
                       "(SELECT P.数量 FROM %4 AS P WHERE %5 ORDER BY P.rowid LIMIT 1), "
                       "COALESCE((SELECT SUM(m.q) FROM (%6) AS m), 0) FROM K")
            .arg(keyList, keys, stock::productKeyList(QStringLiteral("K")), products,
                 keyJoin(QStringLiteral("P"), QStringLiteral("K")), moves.sql);
    const vb::Decimals decimals(decimalPattern);
    for (const db::Row& r : d.rows(sql, moves.params)) {
        const auto key = [&r] {
            return core::ProductKey{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                    r.value(3).toString(), r.value(4).toString(), r.value(5).toString(),
                                    r.value(6).toString(), r.value(7).toString()};
        };
        if (r.value(8).isNull()) return key(); // head office does not know the product
        const QVariant total = r.value(9);
        // A total held as text is damage and agrees with nothing.
        if (total.typeId() == QMetaType::QString) return key();
        if (anyWarehouse && !decimals.equal(r.value(10).toDouble(), total.toDouble())) return key();
    }
    return std::nullopt;
}

void FilesLeft::removeReceived(const QString& path, const ReadFile& read) {
    switch (RemoveReceivedFile(path, read)) {
    case Removal::Changed:
        changed = path;
        break;
    case Removal::Failed:
        failed << path;
        break;
    case Removal::Removed:
    case Removal::Gone:
        break;
    }
}

void FilesLeft::removeBeside(const QString& path) {
    if (!RemoveReceivedFile(path)) failed << path;
}

FilesLeft RemoveShopFiles(const SafetyCopy& safety, const ReadFile& read) {
    FilesLeft left;
    left.removeReceived(safety.file().path, read);
    if (RemoveReceivedFile(safety.file().safetyPath, safety.made()) == Removal::Failed)
        left.failed << safety.file().safetyPath;
    return left;
}

QStringList FilesLeftMessages(const FilesLeft& left) {
    QStringList messages;
    if (!left.changed.isEmpty()) messages << ChangedSinceReadText(left.changed);
    if (left.failed.isEmpty()) return messages;
    QStringList shown;
    for (const QString& path : left.failed)
        shown << QDir::toNativeSeparators(path);
    messages << FilesLeftText.arg(shown.join(u'\n'));
    return messages;
}

} // namespace exchange
