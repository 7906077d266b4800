/*
 * Maps each StockEffectKind to the object a slip line uses to read, enter, delete and take back
 * its figures. Receipt and Issue pass each call on to the rules object rules_ held by StockEffect.
 * The shop kinds come from the shop stock rules. Transfer writes the line alone and leaves product
 * stock to the warehouse formula. Callers reach all of them through the StockEffect interface,
 * which MakeStockEffect hands out.
 */
#include "stock/stock_effects.h"

#include "platform/db/db_error.h"
#include "stock/shop_stock_rules.h"

namespace stock {
namespace {

class Receipt : public StockEffect {
  public:
    using StockEffect::StockEffect;
    EntryReading readQuantity(const QString& typed, double linePrice, bool returned) const override {
        return rules_.readReceiptQuantity(typed, linePrice, returned);
    }
    EntryReading readPrice(const QString& typed, double lineQuantity) const override {
        return rules_.readReceiptPrice(typed, lineQuantity);
    }
    LineEntry enterQuantity(const QString& table, qint64 rowId, double n) override {
        return rules_.enterReceiptQuantity(table, rowId, n);
    }
    LineEntry enterPrice(const QString& table, qint64 rowId, double price) override {
        return rules_.enterReceiptPrice(table, rowId, price);
    }
    LineEntry deleteLine(const QString& table, qint64 rowId) override {
        return rules_.deleteReceiptLine(table, rowId);
    }
    void takeBack(const QString& table, qint64 rowId) override {
        // A line that no longer exists is skipped; otherwise its receipt is reversed.
        if (const auto line = rules_.readLine(table, rowId)) rules_.reverseReceipt(*line);
    }
};

class Issue : public StockEffect {
  public:
    using StockEffect::StockEffect;
    EntryReading readQuantity(const QString& typed, double linePrice, bool returned) const override {
        return rules_.readIssueQuantity(typed, linePrice, returned);
    }
    EntryReading readPrice(const QString& typed, double lineQuantity) const override {
        return rules_.readIssuePrice(typed, lineQuantity);
    }
    LineEntry enterQuantity(const QString& table, qint64 rowId, double n) override {
        return rules_.enterIssueQuantity(table, rowId, n);
    }
    LineEntry enterPrice(const QString& table, qint64 rowId, double price) override {
        // enterIssuePrice supplies only the figures, so this method never reports a refusal.
        return {LineEntry::Outcome::Done, QString(), rules_.enterIssuePrice(table, rowId, price)};
    }
    LineEntry deleteLine(const QString& table, qint64 rowId) override {
        return rules_.deleteIssueLine(table, rowId);
    }
    // The old product gets the line's quantity back; its unit cost stays.
    void takeBack(const QString& table, qint64 rowId) override {
        if (const auto line = rules_.readLine(table, rowId)) rules_.giveBackIssue(*line);
    }
};

// A transfer line between warehouses: only its quantity, which counts through the warehouse stock formula;
// the product's stock row is never read or written, and the line has no price.
class Transfer : public StockEffect {
  public:
    using StockEffect::StockEffect;
    // The leading number as typed, negative ones included, at the pattern; no cap but the one of the
    // books. Zero (also after rounding), blank text and no number at all change nothing.
    EntryReading readQuantity(const QString& typed, double, bool) const override {
        const QString text = vb::Trim(typed);
        const vb::NumberReading read = vb::ReadNumber(text);
        if (!read.ok()) return RefusedReading(read, text, TransferQuantityRefusedText);
        // Unlike the other kinds, the sign is kept: a quantity of -3 counts with the opposite sign
        // on each of the line's two warehouses in the stock formula.
        const double n = rules_.rounded(read.value) + 0.0;
        if (rules_.decimals().isZero(n)) return {};
        return {EntryReading::Outcome::Accepted, n, {}};
    }
    EntryReading readPrice(const QString&, double) const override { return {}; }
    LineEntry enterQuantity(const QString& table, qint64 rowId, double n) override {
        const bool written = db_.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=?")
                                          .arg(db_.checkedTable(table), db_.checkedColumn(table, Quantity)),
                                      {n, rowId}) > 0;
        if (!written) return {};
        return {LineEntry::Outcome::Done, QString(), LineFigures{n, 0, 0}};
    }
    LineEntry enterPrice(const QString&, qint64, double) override { return {}; }
    LineEntry deleteLine(const QString& table, qint64 rowId) override {
        const bool gone =
            db_.exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(db_.checkedTable(table)), {rowId}) >
            0;
        // No stock changes on delete, so a missing row is simply reported as LineGone.
        return {gone ? LineEntry::Outcome::Done : LineEntry::Outcome::LineGone, QString(), LineFigures{}};
    }
    // There is nothing to give back, because product stock was never changed.
    void takeBack(const QString&, qint64) override {}

  private:
    inline static const QString Quantity = QStringLiteral("数量");
};

} // namespace

std::unique_ptr<StockEffect> MakeStockEffect(StockEffectKind kind, db::Database& db,
                                             const QString& decimalPattern) {
    switch (kind) {
    case StockEffectKind::Receipt:
        return std::make_unique<Receipt>(db, decimalPattern);
    case StockEffectKind::Issue:
        return std::make_unique<Issue>(db, decimalPattern);
    case StockEffectKind::ShopSale:
        return MakeShopSaleEffect(db, decimalPattern);
    case StockEffectKind::ShopReturn:
        return MakeShopReturnEffect(db, decimalPattern);
    case StockEffectKind::Transfer:
        // Transfer falls through to the return after the switch, which also serves any value
        // outside the listed kinds.
        break;
    }
    return std::make_unique<Transfer>(db, decimalPattern);
}

} // namespace stock
