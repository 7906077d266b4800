/*
 * Applies the shop's stock rules to sales-slip and goods-return lines. It reads typed quantities
 * and prices, enters a quantity against 产品明细, gives a line's quantity back and deletes a line.
 * readShopLine loads a line's product key and figures by rowid, and the enter, give-back and
 * delete functions build on it, using StockRules to find the product row. ShopSale and ShopReturn
 * adapt these free functions to the StockEffect interface. They share the line functions but
 * differ in parsing, refusal texts and whether the line carries a price.
 */
#include "stock/shop_stock_rules.h"

#include "core/schema_names.h"
#include "platform/db/db_error.h"

#include <cmath>

namespace stock {
namespace {

// The 1e12 ceiling on a quantity, a price, or their product.
constexpr double Cap = 1e12;

EntryReading refused(const QString& text) {
    return {EntryReading::Outcome::Refused, 0, text};
}

// The line's product and its quantity (and price, on a priced line) as stored.
struct ShopLine {
    core::ProductKey key;
    double quantity = 0;
    double price = 0;
};

// Column order matters: the key columns come first as r[0] to r[7], then 数量 at r[8], and 单价 at
// r[9] only when priced. Every name goes through checkedColumn or checkedTable before it is placed
// in the SQL. A missing rowid gives nullopt, and a null quantity or price reads as 0.
std::optional<ShopLine> readShopLine(db::Database& db, const QString& table, qint64 rowId, bool priced) {
    QStringList columns = core::ProductKey::columns();
    columns << QStringLiteral("数量");
    if (priced) columns << QStringLiteral("单价");
    QStringList checked;
    for (const QString& c : columns)
        checked << db.checkedColumn(table, c);
    const auto rows = db.rows(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(checked.join(u','), db.checkedTable(table)),
        {rowId});
    if (rows.empty()) return std::nullopt;
    const auto& r = rows.front();
    ShopLine line;
    line.key = {r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                r[4].toString(), r[5].toString(), r[6].toString(), r[7].toString()};
    line.quantity = r[8].isNull() ? 0.0 : r[8].toDouble();
    if (priced) line.price = r[9].isNull() ? 0.0 : r[9].toDouble();
    return line;
}

// A quantity that is zero at the pattern's precision, or a product with no row to take it back
// into, leaves stock untouched; otherwise the whole quantity moves back through MoveStockAtCost.
void giveBack(db::Database& db, const vb::Decimals& d, const ShopLine& line) {
    if (d.isZero(line.quantity)) return;
    StockRules rules(db, QString());
    const auto row = rules.takeBackRow(line.key);
    if (!row) return;
    MoveStockAtCost(db, d, row->rowId, line.quantity);
}

class ShopSale : public StockEffect {
  public:
    ShopSale(db::Database& db, const QString& pattern) : StockEffect(db, pattern), d_(pattern) {}
    EntryReading readQuantity(const QString& typed, double linePrice, bool returned) const override {
        return ReadShopSaleQuantity(d_, typed, linePrice, returned);
    }
    EntryReading readPrice(const QString& typed, double lineQuantity) const override {
        return ReadShopSalePrice(d_, typed, lineQuantity);
    }
    LineEntry enterQuantity(const QString& table, qint64 rowId, double n) override {
        return EnterShopQuantity(db_, d_, table, rowId, n, SaleShortTexts());
    }
    LineEntry enterPrice(const QString& table, qint64 rowId, double price) override {
        // The sale price is written to the line only, through the same rule the issue line uses;
        // stock is not touched.
        return {LineEntry::Outcome::Done, QString(), rules_.enterIssuePrice(table, rowId, price)};
    }
    LineEntry deleteLine(const QString& table, qint64 rowId) override {
        return DeleteShopLine(db_, d_, table, rowId);
    }
    void takeBack(const QString& table, qint64 rowId) override { GiveBackShopLine(db_, d_, table, rowId); }

