#include "platform/vb/vb.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Vb, ValReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12abc", 12},     {"  3.5", 3.5},    {"abc", 0},
                 {"", 0},           {"-2.25x", -2.25}, {"1e3", 1000},
                 {"1e", 1},         {".5", 0.5},       {"0", 0},
                 {"+7", 7},         {"1 2", 12},       {" 1 615 198th Street", 1615198},
                 {"- 1 . 5", -1.5}, {"1\t0\n0", 100},  {"1 e 3", 1000},
                 {"1\u30002", 1}}; // the ideographic space is no blank
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_TRUE(std::isinf(vb::Val(QStringLiteral("1e309"))));
}

TEST(Vb, ReadNumberRefusesWhatTheBooksCannotHold) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"12abc", 12},  {"abc", 0},       {"", 0},
                 {"1e15", 1e15}, {"-1e15", -1e15}, {"1e309", {}},
                 {"-1e309", {}}, {"1.1e15", {}},   {"99999999999999999", {}},
                 {"1 2 3", 123}};
    for (const auto& c : cases)
        EXPECT_EQ(vb::ReadNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

// A typed date names a day that exists or is refused whole: no month or day is moved to another one.
TEST(Vb, ReadDateTakesOnlyADayThatExists) {
    const struct {
        const char* text;
        std::optional<QDate> date;
    } cases[] = {{"2026-03-05", QDate(2026, 3, 5)},
                 {"2026-3-5", QDate(2026, 3, 5)},
                 {" 2026-03-05 ", QDate(2026, 3, 5)},
                 {"2024-02-29", QDate(2024, 2, 29)},
                 {"2026-13-01", {}},
                 {"2026-00-10", {}},
                 {"2026-02-30", {}},
                 {"2025-02-29", {}},
                 {"2026-04-31", {}},
                 {"2026-05-00", {}},
                 {"2026-03-05x", {}},
                 {"26-03-05", {}},
                 {"2026-003-05", {}},
                 {"", {}},
                 {"２０２６-03-05", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(vb::ReadDate(QString::fromUtf8(c.text)), c.date) << c.text;
}

TEST(Vb, DecimalsRoundAndCompareAtThePattern) {
    const vb::Decimals two(QStringLiteral("0.00")), none(QStringLiteral("0")), odd(QStringLiteral("#"));
    EXPECT_EQ(two.rounded(0.1 + 0.2), 0.3);
    EXPECT_EQ(two.rounded(0.1 + 0.2 - 0.3), 0.0);
    EXPECT_FALSE(std::signbit(two.rounded(-0.001)));
    EXPECT_TRUE(two.isZero(0.1 + 0.2 - 0.3));
    EXPECT_FALSE(two.isZero(0.01));
    EXPECT_TRUE(two.equal(0.7 - 0.4, 0.3));
    EXPECT_FALSE(two.less(0.7 - 0.4, 0.3)); // 0.29999999999999993 is no less than 0.3
    EXPECT_TRUE(two.less(0.29, 0.3));
    EXPECT_TRUE(none.isZero(0.4));
    EXPECT_EQ(none.rounded(2.5), 3);
    EXPECT_EQ(odd.places(), 2); // an unknown pattern counts as "0.00"
}

TEST(Vb, TrimRemovesAsciiSpacesOnly) {
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(vb::Trim(QStringLiteral("\u3000a\u3000")), QStringLiteral("\u3000a\u3000"));
    EXPECT_EQ(vb::Trim(QStringLiteral("\ta ")), QStringLiteral("\ta"));
}

TEST(Vb, FormatRoundsHalfAwayFromZero) {
    const struct {
        double v;
        const char* pattern;
        const char* out;
    } cases[] = {{2.675, "0.00", "2.68"},  {-2.675, "0.00", "-2.68"},        {2.5, "0", "3"},
                 {0.125, "0.00", "0.13"},  {1234.5, "#,##0.00", "1,234.50"}, {-0.001, "0.00", "0.00"},
                 {7, "0.00000", "7.00000"}};
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(c.v, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.out)) << c.v;
}

TEST(Vb, FormatDates) {
    const QDate d(2026, 3, 5);
    EXPECT_EQ(vb::Format(d, QStringLiteral("yyyy年mm月dd日")), QStringLiteral("2026年03月05日"));
    EXPECT_EQ(vb::Format(d, QStringLiteral("yyyymmdd")), QStringLiteral("20260305"));
    EXPECT_EQ(vb::Format(QStringLiteral("2026-03-05"), QStringLiteral("yyyy-mm")), QStringLiteral("2026-03"));
    EXPECT_EQ(vb::Format(QDateTime(d, QTime(9, 7, 1)), QStringLiteral("hh:mm:ss")),
              QStringLiteral("09:07:01"));
}

TEST(Vb, RoundingModes) {
    EXPECT_EQ(vb::CInt(2.5), 2);
    EXPECT_EQ(vb::CInt(3.5), 4);
    EXPECT_EQ(vb::CInt(-2.5), -2);
    EXPECT_DOUBLE_EQ(vb::RoundHalfEven(1.6), 2);
    EXPECT_EQ(vb::Str(5), QStringLiteral(" 5"));
    EXPECT_EQ(vb::Str(-5), QStringLiteral("-5"));
    EXPECT_EQ(vb::Str(0), QStringLiteral(" 0"));
    EXPECT_EQ(vb::Str(0.5), QStringLiteral(" .5"));
    EXPECT_EQ(vb::Str(-0.25), QStringLiteral("-.25"));
    EXPECT_EQ(vb::Str(1234.5), QStringLiteral(" 1234.5"));
    EXPECT_EQ(vb::Str(0.1 + 0.2), QStringLiteral(" .3"));
}

TEST(Vb, AmountsEqualWithinHalfTheLastPlace) {
    EXPECT_TRUE(vb::AmountsEqual(0.1 + 0.2, 0.3, QStringLiteral("0.00")));
    EXPECT_TRUE(vb::AmountsEqual(1.004, 1.0, QStringLiteral("0.00")));
    EXPECT_FALSE(vb::AmountsEqual(1.006, 1.0, QStringLiteral("0.00")));
    EXPECT_FALSE(vb::AmountsEqual(1.6, 1.0, QStringLiteral("0")));
}
