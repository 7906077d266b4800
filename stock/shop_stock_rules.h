#pragma once
// The shop's stock rules: what a line of the store's sales slip (and, with its own texts, of its
// goods-return slip) does to the shop's stock in 产品明细. A quantity q entered on a line holding p takes
// the stock to rd(Q + p − q) with 总价 := rd(Q·单价); deleting a line or picking another product for it gives
// p back to its product, 总价 following likewise. The shop never changes 单价 of 产品明细. Figures are
// rounded to the decimal pattern and compared at its precision; each entry and deletion is one
// transaction, a give-back runs inside its caller's.
#include "stock/stock_effects.h"
#include "stock/stock_rules.h"

#include <memory>

namespace stock {

// The refusal of a quantity the stock cannot give: the sales slip's or the goods-return slip's ending.
struct ShopShortTexts {
    QString most; // before the figure once more: "，最多只能发出"
    QString none; // when nothing is left: "。请从总店调拔商品数据。"
};
const ShopShortTexts& SaleShortTexts();
const ShopShortTexts& ReturnShortTexts();
// "该种产品库存量为：" with the figure as Str() writes it and the unit, then the texts' ending.
QString ShopStockShortText(double available, const QString& unit, const ShopShortTexts& texts);

// A sales-slip quantity: the leading number of the typed text at the pattern, its absolute value, stored
// below zero on a return slip. Above 1e12 together with the line's price: refused (TooLargeText). Zero,
// blank text or no number at all: silent. A number the books cannot hold is refused like too large.
EntryReading ReadShopSaleQuantity(const vb::Decimals& d, const QString& typed, double linePrice,
                                  bool returned);
// A goods-return quantity: the absolute value of the leading number of the typed text at the pattern.
// Above 1e12 (or a number the books cannot hold): refused (ReturnTooLargeText); zero, blank text or no
// number: silent.
inline const QString ReturnTooLargeText = QStringLiteral("请正确输入数量，不能大于壹万亿！");
EntryReading ReadShopReturnQuantity(const vb::Decimals& d, const QString& typed);
// A sales-slip price: the absolute value of the leading number at the pattern. Above 1e12 together with the
// line's quantity: IssuePriceTooLargeText; zero or above 1e12 on its own: ZeroPriceText (silent for blank
// text).
EntryReading ReadShopSalePrice(const vb::Decimals& d, const QString& typed, double lineQuantity);

// Enters q on the line (table and rowid), in one transaction. A positive q above the line's quantity is
// checked against the product's stock with the line's quantity counted as given back (lowering a line is
// never refused): short, the refusal with the texts. Then 数量 := rd(Q + p − q), 总价 := rd(数量·单价); the
// line takes q and, when `priced`, 总价 := rd(单价·q). A missing or damaged product row refuses it.
LineEntry EnterShopQuantity(db::Database& db, const vb::Decimals& d, const QString& table, qint64 rowId,
                            double q, const ShopShortTexts& texts, bool priced = true);
// Gives the line's quantity back to its product (inside the caller's transaction): 数量 := rd(Q + p),
// 总价 := rd(数量·单价). A line without quantity or a product without a row changes nothing; a damaged row
// throws db::DbError (DamagedProductCode) so the caller rolls back.
void GiveBackShopLine(db::Database& db, const vb::Decimals& d, const QString& table, qint64 rowId);
// Deletes the line with its give-back, in one transaction. LineGone when the row is gone; refused
// (nothing deleted) when its product row is damaged.
LineEntry DeleteShopLine(db::Database& db, const vb::Decimals& d, const QString& table, qint64 rowId);

// The store's sales-slip line as a stock effect (the sale price touches the line only).
std::unique_ptr<StockEffect> MakeShopSaleEffect(db::Database& db, const QString& decimalPattern);
// The store's goods-return line as a stock effect: the quantity out of the shop's stock, the line without
// a price.
std::unique_ptr<StockEffect> MakeShopReturnEffect(db::Database& db, const QString& decimalPattern);

} // namespace stock
