#pragma once
// The stock and cost rules of the document lines: what a typed quantity or price reads as, and how a
// line's entry, deletion or take-back moves the product's stock row in 产品明细 (数量 Q, moving-average
// 单价 A, 总价 V). Every figure is rounded to the decimal pattern, half away from zero.
//
// A line is a row of a document table (进货数据, 发出存货, 销售出货) found by its rowid; its product is
// its eight key columns, its figures 数量 q, 单价 p, 总价 t. The entry and deletion calls write the product
// row and the line in one transaction; the take-back calls run inside the caller's transaction. A failed
// statement throws db::DbError and leaves both as they were.
//
// Quantities are kept at the decimal pattern (vb::Decimals): 产品明细.数量 is written rounded like every
// other figure, and every test of a stock against zero or against a quantity compares within half a unit
// of the last place, so 0.1 + 0.2 − 0.3 is no stock and 0.7 − 0.4 can be issued as 0.3.
//
// A product row whose 数量 is empty or not a number (or whose 单价 or 总价 is not a number) is damaged: no
// rule reads a stock from it or writes it. A line whose product has no row takes no quantity or price.
#include "core/product_key.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

#include <optional>

namespace stock {

struct LineFigures {
    double quantity = 0; // q
    double price = 0;    // p
    double total = 0;    // t
    bool operator==(const LineFigures&) const = default;
};

struct DocumentLine {
    core::ProductKey key;
    LineFigures figures;
};

struct StockRow {
    double quantity = 0; // Q
    double price = 0;    // A
    double value = 0;    // V
    bool operator==(const StockRow&) const = default;
};

// What a typed quantity or price comes to.
struct [[nodiscard]] EntryReading {
    enum class Outcome { Accepted, Silent, Refused };
    Outcome outcome = Outcome::Silent;
    double value = 0;
    QString message; // the refusal, shown with the question icon
    bool accepted() const { return outcome == Outcome::Accepted; }
};

// The refusal of a typed number that did not read (vb::ReadNumber): the unreadable one names the text
// typed (vb::UnreadableNumberText), one out of range gets `outOfRangeText`.
EntryReading RefusedReading(const vb::NumberReading& read, const QString& typed,
                            const QString& outOfRangeText);

inline const QString TooLargeText = QStringLiteral("请正确输入数量，“数量×单价”不能大于壹万亿！");
inline const QString ZeroQuantityText = QStringLiteral("请正确输入产品数量,不能为零！");
inline const QString ZeroPriceText = QStringLiteral("请正确输入产品单价,不能为零亿！");
inline const QString IssuePriceTooLargeText = QStringLiteral("请正确输入单价，“数量×单价”不能大于壹万亿！");
inline const QString IssueZeroPriceText = QStringLiteral("请正确输入产品单价,不能为零！");
// A line whose product row is missing or damaged (shown with the error icon).
inline const QString DamagedProductText = QStringLiteral("没有正确选“产品名称”，请删除此行后重新选入！");
// The number a take-back throws (as db::DbError) for a damaged product row, so its caller rolls back.
constexpr int DamagedProductCode = 3049;

// What an entry or a deletion of a line came to: done with the line's new figures, or refused.
struct [[nodiscard]] LineEntry {
    enum class Outcome { Done, LineGone, ShortOfStock, ProductMissing, ProductDamaged };
    Outcome outcome = Outcome::LineGone;
    QString message;     // the refusal: the stock text (question icon) or DamagedProductText (error icon)
    LineFigures figures; // the line as it now stands
    bool accepted() const { return outcome == Outcome::Done; }
    bool damaged() const { return outcome == Outcome::ProductMissing || outcome == Outcome::ProductDamaged; }
};
using IssueEntry = LineEntry;

class StockRules {
  public:
    StockRules(db::Database& db, QString decimalPattern);

    // Half away from zero to the pattern's places ("0" to "0.00000"; anything else counts as "0.00").
    double rounded(double value) const { return d_.rounded(value); }

    // The leading number of the typed text, rounded. Empty or blank text is silent; a number the books
    // cannot hold (vb::ReadNumber) or a product with the line's price above 1e12 is refused, then a zero.
    // A purchase return stores every quantity negative.
    EntryReading readReceiptQuantity(const QString& typed, double linePrice, bool purchaseReturn) const;
    // The leading number of the typed text, rounded. The product with the line's quantity above 1e12 is
    // refused, then a zero or a price above 1e12 (or one the books cannot hold). A negative price is
    // accepted.
    EntryReading readReceiptPrice(const QString& typed, double lineQuantity) const;

    const vb::Decimals& decimals() const { return d_; }

    // The line's key and figures as stored; none when the row is gone.
    std::optional<DocumentLine> readLine(const QString& table, qint64 rowId);
    // The product's stock row; none when the catalogue has no such product or its row is damaged.
    std::optional<StockRow> stockOf(const core::ProductKey& key);