  private:
    vb::Decimals d_;
};

class ShopReturn : public StockEffect {
  public:
    ShopReturn(db::Database& db, const QString& pattern) : StockEffect(db, pattern), d_(pattern) {}
    EntryReading readQuantity(const QString& typed, double, bool) const override {
        return ReadShopReturnQuantity(d_, typed);
    }
    // A return line has no price.
    EntryReading readPrice(const QString&, double) const override { return {}; }
    LineEntry enterQuantity(const QString& table, qint64 rowId, double n) override {
        // With priced set to false, only 数量 is written to the line and no 总价 is computed for it.
        return EnterShopQuantity(db_, d_, table, rowId, n, ReturnShortTexts(), false);
    }
    // A return line takes no price entry either, so the answer is an empty LineEntry.
    LineEntry enterPrice(const QString&, qint64, double) override { return {}; }
    LineEntry deleteLine(const QString& table, qint64 rowId) override {
        return DeleteShopLine(db_, d_, table, rowId);
    }
    void takeBack(const QString& table, qint64 rowId) override { GiveBackShopLine(db_, d_, table, rowId); }

  private:
    vb::Decimals d_;
};

} // namespace

const ShopShortTexts& SaleShortTexts() {
    static const ShopShortTexts t{QStringLiteral("，最多只能发出"),
                                  QStringLiteral("。请从总店调拔商品数据。")};
    return t;
}

const ShopShortTexts& ReturnShortTexts() {
    static const ShopShortTexts t{QStringLiteral("，最多只能退库"), QStringLiteral("。")};
    return t;
}

QString ShopStockShortText(double available, const QString& unit, const ShopShortTexts& texts) {
    const QString figure = vb::Str(available) + unit;
    QString text = QStringLiteral("该种产品库存量为：") + figure;
    // Any nonzero figure, including a negative one, repeats the figure after texts.most; only an
    // exact zero uses texts.none instead.
    if (available != 0)
        text += texts.most + figure;
    else
        text += texts.none;
    return text;
}

EntryReading ReadShopSaleQuantity(const vb::Decimals& d, const QString& typed, double linePrice,
                                  bool returned) {
    const QString text = vb::Trim(typed);
    const vb::NumberReading read = vb::ReadNumber(text);
    if (!read.ok()) return RefusedReading(read, text, TooLargeText);
    // The typed sign is dropped and the slip sets it instead: on a return slip both 2.5 and -2.5
    // become -2.5.
    double q = std::fabs(d.rounded(read.value));
    if (returned) q = -q;
    // Adding 0.0 turns a negative zero, from negating 0 or rounding a tiny negative, into +0.
    q += 0.0;
    // The cap applies to the line total: with price 1e6, a quantity of 2e6 gives 2e12 and is
    // refused.
    if (linePrice * q > Cap) return refused(TooLargeText);
    // Zero after rounding is silent, an empty reading rather than a refusal.
    if (q == 0) return {};
    return {EntryReading::Outcome::Accepted, q, {}};
}

EntryReading ReadShopReturnQuantity(const vb::Decimals& d, const QString& typed) {
    const QString text = vb::Trim(typed);
    const vb::NumberReading read = vb::ReadNumber(text);
    if (!read.ok()) return RefusedReading(read, text, ReturnTooLargeText);
    // The figure is rounded before the absolute value is taken, and adding 0.0 clears a negative
    // zero.
    const double q = std::fabs(d.rounded(read.value)) + 0.0;
    if (q > Cap) return refused(ReturnTooLargeText);
    if (q == 0) return {};
    return {EntryReading::Outcome::Accepted, q, {}};
}

EntryReading ReadShopSalePrice(const vb::Decimals& d, const QString& typed, double lineQuantity) {
    const QString text = vb::Trim(typed);
    const vb::NumberReading read = vb::ReadNumber(text);
    if (!read.ok()) return RefusedReading(read, text, ZeroPriceText);
    const double p = std::fabs(d.rounded(read.value)) + 0.0;
    if (lineQuantity * p > Cap) return refused(IssuePriceTooLargeText);
    // A price must be nonzero and within the cap on its own; otherwise blank text stays silent and
    // anything else is refused with ZeroPriceText.
    if (p != 0 && p <= Cap) return {EntryReading::Outcome::Accepted, p, {}};
    return text.isEmpty() ? EntryReading{} : refused(ZeroPriceText);
}

LineEntry EnterShopQuantity(db::Database& db, const vb::Decimals& d, const QString& table, qint64 rowId,
                            double q, const ShopShortTexts& texts, bool priced) {
    db::Transaction t(db);
    const auto line = readShopLine(db, table, rowId, priced);
    // Every early return below leaves before commit(). A vanished line gives an empty LineEntry
    // with nothing written.
    if (!line) return {};
    const LineFigures old{line->quantity, line->price, 0};
    StockRules rules(db, QString());
    const StockRules::ProductRow p = rules.productRow(line->key);
    // A missing or damaged product row is refused, carrying the line's old figures.
    if (p.state != StockRules::ProductRow::State::Found) return StockRules::refusedFor(p, old);
    // The line's present quantity counts as given back before the new one is taken.
    const double available = d.rounded(p.stock.quantity + line->quantity);
    // Only a raise is checked, and it is refused only when q exceeds both the line's quantity and
    // the available stock. Example: stock Q=5 and a line holding p=3 give 8 available, so q=10 is
    // refused, while q=7 passes and leaves stock 5+3−7=1.
    if (q > 0 && d.less(line->quantity, q) && d.less(available, q))
        return {LineEntry::Outcome::ShortOfStock, ShopStockShortText(available, line->key.unit, texts), old};
    const double stock = d.rounded(p.stock.quantity + line->quantity - q);
    // 总价 is revalued at the product's unchanged 单价.
    db.exec(QStringLiteral("UPDATE ") + core::tables::Products +
                QStringLiteral(" SET 数量=?, 总价=? WHERE rowid=?"),
            {stock, d.rounded(stock * p.stock.price), p.rowId});
    LineFigures now{q, line->price, 0};
    if (priced) {
        // The line total is at the line's own price: 单价 2.5 × q 4 gives 10.
        now.total = d.rounded(line->price * q);
        db.exec(QStringLiteral("UPDATE %1 SET 数量=?, 总价=? WHERE rowid=?").arg(db.checkedTable(table)),
                {now.quantity, now.total, rowId});
    } else {
        db.exec(QStringLiteral("UPDATE %1 SET 数量=? WHERE rowid=?").arg(db.checkedTable(table)), {q, rowId});
    }
    t.commit();
    return {LineEntry::Outcome::Done, {}, now};
}

void GiveBackShopLine(db::Database& db, const vb::Decimals& d, const QString& table, qint64 rowId) {
    // The line is read without a price, since only its quantity goes back.
    if (const auto line = readShopLine(db, table, rowId, false)) giveBack(db, d, *line);
}

LineEntry DeleteShopLine(db::Database& db, const vb::Decimals& d, const QString& table, qint64 rowId) {
    db::Transaction t(db);
    const auto line = readShopLine(db, table, rowId, false);
    if (!line) return {};
    StockRules rules(db, QString());
    // Only a Damaged row refuses; a product missing from 产品明细 does not stop the delete.
    if (const auto p = rules.productRow(line->key); p.state == StockRules::ProductRow::State::Damaged)
        return StockRules::refusedFor(p, {line->quantity, 0, 0});
    // The give-back precedes the delete, and both run inside t, so the stock and the line change
    // together.
    giveBack(db, d, *line);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(db.checkedTable(table)), {rowId});
    t.commit();
    return {LineEntry::Outcome::Done, {}, {}};
}

std::unique_ptr<StockEffect> MakeShopSaleEffect(db::Database& db, const QString& decimalPattern) {
    return std::make_unique<ShopSale>(db, decimalPattern);
}

std::unique_ptr<StockEffect> MakeShopReturnEffect(db::Database& db, const QString& decimalPattern) {
    return std::make_unique<ShopReturn>(db, decimalPattern);
}

} // namespace stock
