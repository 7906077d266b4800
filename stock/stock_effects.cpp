#include "stock/stock_effects.h"

#include "platform/db/db_error.h"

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

// A transfer line: read and priced as an issue, but the stock rows are never touched.
class NoEffect : public Issue {
  public:
    using Issue::Issue;
    // The line takes n and its total at its price; the stock rows are not touched.
    LineEntry enterQuantity(const QString& table, qint64 rowId, double n) override {
        db::Transaction t(db_);
        const auto line = rules_.readLine(table, rowId);
        if (!line) throw db::DbError(3021, QStringLiteral("no current record"));
        const LineFigures f{n, line->figures.price, rules_.rounded(line->figures.price * n)};
        db_.exec(QStringLiteral("UPDATE %1 SET 数量=?, 总价=? WHERE rowid=?").arg(db_.checkedTable(table)),
                 {f.quantity, f.total, rowId});
        t.commit();
        return {LineEntry::Outcome::Done, QString(), f};
    }
    LineEntry deleteLine(const QString& table, qint64 rowId) override {
        const bool gone =
            db_.exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(db_.checkedTable(table)), {rowId}) > 0;
        return {gone ? LineEntry::Outcome::Done : LineEntry::Outcome::LineGone, QString(), LineFigures{}};
    }
    void takeBack(const QString&, qint64) override {}
};

} // namespace

std::unique_ptr<StockEffect> MakeStockEffect(StockEffectKind kind, db::Database& db,
                                             const QString& decimalPattern) {
    switch (kind) {
    case StockEffectKind::Receipt:
        return std::make_unique<Receipt>(db, decimalPattern);
    case StockEffectKind::Issue:
        return std::make_unique<Issue>(db, decimalPattern);
    case StockEffectKind::None:
        break;
    }
    return std::make_unique<NoEffect>(db, decimalPattern);
}

} // namespace stock
