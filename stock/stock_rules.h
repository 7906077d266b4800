#pragma once
// The stock and cost rules of the document lines: what a typed quantity or price reads as, and how a
// line's entry, deletion or take-back moves the product's stock row in 产品明细 (数量 Q, moving-average
// 单价 A, 总价 V). Every figure is rounded to the decimal pattern, half away from zero.
//
// A line is a row of a document table (进货数据, 发出存货, 销售出货) found by its rowid; its product is
// its eight key columns, its figures 数量 q, 单价 p, 总价 t. The entry and deletion calls write the product
// row and the line in one transaction; the take-back calls run inside the caller's transaction. A failed
// statement throws db::DbError and leaves both as they were.
#include "core/product_key.h"
#include "platform/db/database.h"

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
struct EntryReading {
    enum class Outcome { Accepted, Silent, Refused };
    Outcome outcome = Outcome::Silent;
    double value = 0;
    QString message; // the refusal, shown with the question icon
    bool accepted() const { return outcome == Outcome::Accepted; }
};

inline const QString TooLargeText = QStringLiteral("请正确输入数量，“数量×单价”不能大于壹万亿！");
inline const QString ZeroQuantityText = QStringLiteral("请正确输入产品数量,不能为零！");
inline const QString ZeroPriceText = QStringLiteral("请正确输入产品单价,不能为零亿！");
inline const QString IssuePriceTooLargeText = QStringLiteral("请正确输入单价，“数量×单价”不能大于壹万亿！");
inline const QString IssueZeroPriceText = QStringLiteral("请正确输入产品单价,不能为零！");

// What an issue quantity entry came to: the line's new figures, or the refusal for want of stock.
struct IssueEntry {
    bool accepted = false;
    QString message; // the stock refusal, shown with the question icon
    LineFigures figures;
};

class StockRules {
  public:
    StockRules(db::Database& db, QString decimalPattern);

    // Half away from zero to the pattern's places ("0" to "0.00000"; anything else counts as "0.00").
    double rounded(double value) const;

    // The leading number of the typed text, rounded. Empty or blank text is silent; a product with the
    // line's price above 1e12 is refused, then a zero. A purchase return stores every quantity negative.
    EntryReading readReceiptQuantity(const QString& typed, double linePrice, bool purchaseReturn) const;
    // The leading number of the typed text, rounded. The product with the line's quantity above 1e12 is
    // refused, then a zero or a price above 1e12. A negative price is accepted.
    EntryReading readReceiptPrice(const QString& typed, double lineQuantity) const;

    // The line's key and figures as stored; none when the row is gone.
    std::optional<DocumentLine> readLine(const QString& table, qint64 rowId);
    // The product's stock row; none when the catalogue has no such product.
    std::optional<StockRow> stockOf(const core::ProductKey& key);

    // Stock-in quantity entry: Q := Q − q + n, V := rd(Q·A) (A never changes); the line takes n and
    // t := rd(p·n). Returns the line's new figures.
    LineFigures enterReceiptQuantity(const QString& table, qint64 rowId, double n);
    // Stock-in price entry, moving average: A := r when the product has no cost yet, otherwise
    // rd((A·Q − q·p + q·r)/Q) for a replaced price and rd((A·(Q − q) + q·r)/Q) for the line's first
    // price; with no stock (Q = 0) A stays. V := rd(A·Q); the line takes r and t := rd(q·r).
    LineFigures enterReceiptPrice(const QString& table, qint64 rowId, double r);
    // Takes a receipt line back out of its product (inside the caller's transaction): Q := Q − q; when
    // p ≠ 0, A := rd((V − t)/Q), or 0 when no stock is left; always V := rd(Q·A).
    void reverseReceipt(const DocumentLine& line);
    // Deletes a receipt line with its reversal, in one transaction. False when the row is gone.
    bool deleteReceiptLine(const QString& table, qint64 rowId);

    // The leading number of the typed text, rounded, with the sign of the issue: negative on a return
    // (退料, 销售退回), positive otherwise. Empty text is silent; a product with the line's price above
    // 1e12 is refused, then a zero.
    EntryReading readIssueQuantity(const QString& typed, double linePrice, bool returned) const;
    // The leading number of the typed text, rounded. The product with the line's quantity above 1e12 is
    // refused, then a zero or a price above 1e12. A negative price is accepted.
    EntryReading readIssuePrice(const QString& typed, double lineQuantity) const;
    // Stock-out quantity entry, in one transaction. A positive n is checked against the product's total
    // stock with the line's old quantity given back (a line lowered from 5 to 2 is never refused):
    // refused when Q + q − n < 0. Otherwise Q := Q + q − n, V := rd(Q·A) (A never changes); the line
    // takes n and t := rd(p·n).
    IssueEntry enterIssueQuantity(const QString& table, qint64 rowId, double n);
    // Stock-out price entry: the line only, r and t := rd(q·r); 产品明细 untouched.
    LineFigures enterIssuePrice(const QString& table, qint64 rowId, double r);
    // Deletes an issue line and gives its quantity back, in one transaction. False when the row is gone.
    bool deleteIssueLine(const QString& table, qint64 rowId);
    // The refusal of an issue for want of stock: the figure as Str() writes it (a leading blank when not
    // negative) and the unit; "。请先采购。" when nothing is left.
    static QString StockShortText(double available, const QString& unit);

    // Gives an issue line back to its product (inside the caller's transaction): Q := Q + q, A kept,
    // V := rd(Q·A).
    void giveBackIssue(const DocumentLine& line);

  private:
    std::optional<std::pair<qint64, StockRow>> productRow(const core::ProductKey& key);
    void writeStock(qint64 productRowId, const StockRow& row);
    void writeLine(const QString& table, qint64 rowId, const LineFigures& f);

    db::Database& db_;
    int places_;
};

} // namespace stock
