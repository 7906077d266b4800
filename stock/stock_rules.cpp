#include "stock/stock_rules.h"

#include "platform/vb/vb.h"

namespace stock {
namespace {

constexpr double Cap = 1e12;

const QString KeyAndFigures =
    QStringLiteral("一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价,总价");

double number(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

EntryReading refused(const QString& text) {
    return {EntryReading::Outcome::Refused, 0, text};
}

} // namespace

StockRules::StockRules(db::Database& db, QString decimalPattern)
    : db_(db), places_(vb::PatternPlaces(decimalPattern)) {
    if (places_ < 0) places_ = 2;
}

double StockRules::rounded(double value) const {
    const double r = vb::RoundHalfAway(value, places_);
    return r == 0 ? 0.0 : r; // no negative zero in the books
}

EntryReading StockRules::readReceiptQuantity(const QString& typed, double linePrice,
                                             bool purchaseReturn) const {
    const QString text = vb::Trim(typed);
    double n = rounded(vb::Val(text));
    if (purchaseReturn) n = -std::fabs(n) + 0.0;
    if (linePrice * n > Cap) return refused(TooLargeText);
    if (n == 0) return text.isEmpty() ? EntryReading{} : refused(ZeroQuantityText);
    return {EntryReading::Outcome::Accepted, n, {}};
}

EntryReading StockRules::readReceiptPrice(const QString& typed, double lineQuantity) const {
    const QString text = vb::Trim(typed);
    const double r = rounded(vb::Val(text));
    if (lineQuantity * r > Cap) return refused(TooLargeText);
    if (r == 0 || r > Cap) return text.isEmpty() ? EntryReading{} : refused(ZeroPriceText);
    return {EntryReading::Outcome::Accepted, r, {}};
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

std::optional<std::pair<qint64, StockRow>> StockRules::productRow(const core::ProductKey& key) {
    const auto rows = db_.rows(QStringLiteral("SELECT rowid, 数量, 单价, 总价 FROM 产品明细 WHERE ") +
                                   core::ProductKey::condition() + QStringLiteral(" LIMIT 1"),
                               key.values());
    if (rows.empty()) return std::nullopt;
    const auto& r = rows.front();
    return std::pair{r[0].toLongLong(), StockRow{number(r[1]), number(r[2]), number(r[3])}};
}

std::optional<StockRow> StockRules::stockOf(const core::ProductKey& key) {
    if (auto p = productRow(key)) return p->second;
    return std::nullopt;
}

void StockRules::writeStock(qint64 productRowId, const StockRow& row) {
    db_.exec(QStringLiteral("UPDATE 产品明细 SET 数量=?, 单价=?, 总价=? WHERE rowid=?"),
             {row.quantity, row.price, row.value, productRowId});
}

void StockRules::writeLine(const QString& table, qint64 rowId, const LineFigures& f) {
    db_.exec(
        QStringLiteral("UPDATE %1 SET 数量=?, 单价=?, 总价=? WHERE rowid=?").arg(db_.checkedTable(table)),
        {f.quantity, f.price, f.total, rowId});
}

LineFigures StockRules::enterReceiptQuantity(const QString& table, qint64 rowId, double n) {
    db::Transaction t(db_);
    // The old quantity is the stored one, read inside the transaction: a retried entry never counts twice.
    const auto line = readLine(table, rowId);
    if (!line) return {};
    const LineFigures& old = line->figures;
    if (auto p = productRow(line->key)) {
        StockRow s = p->second;
        s.quantity = s.quantity - old.quantity + n;
        s.value = rounded(s.quantity * s.price);
        writeStock(p->first, s);
    }
    const LineFigures now{n, old.price, rounded(old.price * n)};
    writeLine(table, rowId, now);
    t.commit();
    return now;
}

LineFigures StockRules::enterReceiptPrice(const QString& table, qint64 rowId, double r) {
    db::Transaction t(db_);
    const auto line = readLine(table, rowId);
    if (!line) return {};
    const double q = line->figures.quantity, p = line->figures.price;
    if (auto row = productRow(line->key)) {
        StockRow s = row->second;
        const double Q = s.quantity;
        if (s.price == 0)
            s.price = r;
        else if (Q != 0) // with no stock left there is nothing to average over: A stays
            s.price = rounded(p != 0 ? (s.price * Q - q * p + q * r) / Q : (s.price * (Q - q) + q * r) / Q);
        s.value = rounded(s.price * s.quantity);
        writeStock(row->first, s);
    }
    const LineFigures now{q, r, rounded(q * r)};
    writeLine(table, rowId, now);
    t.commit();
    return now;
}

void StockRules::reverseReceipt(const DocumentLine& line) {
    const auto row = productRow(line.key);
    if (!row) return;
    StockRow s = row->second;
    const LineFigures& f = line.figures;
    if (f.quantity != 0) s.quantity -= f.quantity;
    if (f.price != 0) s.price = s.quantity != 0 ? rounded((s.value - f.total) / s.quantity) : 0.0;
    s.value = rounded(s.quantity * s.price);
    writeStock(row->first, s);
}

bool StockRules::deleteReceiptLine(const QString& table, qint64 rowId) {
    db::Transaction t(db_);
    const auto line = readLine(table, rowId);
    if (!line) return false;
    reverseReceipt(*line);
    db_.exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(db_.checkedTable(table)), {rowId});
    t.commit();
    return true;
}

EntryReading StockRules::readIssueQuantity(const QString& typed, double linePrice, bool returned) const {
    const QString text = vb::Trim(typed);
    double n = std::fabs(rounded(vb::Val(text)));
    if (returned) n = -n;
    n += 0.0;
    if (linePrice * n > Cap) return refused(TooLargeText);
    if (n == 0) return text.isEmpty() ? EntryReading{} : refused(ZeroQuantityText);
    return {EntryReading::Outcome::Accepted, n, {}};
}

EntryReading StockRules::readIssuePrice(const QString& typed, double lineQuantity) const {
    const QString text = vb::Trim(typed);
    const double r = rounded(vb::Val(text));
    if (lineQuantity * r > Cap) return refused(IssuePriceTooLargeText);
    if (r == 0 || r > Cap) return text.isEmpty() ? EntryReading{} : refused(IssueZeroPriceText);
    return {EntryReading::Outcome::Accepted, r, {}};
}

QString StockRules::StockShortText(double available, const QString& unit) {
    const QString figure = vb::Str(available) + unit;
    QString text = QStringLiteral("该种产品总库存量为：") + figure;
    if (available != 0)
        text += QStringLiteral("，最多只能发出") + figure;
    else
        text += QStringLiteral("。请先采购。");
    return text;
}

IssueEntry StockRules::enterIssueQuantity(const QString& table, qint64 rowId, double n) {
    db::Transaction t(db_);
    const auto line = readLine(table, rowId);
    if (!line) return {};
    const LineFigures& old = line->figures;
    const auto p = productRow(line->key);
    if (p && n > 0) {
        // The line's old quantity counts as given back before the new one is taken.
        const double available = p->second.quantity + old.quantity;
        if (available - n < 0) return {false, StockShortText(available, line->key.unit), old};
    }
    if (p) {
        StockRow s = p->second;
        s.quantity = s.quantity + old.quantity - n;
        s.value = rounded(s.quantity * s.price);
        writeStock(p->first, s);
    }
    const LineFigures now{n, old.price, rounded(old.price * n)};
    writeLine(table, rowId, now);
    t.commit();
    return {true, {}, now};
}

LineFigures StockRules::enterIssuePrice(const QString& table, qint64 rowId, double r) {
    db::Transaction t(db_);
    const auto line = readLine(table, rowId);
    if (!line) return {};
    const LineFigures now{line->figures.quantity, r, rounded(line->figures.quantity * r)};
    writeLine(table, rowId, now);
    t.commit();
    return now;
}

bool StockRules::deleteIssueLine(const QString& table, qint64 rowId) {
    db::Transaction t(db_);
    const auto line = readLine(table, rowId);
    if (!line) return false;
    if (line->figures.quantity != 0) giveBackIssue(*line);
    db_.exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(db_.checkedTable(table)), {rowId});
    t.commit();
    return true;
}

void StockRules::giveBackIssue(const DocumentLine& line) {
    const auto row = productRow(line.key);
    if (!row) return;
    StockRow s = row->second;
    s.quantity += line.figures.quantity;
    s.value = rounded(s.quantity * s.price);
    writeStock(row->first, s);
}

} // namespace stock
