/*
 * Steps a document number forward or back under one of three numbering rules, and checks that a
 * typed number has its rule's shape. The monthly rule leaves the next number to
 * company::NextDocNumber and works out the previous one from the last four characters. The
 * nine-digit rule goes through the slip helpers SlipNumberValue and FormatSlipNumber. The
 * sales-slip rule parses and builds "XS" plus eight digits here. Each stepping function returns no
 * value, never a number, when the step would leave the rule's range or the input has the wrong
 * shape.
 */
#include "documents/number_policy.h"

#include "company/doc_numbering.h"
#include "documents/slip_lines.h"
#include "platform/vb/vb.h"

namespace documents {

// Only ten characters starting with "XS" are read, and the rest is parsed in base 10: "XS00000012"
// gives 12.
std::optional<qint64> ShopSalesDigits(const QString& number) {
    if (number.size() != 10 || !number.startsWith(QLatin1String("XS"))) return std::nullopt;
    bool ok = false;
    const qint64 n = number.mid(2).toLongLong(&ok);
    // toLongLong accepts a leading sign, so "XS+0000012" would parse as 12 and "XS-0000012" as
    // -12. Rejecting both signs keeps the result to eight unsigned digits.
    if (!ok || number.mid(2).contains(u'-') || number.mid(2).contains(u'+')) return std::nullopt;
    return n;
}

QString ShopSalesNumber(qint64 n) {
    // Eight is a minimum field width, zero-filled: 12 gives "XS00000012". NumberAfter stops at
    // 99999999, so stepping never makes a ninth digit.
    return QStringLiteral("XS%1").arg(n, 8, 10, QLatin1Char('0'));
}

bool IsPolicyNumber(NumberPolicy policy, const QString& number) {
    switch (policy) {
    case NumberPolicy::Monthly:
        // Only the length is checked here, not whether the characters are digits.
        return number.size() == 10;
    case NumberPolicy::NineDigits:
        // A slip number only has to be as long as LastSlipNumber, which is nine characters.
        return number.size() == LastSlipNumber.size();
    case NumberPolicy::ShopSales:
        return ShopSalesDigits(number).has_value();
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

std::optional<QString> NumberAfter(NumberPolicy policy, const QString& number, const QDate& date) {
    // The trimmed text is what every rule parses, so surrounding spaces from a box do not change
    // the result.
    const QString n = vb::Trim(number);
    switch (policy) {
    case NumberPolicy::Monthly: {
        // An empty result from NextDocNumber means the month has no next number, and it becomes no
        // value.
        const QString next = company::NextDocNumber(n, date);
        if (next.isEmpty()) return std::nullopt;
        return next;
    }
    case NumberPolicy::NineDigits: {
        const qint64 v = SlipNumberValue(n);
        // From "999999999" upwards there is no next slip number, which keeps every number at nine
        // digits.
        if (v >= SlipNumberValue(LastSlipNumber)) return std::nullopt;
        // A value Val reads as 0 or below is clamped before adding one: "" gives "000000001" and
        // "000000012" gives "000000013".
        return FormatSlipNumber(std::max<qint64>(v, 0) + 1);
    }
    case NumberPolicy::ShopSales: {
        const auto v = ShopSalesDigits(n);
        // A number that is not of the sales shape, or that is already "XS99999999", has no
        // successor. "XS00000012" gives "XS00000013".
        if (!v || *v >= 99999999) return std::nullopt;
        return ShopSalesNumber(*v + 1);
    }
    }
    return std::nullopt;
}

std::optional<QString> NumberBefore(NumberPolicy policy, const QString& number) {
    const QString n = vb::Trim(number);
    switch (policy) {
    case NumberPolicy::Monthly: {
        // vb::Mid is 1-based, so this reads characters 7 to 10, the four-digit sequence after the
        // six-character month prefix. Val turns text that is not numeric into 0.
        const qint64 sequence = static_cast<qint64>(vb::Val(vb::Mid(n, 7, 4)));
        // A number that is not ten characters long, or whose sequence is 0001 or below, has no
        // predecessor.
        if (n.size() != 10 || sequence <= 1) return std::nullopt;
        // The six-character prefix is kept and the sequence is zero-padded back to four digits:
        // "yyyymm0012" gives "yyyymm0011".
        return n.left(6) + QStringLiteral("%1").arg(sequence - 1, 4, 10, QLatin1Char('0'));
    }
    case NumberPolicy::NineDigits: {
        const qint64 v = SlipNumberValue(n);
        // "000000001", and anything Val reads as 1 or below, is the first slip number.
        if (v <= 1) return std::nullopt;
        return FormatSlipNumber(v - 1);
    }
    case NumberPolicy::ShopSales: {
        const auto v = ShopSalesDigits(n);
        if (!v || *v <= 1) return std::nullopt;
        // "XS00000012" gives "XS00000011"; "XS00000001" and wrongly shaped numbers give no value.
        return ShopSalesNumber(*v - 1);
    }
    }
    return std::nullopt;
}

} // namespace documents
