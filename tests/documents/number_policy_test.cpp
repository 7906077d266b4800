#include "documents/number_policy.h"

#include <gtest/gtest.h>

using namespace documents;

namespace {

// The three numbering rules at their edges: the number after, the number before, and the shape the
// windows accept. None (std::nullopt) is "no such number".
struct Step {
    NumberPolicy policy;
    const char* number;
    std::optional<QString> after;
    std::optional<QString> before;
    bool wellFormed;
};

TEST(NumberPolicyTest, NextPreviousAndShapeAtTheEdges) {
    const QDate december(2026, 12, 15);
    using P = NumberPolicy;
    const std::optional<QString> none;
    const Step steps[] = {
        // yyyymm + four digits, restarting each month; the month's 9999th number has no next.
        {P::Monthly, "", "2026120001", none, false},
        {P::Monthly, "2026120001", "2026120002", none, true},
        {P::Monthly, "2026120002", "2026120003", "2026120001", true},
        {P::Monthly, "2026129998", "2026129999", "2026129997", true},
        {P::Monthly, "2026129999", none, "2026129998", true},
        {P::Monthly, "2026119999", "2026120001", "2026119998", true}, // an earlier full month: a new month
        {P::Monthly, " 2026120005 ", "2026120006", "2026120004", false},
        // Nine digits, the highest plus one; "999999999" is the last.
        {P::NineDigits, "", "000000001", none, false},
        {P::NineDigits, "000000001", "000000002", none, true},
        {P::NineDigits, "000000002", "000000003", "000000001", true},
        {P::NineDigits, "999999998", "999999999", "999999997", true},
        {P::NineDigits, "999999999", none, "999999998", true},
        {P::NineDigits, "00000001", "000000002", none, false},
        // "XS" + eight digits; "XS99999999" is the last, anything of another shape has no neighbours.
        {P::ShopSales, "XS00000001", "XS00000002", none, true},
        {P::ShopSales, "XS00000002", "XS00000003", "XS00000001", true},
        {P::ShopSales, "XS99999998", "XS99999999", "XS99999997", true},
        {P::ShopSales, "XS99999999", none, "XS99999998", true},
        {P::ShopSales, "XS00000000", "XS00000001", none, true},
        {P::ShopSales, "XS0000001", none, none, false},
        {P::ShopSales, "xs00000001", none, none, false},
        {P::ShopSales, "XS+0000001", none, none, false},
        {P::ShopSales, "XS-0000001", none, none, false},
        {P::ShopSales, "2026120001", none, none, false},
    };
    for (const Step& s : steps) {
        const QString n = QString::fromUtf8(s.number);
        const std::string why = std::to_string(static_cast<int>(s.policy)) + " " + s.number;
        EXPECT_EQ(NumberAfter(s.policy, n, december), s.after) << why;
        EXPECT_EQ(NumberBefore(s.policy, n), s.before) << why;
        EXPECT_EQ(IsPolicyNumber(s.policy, n), s.wellFormed) << why;
    }
}

// Every number a rule gives is one of its own shape, and stepping back returns to where it started.
TEST(NumberPolicyTest, NumbersGivenAreOfTheRulesShape) {
    const QDate may(2024, 5, 1);
    for (const auto& [policy, first] : {std::pair{NumberPolicy::Monthly, QStringLiteral("2024050001")},
                                        std::pair{NumberPolicy::NineDigits, QStringLiteral("000000001")},
                                        std::pair{NumberPolicy::ShopSales, QStringLiteral("XS00000001")}}) {
        QString n = first;
        for (int i = 0; i < 12; ++i) {
            const auto next = NumberAfter(policy, n, may);
            ASSERT_TRUE(next.has_value()) << n.toStdString();
            EXPECT_TRUE(IsPolicyNumber(policy, *next)) << next->toStdString();
            EXPECT_EQ(NumberBefore(policy, *next), n);
            n = *next;
        }
    }
}

} // namespace
