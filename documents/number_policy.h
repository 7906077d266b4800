#pragma once
// How a document window numbers its documents, one of three rules: head office's monthly numbers
// (yyyymm + four digits, restarting each month), the slips' nine digits (the highest plus one), the
// shop's sales slips ("XS" + eight digits). The arithmetic of each rule on one number; where the
// numbers are stored is the window's table (company/doc_numbering.h, documents/slip_lines.h,
// store/sales_slip_rules.h read them).
#include <QDate>
#include <QString>
#include <optional>

namespace documents {

enum class NumberPolicy { Monthly, NineDigits, ShopSales };

// A number of the rule's shape, as the windows check it before showing one: ten characters (monthly),
// nine characters (slips), "XS" and eight digits (sales slips).
bool IsPolicyNumber(NumberPolicy policy, const QString& number);

// The number after `number` (trimmed): monthly, the date's month with "0001" when `number` is empty or of
// another month, else its sequence plus one, none after 9999; slips, the value plus one ("000000001" for
// none), none from "999999999" on; sales slips, plus one, none at "XS99999999" or for a number of another
// shape.
std::optional<QString> NumberAfter(NumberPolicy policy, const QString& number, const QDate& date = {});

// The number before `number` (trimmed) under the same rule: none at the first ("…0001", "000000001",
// "XS00000001") or below, or for a sales slip number of another shape.
std::optional<QString> NumberBefore(NumberPolicy policy, const QString& number);

// The eight digits of a sales slip number ("XS00000012" → 12); none for another shape.
std::optional<qint64> ShopSalesDigits(const QString& number);
// "XS" and `n` in eight digits.
QString ShopSalesNumber(qint64 n);

} // namespace documents
