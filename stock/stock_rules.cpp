/*
 * Turns typed quantities and prices into EntryReadings, and enters or deletes document lines so
 * that the product's 产品明细 row and the line move together. Each entry or deletion opens a
 * db::Transaction and reads the line by rowid. It then looks up the product row and refuses when
 * that row is missing or damaged. Otherwise it writes the stock row, then the line, and commits;
 * an early return skips the commit. The take-backs open no transaction of their own and throw on a
 * damaged row, so the enclosing transaction fails as a whole.
 */
#include "stock/stock_rules.h"

#include "core/schema_names.h"
#include "platform/vb/vb.h"

#include <cmath>

namespace stock {
namespace {

// The limit on quantity × price in both readers, and also on a price by itself.
constexpr double Cap = 1e12;

// readLine relies on this order: columns 0–7 are the eight key columns, and 8–10 are the line's q,
// p and t.
const QString KeyAndFigures =
    QStringLiteral("一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价,总价");

double number(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// A figure of a product row: a stored number (an empty 单价 or 总价 counts as 0); none for text, a blob,
// or a number that is not finite.
std::optional<double> productFigure(const QVariant& v, bool mayBeEmpty) {
    // 数量 (mayBeEmpty false) must be present; an empty 单价 or 总价 reads as 0.
    if (v.isNull()) return mayBeEmpty ? std::optional<double>(0.0) : std::nullopt;
    const int type = v.typeId();
    // Only stored numeric types pass. A number held as text is rejected, not converted, and that
    // is what marks a product row damaged.
    if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int)
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

EntryReading refused(const QString& text) {
    return {EntryReading::Outcome::Refused, 0, text};
}

} // namespace

EntryReading RefusedReading(const vb::NumberReading& read, const QString& typed,
                            const QString& outOfRangeText) {
    if (read.kind == vb::NumberReading::Kind::Unreadable) return refused(vb::UnreadableNumberText.arg(typed));
    return refused(outOfRangeText);
}

StockRules::StockRules(db::Database& db, QString decimalPattern) : db_(db), d_(decimalPattern) {}

EntryReading StockRules::readQuantity(const QString& typed, double linePrice, Sign sign) const {
    const QString text = vb::Trim(typed);
    const vb::NumberReading read = vb::ReadNumber(text);
    if (!read.ok()) return RefusedReading(read, text, TooLargeText);
    double n = rounded(read.value);
    // Adding 0.0 turns −0.0 into +0.0, so a zero on a return stores a plain zero.
    if (sign == Sign::Negative) n = -std::fabs(n) + 0.0;
    if (sign == Sign::Positive) n = std::fabs(n);
    // The cap is tested before zero. Example: price 600000 with n 2000000 gives 1.2e12, which is
    // refused with TooLargeText.
    if (linePrice * n > Cap) return refused(TooLargeText);
    // Text that trims to empty and gets this far comes out Silent with value 0; only a typed zero
    // is refused.
    if (n == 0) return text.isEmpty() ? EntryReading{} : refused(ZeroQuantityText);
    return {EntryReading::Outcome::Accepted, n, {}};
}

EntryReading StockRules::readPrice(const QString& typed, double lineQuantity, const QString& zeroText,
                                   const QString& tooLargeText) const {
    const QString text = vb::Trim(typed);
    const vb::NumberReading read = vb::ReadNumber(text);
    // An unreadable price names the typed text; an out-of-range one gets zeroText, not
    // tooLargeText.
    if (!read.ok()) return RefusedReading(read, text, zeroText);
    const double r = rounded(read.value);
    if (lineQuantity * r > Cap) return refused(tooLargeText);
    // A price above Cap by itself shares the zero refusal.
    if (r == 0 || r > Cap) return text.isEmpty() ? EntryReading{} : refused(zeroText);
    return {EntryReading::Outcome::Accepted, r, {}};
}

EntryReading StockRules::readReceiptQuantity(const QString& typed, double linePrice,
                                             bool purchaseReturn) const {
    // A purchase return forces the quantity negative; an ordinary receipt keeps the typed sign.
    return readQuantity(typed, linePrice, purchaseReturn ? Sign::Negative : Sign::AsTyped);
}

EntryReading StockRules::readReceiptPrice(const QString& typed, double lineQuantity) const {
    return readPrice(typed, lineQuantity, ZeroPriceText, TooLargeText);
}

std::optional<DocumentLine> StockRules::readLine(const QString& table, qint64 rowId) {
    const auto rows = db_.rows(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(KeyAndFigures, db_.checkedTable(table)),
        {rowId});
    if (rows.empty()) return std::nullopt;
    const auto& r = rows.front();
    DocumentLine line;
    line.key = {r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                r[4].toString(), r[5].toString(), r[6].toString(), r[7].toString()};
    line.figures = {number(r[8]), number(r[9]), number(r[10])};
    return line;
}

StockRules::ProductRow StockRules::productRow(const core::ProductKey& key) {
    // LIMIT 1 takes whichever row matches first when the key is duplicated. key.values() supplies
    // the placeholders of ProductKey::condition().
    const auto rows =
        db_.rows(QStringLiteral("SELECT rowid, 数量, 单价, 总价 FROM ") + core::tables::Products +
                     QStringLiteral(" WHERE ") + core::ProductKey::condition() + QStringLiteral(" LIMIT 1"),
                 key.values());
    if (rows.empty()) return {};
    const auto& r = rows.front();
    const auto q = productFigure(r[1], false), a = productFigure(r[2], true), v = productFigure(r[3], true);
    // A damaged row still carries its rowid, but no stock figures.
    if (!q || !a || !v) return {ProductRow::State::Damaged, r[0].toLongLong(), {}};
    return {ProductRow::State::Found, r[0].toLongLong(), StockRow{*q, *a, *v}};
}

std::optional<StockRules::ProductRow> StockRules::takeBackRow(const core::ProductKey& key) {
    const ProductRow p = productRow(key);
    // Throwing rather than returning makes the caller's transaction fail; DamagedProductCode lets
    // the caller tell this case apart.
    if (p.state == ProductRow::State::Damaged)
        throw db::DbError(DamagedProductCode, QStringLiteral("damaged product row"));
    if (p.state == ProductRow::State::Missing) return std::nullopt;
    return p;
}

LineEntry StockRules::refusedFor(const ProductRow& p, const LineFigures& line) {
    // Callers pass only rows that are not Found; anything but Missing is reported as
    // ProductDamaged.
    return {p.state == ProductRow::State::Missing ? LineEntry::Outcome::ProductMissing
                                                  : LineEntry::Outcome::ProductDamaged,
            DamagedProductText, line};
}

std::optional<StockRow> StockRules::stockOf(const core::ProductKey& key) {
    const ProductRow p = productRow(key);
    if (p.state != ProductRow::State::Found) return std::nullopt;
    return p.stock;
}

// Writes the figures as given; callers round them first.
void StockRules::writeStock(qint64 productRowId, const StockRow& row) {
    db_.exec(QStringLiteral("UPDATE ") + core::tables::Products +
                 QStringLiteral(" SET 数量=?, 单价=?, 总价=? WHERE rowid=?"),
             {row.quantity, row.price, row.value, productRowId});
}

void StockRules::writeLine(const QString& table, qint64 rowId, const LineFigures& f) {
    db_.exec(
        QStringLiteral("UPDATE %1 SET 数量=?, 单价=?, 总价=? WHERE rowid=?").arg(db_.checkedTable(table)),
        {f.quantity, f.price, f.total, rowId});
}

LineEntry StockRules::enterQuantity(const QString& table, qint64 rowId, double n, Direction direction) {
    db::Transaction t(db_);
    // The old quantity is the stored one, read inside the transaction: a retried entry never counts twice.
    const auto line = readLine(table, rowId);
    // A line that has vanished gets the default LineEntry, LineGone, and nothing is written.
    if (!line) return {};
    const LineFigures& old = line->figures;
    const ProductRow p = productRow(line->key);
    if (p.state != ProductRow::State::Found) return refusedFor(p, old);
    if (direction == Direction::Out) {
        // The line's old quantity counts as given back before the new one is taken.
        const double available = rounded(p.stock.quantity + old.quantity);
        // Only a positive n that exceeds the old quantity is checked. Both comparisons are made
        // within half a unit of the last place. Example: Q 3, old q 5: available is 8, so n 7
        // passes and n 9 is refused.
        if (n > 0 && d_.less(old.quantity, n) && d_.less(available, n))
            return {LineEntry::Outcome::ShortOfStock, StockShortText(available, line->key.unit), old};
    }
    StockRow s = p.stock;
    // In: Q 10, old q 4, n 6 gives Q 12. Out: the same figures give Q 8. A is untouched, so V
    // follows from the new Q.
    s.quantity = direction == Direction::In ? rounded(s.quantity - old.quantity + n)
                                            : rounded(s.quantity + old.quantity - n);
    s.value = rounded(s.quantity * s.price);
    writeStock(p.rowId, s);
    // The line keeps its price; only its quantity and total change.
    const LineFigures now{n, old.price, rounded(old.price * n)};
    writeLine(table, rowId, now);
    t.commit();
    return {LineEntry::Outcome::Done, {}, now};
}

LineEntry StockRules::enterReceiptQuantity(const QString& table, qint64 rowId, double n) {
    return enterQuantity(table, rowId, n, Direction::In);
}

LineEntry StockRules::enterReceiptPrice(const QString& table, qint64 rowId, double r) {
    db::Transaction t(db_);
    const auto line = readLine(table, rowId);
    if (!line) return {};
    const double q = line->figures.quantity, p = line->figures.price;
    const ProductRow row = productRow(line->key);
    if (row.state != ProductRow::State::Found) return refusedFor(row, line->figures);
    StockRow s = row.stock;
    const double Q = s.quantity;
    // A product with no cost yet takes the new price outright.
    if (d_.isZero(s.price))
        s.price = r;
    else if (!d_.isZero(Q)) // with no stock left there is nothing to average over: A stays
        s.price =
            rounded(!d_.isZero(p) ? (s.price * Q - q * p + q * r) / Q : (s.price * (Q - q) + q * r) / Q);
    s.value = rounded(s.price * s.quantity);
    writeStock(row.rowId, s);
    // The line's quantity is unchanged; only its price and total change.
    const LineFigures now{q, r, rounded(q * r)};
    writeLine(table, rowId, now);
    t.commit();
    return {LineEntry::Outcome::Done, {}, now};
}

void StockRules::reverseReceipt(const DocumentLine& line) {
    const auto row = takeBackRow(line.key);
    if (!row) return;
    StockRow s = row->stock;
    const LineFigures& f = line.figures;
    // A line with no quantity leaves Q alone.
    if (!d_.isZero(f.quantity)) s.quantity = rounded(s.quantity - f.quantity);
    if (!d_.isZero(f.price))
        s.price = !d_.isZero(s.quantity) ? rounded((s.value - f.total) / s.quantity) : 0.0;
    s.value = rounded(s.quantity * s.price);
    writeStock(row->rowId, s);
}

LineEntry StockRules::deleteLine(const QString& table, qint64 rowId,
                                 void (StockRules::*takeBack)(const DocumentLine&)) {
    db::Transaction t(db_);
    const auto line = readLine(table, rowId);
    if (!line) return {};
    // Only a damaged row refuses. A missing product still lets the line be deleted, because its
    // take-back then finds no row and does nothing.
    if (const ProductRow p = productRow(line->key); p.state == ProductRow::State::Damaged)
        return refusedFor(p, line->figures);
    (this->*takeBack)(*line);
    db_.exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(db_.checkedTable(table)), {rowId});
    t.commit();
    return {LineEntry::Outcome::Done, {}, {}};
}

LineEntry StockRules::deleteReceiptLine(const QString& table, qint64 rowId) {
    return deleteLine(table, rowId, &StockRules::reverseReceipt);
}

EntryReading StockRules::readIssueQuantity(const QString& typed, double linePrice, bool returned) const {
    // Issues ignore the typed sign: a return is always negative, and any other issue always
    // positive.
    return readQuantity(typed, linePrice, returned ? Sign::Negative : Sign::Positive);
}

EntryReading StockRules::readIssuePrice(const QString& typed, double lineQuantity) const {
    return readPrice(typed, lineQuantity, IssueZeroPriceText, IssuePriceTooLargeText);
}

QString StockRules::StockShortText(double available, const QString& unit) {
    const QString figure = vb::Str(available) + unit;
    QString text = QStringLiteral("该种产品总库存量为：") + figure;
    // The comparison with zero is exact, so any nonzero available, even a negative one, gets the
    // 最多只能发出 wording.
    if (available != 0)
        text += QStringLiteral("，最多只能发出") + figure;
    else
        text += QStringLiteral("。请先采购。");
    return text;
}

IssueEntry StockRules::enterIssueQuantity(const QString& table, qint64 rowId, double n) {
    return enterQuantity(table, rowId, n, Direction::Out);
}

LineFigures StockRules::enterIssuePrice(const QString& table, qint64 rowId, double r) {
    db::Transaction t(db_);
    const auto line = readLine(table, rowId);
    // A vanished line returns all-zero figures, which read the same as a line standing at zero. No
    // product row is read or written.
    if (!line) return {};
    const LineFigures now{line->figures.quantity, r, rounded(line->figures.quantity * r)};
    writeLine(table, rowId, now);
    t.commit();
    return now;
}

LineEntry StockRules::deleteIssueLine(const QString& table, qint64 rowId) {
    return deleteLine(table, rowId, &StockRules::giveBackIssue);
}

void StockRules::giveBackIssue(const DocumentLine& line) {
    // A zero-quantity line returns before the lookup, so even a damaged product row does not throw
    // here.
    if (d_.isZero(line.figures.quantity)) return;
    const auto row = takeBackRow(line.key);
    if (!row) return;
    StockRow s = row->stock;
    // Adding q undoes the issue; a return's negative q lowers Q instead.
    s.quantity = rounded(s.quantity + line.figures.quantity);
    s.value = rounded(s.quantity * s.price);
    writeStock(row->rowId, s);
}

void MoveStockAtCost(db::Database& db, const vb::Decimals& d, qint64 productRowId, double change) {
    const QString products = db.checkedTable(core::tables::Products);
    const auto rows =
        db.rows(QStringLiteral("SELECT 数量, 单价 FROM %1 WHERE rowid=?").arg(products), {productRowId});
    if (rows.empty()) return;
    // A NULL 数量 counts as 0 here, whereas productRow treats it as damaged.
    const double quantity = d.rounded(number(rows.front()[0]) + change);
    // When 单价 is not a number, only 数量 is written and 总价 stays as it stood.
    if (const auto price = productFigure(rows.front()[1], true))
        db.exec(QStringLiteral("UPDATE %1 SET 数量=?, 总价=? WHERE rowid=?").arg(products),
                {quantity, d.rounded(quantity * *price), productRowId});
    else
        db.exec(QStringLiteral("UPDATE %1 SET 数量=? WHERE rowid=?").arg(products), {quantity, productRowId});
}

} // namespace stock
