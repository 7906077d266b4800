#pragma once
// The stock effect of a document's lines as a plain strategy: how a typed quantity or price reads, and
// what entering, deleting or taking back a line does to the product's stock row. Each is built over the
// rules of StockRules and keeps its rule of one transaction per entry (a take-back runs inside the
// caller's transaction). A document chooses its effect; a new kind of document (the shop's sale or
// return) adds one.
#include "stock/stock_rules.h"

#include <memory>

namespace stock {

class StockEffect {
  public:
    StockEffect(db::Database& db, const QString& decimalPattern) : rules_(db, decimalPattern), db_(db) {}
    virtual ~StockEffect() = default;

    // `returned`: a return kind, whose quantities are stored below zero.
    virtual EntryReading readQuantity(const QString& typed, double linePrice, bool returned) const = 0;
    virtual EntryReading readPrice(const QString& typed, double lineQuantity) const = 0;
    // Each entry or deletion comes to a LineEntry: done, the line gone, or refused (for want of stock, or
    // a missing or damaged product row, nothing written).
    virtual LineEntry enterQuantity(const QString& table, qint64 rowId, double n) = 0;
    virtual LineEntry enterPrice(const QString& table, qint64 rowId, double price) = 0;
    virtual LineEntry deleteLine(const QString& table, qint64 rowId) = 0;
    // The line's effect taken back out of its product, inside the caller's transaction (a re-pick).
    virtual void takeBack(const QString& table, qint64 rowId) = 0;

  protected:
    StockRules rules_;
    db::Database& db_;
};

enum class StockEffectKind {
    Receipt,  // stock in at a moving average (入库单)
    Issue,    // stock out at the average, checked against the stock (出库单)
    Transfer, // a move between warehouses: the line's quantity only, the stock rows untouched
    ShopSale, // the store's sales slip: out of the shop's stock and given back, 总价 at the 单价
    // The store's goods-return slip: out of the shop's stock at once, the line unpriced.
    ShopReturn,
};

// A transfer quantity whose leading number the books cannot hold.
inline const QString TransferQuantityRefusedText = QStringLiteral("请正确输入数量！");

std::unique_ptr<StockEffect> MakeStockEffect(StockEffectKind kind, db::Database& db,
                                             const QString& decimalPattern);

} // namespace stock
