/*
 * Builds each of the three exchange package layouts once, from the head-office or shop schema, and
 * finds their tables and columns by name. Each layout function fills a function-local static on
 * its first call. copying() takes each table's column list from the sending schema and throws
 * db::DbError NoSuchObject when that schema lacks the source table. The lookups scan in order,
 * return the first match and also throw NoSuchObject, naming the file and table or the table and
 * column.
 */
#include "company/exchange_packages.h"

#include "core/company_schema.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "platform/db/db_error.h"

namespace company {
namespace {

using Receipt = PackageTable::Receipt;

// The largest figure the shop's slip windows take ("不能大于壹万亿").
constexpr double WindowCap = 1e12;

// The tables the packages copy are the same in both company kinds.
const db::Schema& headOfficeSchema() {
    // Built on the first call and kept for the program's life; the layouts copy column lists out
    // of it.
    static const db::Schema s = core::companySchema(false, QString());
    return s;
}

const db::Schema& shopSchema() {
    static const db::Schema s = core::storeSchema(QDate());
    return s;
}

// A package table copying `source` of the sending program's schema, its columns as that schema holds them.
PackageTable copying(const db::Schema& sending, const QString& name, const QString& source, Receipt receipt,
                     const QString& receivedInto, TableValues values = {}) {
    // A source that the sending schema does not hold means the layout and schema disagree, and the
    // source's name is reported.
    const db::TableDef* t = db::findTable(sending, source);
    if (!t) throw db::DbError(db::NoSuchObject, source);
    return {name, source, t->columns, std::move(values), receipt, receivedInto};
}

} // namespace

// The first match wins, so a repeated column name gives the earlier position.
int PackageTable::column(const QString& columnName) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == columnName) return static_cast<int>(i);
    throw db::DbError(db::NoSuchObject, name + u'.' + columnName);
}

const PackageTable& PackageLayout::table(const QString& name) const {
    for (const PackageTable& t : tables)
        if (t.name == name) return t;
    throw db::DbError(db::NoSuchObject, fileName + u'/' + name);
}

// Several package tables can share a source: the sales package copies SalesLines twice, so this
// returns the one written first, named SalesLines.
const PackageTable& PackageLayout::fromSource(const QString& source) const {
    for (const PackageTable& t : tables)
        if (t.source == source) return t;
    throw db::DbError(db::NoSuchObject, fileName + u'/' + source);
}

const PackageLayout& transferPackage() {
    using namespace core::tables;
    // If copying() throws here, the static stays uninitialised and the next call builds it again.
    static const PackageLayout p = [] {
        const db::Schema& hq = headOfficeSchema();
        // Head office's transfer window takes any quantity the books hold, a negative one too.
        PackageTable lines = copying(hq, package_tables::TransferSlips, TransferSlips, Receipt::Staged,
                                     core::store_tables::TransferToReceive,
                                     {QStringLiteral("调拔单"), core::columns::TransferNumber});
        // A receipt of these lines is staged in TransferToReceive and also appended to
        // ReceivedTransfers; no other shown layout sets keptIn.
        lines.keptIn = core::store_tables::ReceivedTransfers;
        return PackageLayout{
            QStringLiteral("调拔到门店的数据.mdb"),
            {
                lines,
                copying(hq, package_tables::Categories, Categories, Receipt::Replaces, Categories),
                copying(hq, package_tables::DecimalPattern, DecimalPattern, Receipt::Replaces, DecimalPattern,
                        {.decimalPattern = core::columns::Places}),
                copying(hq, package_tables::MasterDataChangeLog, MasterDataChangeLog, Receipt::Replaces,
                        MasterDataChangeLog),
                copying(hq, package_tables::ReceiptConfirmations, ReceiptConfirmations, Receipt::Replaces,
                        ReceiptConfirmations),
                copying(hq, package_tables::ReturnReceiptConfirmations, ReturnReceiptConfirmations,
                        Receipt::Replaces, ReturnReceiptConfirmations),
            },
            {{SenderCompany, db::FieldType::Text}}};
    }();
    return p;
}

const PackageLayout& storeSalesPackage() {
    using namespace core::tables;
    static const PackageLayout p = [] {
        const db::Schema& shop = shopSchema();
        // A price is never negative; a quantity is on a return slip.
        const TableValues lines{
            QStringLiteral("销售单"), core::columns::SalesNumber, {{core::columns::UnitPrice, 0, WindowCap}}};
        // Both tables copy the shop's SalesLines under two names, with the same value rules and
        // the same staging table.
        return PackageLayout{
            QStringLiteral("发回销售数据.mdb"),
            {
                copying(shop, SalesLines, SalesLines, Receipt::Staged, StoreSalesToReceive, lines),
                copying(shop, StockOutLines, SalesLines, Receipt::Staged, StoreSalesToReceive, lines),
            },
            {{SenderCompany, db::FieldType::Text}, {SenderLogNumber, db::FieldType::Text}}};
    }();
    return p;
}

const PackageLayout& storeReturnPackage() {
    using namespace core::tables;
    // Negative quantities are refused here, because the shop's return slip holds them as absolute
    // values.
    static const PackageLayout p = [] {
        // The shop's return slip takes a quantity as its absolute value.
        return PackageLayout{
            QStringLiteral("调拔回总店的商品数据.mdb"),
            {
                copying(shopSchema(), TransferSlips, TransferSlips, Receipt::Staged, StoreReturns,
                        {QStringLiteral("退库单"),
                         core::columns::ReturnNumber,
                         {{core::columns::Quantity, 0, WindowCap}}}),
            },
            {{SenderCompany, db::FieldType::Text}, {SenderLogNumber, db::FieldType::Text}}};
    }();
    return p;
}

} // namespace company