    // Stock-in quantity entry: Q := rd(Q − q + n), V := rd(Q·A) (A never changes); the line takes n and
    // t := rd(p·n). Refused when the product's row is missing or damaged.
    LineEntry enterReceiptQuantity(const QString& table, qint64 rowId, double n);
    // Stock-in price entry, moving average: A := r when the product has no cost yet, otherwise
    // rd((A·Q − q·p + q·r)/Q) for a replaced price and rd((A·(Q − q) + q·r)/Q) for the line's first
    // price; with no stock (Q = 0) A stays. V := rd(A·Q); the line takes r and t := rd(q·r). Refused when
    // the product's row is missing or damaged.
    LineEntry enterReceiptPrice(const QString& table, qint64 rowId, double r);
    // Takes a receipt line back out of its product (inside the caller's transaction): Q := rd(Q − q); when
    // p ≠ 0, A := rd((V − t)/Q), or 0 when no stock is left; always V := rd(Q·A). A product without a row
    // is left alone; a damaged one throws db::DbError (DamagedProductCode).
    void reverseReceipt(const DocumentLine& line);
    // Deletes a receipt line with its reversal, in one transaction. LineGone when the row is gone; refused
    // (nothing deleted) when the product's row is damaged.
    LineEntry deleteReceiptLine(const QString& table, qint64 rowId);

    // The leading number of the typed text, rounded, with the sign of the issue: negative on a return
    // (退料, 销售退回), positive otherwise. Empty text is silent; a number the books cannot hold or a
    // product with the line's price above 1e12 is refused, then a zero.
    EntryReading readIssueQuantity(const QString& typed, double linePrice, bool returned) const;
    // The leading number of the typed text, rounded. The product with the line's quantity above 1e12 is
    // refused, then a zero or a price above 1e12. A negative price is accepted.
    EntryReading readIssuePrice(const QString& typed, double lineQuantity) const;
    // Stock-out quantity entry, in one transaction. A positive n above the line's old quantity is checked
    // against the product's total stock with the line's old quantity given back (a line lowered from 5 to
    // 2 is never refused): refused when Q + q − n < 0 at the pattern's precision. Otherwise
    // Q := rd(Q + q − n), V := rd(Q·A) (A never changes); the line takes n and t := rd(p·n). Refused when
    // the product's row is missing or damaged.
    IssueEntry enterIssueQuantity(const QString& table, qint64 rowId, double n);
    // Stock-out price entry: the line only, r and t := rd(q·r); 产品明细 untouched.
    LineFigures enterIssuePrice(const QString& table, qint64 rowId, double r);
    // Deletes an issue line and gives its quantity back, in one transaction. LineGone when the row is
    // gone; refused (nothing deleted) when the product's row is damaged.
    LineEntry deleteIssueLine(const QString& table, qint64 rowId);
    // The refusal of an issue for want of stock: the figure as Str() writes it (a leading blank when not
    // negative) and the unit; "。请先采购。" when nothing is left.
    static QString StockShortText(double available, const QString& unit);

    // Gives an issue line back to its product (inside the caller's transaction): Q := rd(Q + q), A kept,
    // V := rd(Q·A). A line without quantity or a product without a row changes nothing; a damaged row
    // throws db::DbError (DamagedProductCode).
    void giveBackIssue(const DocumentLine& line);

    // The product's row in 产品明细 (the first of its key) and whether its figures can be read.
    struct ProductRow {
        enum class State { Missing, Damaged, Found } state = State::Missing;
        qint64 rowId = 0;
        StockRow stock;
    };
    ProductRow productRow(const core::ProductKey& key);
    // The product row of a take-back: none when missing; throws when damaged.
    std::optional<ProductRow> takeBackRow(const core::ProductKey& key);
    // The refusal of an entry on a line whose product row is missing or damaged.
    static LineEntry refusedFor(const ProductRow& p, const LineFigures& line);

  private:
    // How a typed quantity takes its sign: as typed, always positive, always negative.
    enum class Sign { AsTyped, Positive, Negative };
    EntryReading readQuantity(const QString& typed, double linePrice, Sign sign) const;
    // A typed price: unreadable, zero or above the cap `zeroText`, with the line's quantity above the
    // cap `tooLargeText`.
    EntryReading readPrice(const QString& typed, double lineQuantity, const QString& zeroText,
                           const QString& tooLargeText) const;
    // Deletes a line in one transaction after `takeBack` has taken it out of its product.
    LineEntry deleteLine(const QString& table, qint64 rowId,
                         void (StockRules::*takeBack)(const DocumentLine&));
    // The line's quantity q replaced by n in one transaction, the product's stock moved by the difference
    // (In: received; Out: issued, checked against the stock) at its unit cost.
    enum class Direction { In, Out };
    LineEntry enterQuantity(const QString& table, qint64 rowId, double n, Direction direction);
    void writeStock(qint64 productRowId, const StockRow& row);
    void writeLine(const QString& table, qint64 rowId, const LineFigures& f);

    db::Database& db_;
    vb::Decimals d_;
};

// Moves a product row's stock by `change` at its unit cost, as every stock change keeps the row: 数量 :=
// rd(数量 + change), 总价 := rd(数量·单价), 单价 as it stands (an empty one counts as 0; one that is not a
// number leaves 总价 as it stood). Runs inside the caller's transaction; a row that is gone changes nothing.
void MoveStockAtCost(db::Database& db, const vb::Decimals& d, qint64 productRowId, double change);

} // namespace stock
