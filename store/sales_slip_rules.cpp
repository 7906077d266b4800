/*
 * Holds the sales slip's rules as free functions on the shop database: the DocumentTable
 * description the window and documents/ code share, the mapping from title label to return mode
 * and line kind, slip numbering, and the sent lock. Numbers are "XS" plus eight digits. The
 * highest is found in text order among well-formed numbers, and stepping converts the digits to an
 * integer and back. A slip is locked once its number is not above the last sent one.
 */
#include "store/sales_slip_rules.h"

#include "company/first_field_value.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "documents/number_policy.h"
#include "platform/vb/vb.h"

namespace store {
namespace {

using namespace core::columns;
using core::tables::SalesLines;

// Well-formed slip numbers only: "XS" and eight digits.
const QString SlipPattern = QStringLiteral("XS[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]");

// Read backwards through the number's index from the last possible number.
QVariant highestWellFormed(db::Database& db) {
    // The column goes into %1 and the table into %2. BETWEEN keeps the query inside the range of
    // slip numbers, and GLOB drops malformed numbers such as "XS9", which would otherwise sort
    // above XS00000020 in text order.
    const QStringList n = db.checkedNames(SalesLines, {SalesNumber});
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 BETWEEN ? AND ? AND %1 GLOB ? "
                                    "ORDER BY %1 DESC LIMIT 1")
                         .arg(n[1], n[0]),
                     {NoSlip, LastSlip, SlipPattern});
}

} // namespace

const documents::DocumentTable& SalesSlipTable() {
    // Built once, on first call, and shared by every caller.
    static const documents::DocumentTable t = [] {
        documents::DocumentTable d;
        d.table = SalesLines;
        d.number = SalesNumber;
        d.party = Buyer;
        d.date = SalesDate;
        d.warehouse = WarehouseName;
        d.person = HandledBy;
        d.kind = StockOutKind;
        d.header = {ExtraNote, Buyer, HandledBy};
        d.freeText = {Remark};
        d.hidden = {CategoryLevel1, CategoryLevel2, CategoryLevel3, CategoryLevel4,
                    CategoryLevel5, SalesNumber,    Buyer,          WarehouseName};
        d.buttons = {ProductName, Quantity, UnitPrice, Remark};
        return d;
    }();
    return t;
}

bool IsReturnMode(const QString& title) {
    return vb::Trim(title) == ReturnTitle;
}

QString KindOfTitle(const QString& title) {
    return vb::Trim(title) == SalesTitle ? SaleKind : ReturnKind;
}

std::optional<QString> StepSlipNumber(const QString& current, const QString& limit, bool forward) {
    const auto n = documents::ShopSalesDigits(vb::Trim(current));
    const auto m = documents::ShopSalesDigits(vb::Trim(limit));
    if (!n || !m) return std::nullopt;
    // Forward with current 12 and limit 12 gives 13; with current 13 and limit 12 it stays at 13.
    // Backward from 5 gives 4, and from 1 it stays at 1.
    const qint64 step = forward ? (*n <= *m ? *n + 1 : *n) : (*n - 1 < 1 ? *n : *n - 1);
    // The two-character prefix is dropped, so callers add "XS" back.
    return documents::ShopSalesNumber(step).mid(2);
}

QString MaxSalesSlipNumber(db::Database& db) {
    const QVariant v = highestWellFormed(db);
    return v.isNull() ? FirstSlip : v.toString();
}

bool HasSalesSlips(db::Database& db) {
    return !db.rows(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(db.checkedTable(SalesLines))).empty();
}

company::NewDocNumber NewSalesSlipNumber(db::Database& db) {
    // A table without a well-formed number starts at the first.
    const QVariant v = highestWellFormed(db);
    // With no well-formed number the new slip is FirstSlip, and there is no highest number to
    // report.
    if (v.isNull()) return {QString(), FirstSlip, QString()};
    const QString max = v.toString();
    // At LastSlip the number stays LastSlip and the refusal text is set.
    if (max == LastSlip) return {max, LastSlip, SlipLimitText};
    return {max, QStringLiteral("XS") + *StepSlipNumber(max, max, true), QString()};
}

QString LastSentSlip(db::Database& db) {
    return company::FirstFieldValue(db, core::store_tables::LastSentSales, SalesNumber);
}

bool SalesSlipSentGuard(db::Database& db, const QString& number) {
    // A text comparison, which orders like the numbers because every well-formed number has the
    // same width.
    return number > LastSentSlip(db);
}

QString ShopWarehouseName(db::Database& db) {
    return company::FirstFieldValue(db, core::tables::Warehouses, WarehouseName);
}

} // namespace store
