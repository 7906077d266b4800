/*
 * Tests the vb helpers that turn typed or stored text into numbers and dates, and that round,
 * compare and format values for display. Most tests are a table of inputs with their expected
 * results, checked row by row with the input text added to any failure message. The tables pin
 * down edge cases: blanks inside a number, full-width characters from an input method, thousands
 * commas, days that do not exist, and halves in rounding. The older readers (Val, Trim, Str, CInt)
 * are held to their narrow readings, while the newer ones (ReadNumber, ReadWholeDate) accept more
 * forms.
 */
#include "platform/vb/vb.h"

#include <cmath>
#include <gtest/gtest.h>

// Val skips blanks, tabs and line feeds anywhere inside a number, so " 1 615 198th Street" reads
// 1615198. It stops at the first other character, an exponent with no digits is dropped ("1e"
// reads 1), and text with no leading number reads 0.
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
    // An exponent past the range of double gives infinity, not a refusal; ReadNumber reports the
    // same text as OutOfRange.
    EXPECT_TRUE(std::isinf(vb::Val(QStringLiteral("1e309"))));
}

// The reading of every typed number: the leading number, full-width forms as their ASCII characters, commas
// between groups of thousands taken out; a comma between digits anywhere else is unreadable, never a cut.
TEST(Vb, ReadNumberTable) {
    using K = vb::NumberReading::Kind;
    // The cases place the limit at 1e15: 1e15 and -1e15 are numbers, while 1.1e15 and 17 nines are
    // out of range. A comma counts only with a group of exactly three digits behind it, after at
    // most three leading digits, as in 1,000, and a blank may follow it. 1,00, 1,0000 and 1000,000
    // are unreadable; a comma with no digit behind it simply ends the number.
    const struct {
        const char* text;
        K kind;
        double value;
    } cases[] = {
        {"12abc", K::Number, 12},
        {"abc", K::Number, 0},
        {"", K::Number, 0},
        {"1 2 3", K::Number, 123},
        {"1e15", K::Number, 1e15},
        {"-1e15", K::Number, -1e15},
        {"1e309", K::OutOfRange, 0},
        {"-1e309", K::OutOfRange, 0},
        {"1.1e15", K::OutOfRange, 0},
        {"99999999999999999", K::OutOfRange, 0},
        // groups of thousands
        {"1,000", K::Number, 1000},
        {"1,500.50", K::Number, 1500.5},
        {"-12,345,678.9", K::Number, -12345678.9},
        {"1, 000", K::Number, 1000},
        {"1,000kg", K::Number, 1000},
        {"10,000,000,000,000,000", K::OutOfRange, 0},
        {"1,", K::Number, 1}, // no digit behind the comma: the number ends there
        {"1,a", K::Number, 1},
        {"1,00", K::Unreadable, 0},
        {"12,5", K::Unreadable, 0}, // a decimal comma
        {"0,5", K::Unreadable, 0},
        {"1,0000", K::Unreadable, 0},
        {"1000,000", K::Unreadable, 0},
        {"1,000,00", K::Unreadable, 0},
        {"1.5,3", K::Unreadable, 0},
        {"1.000,50", K::Unreadable, 0},
        {"1e3,5", K::Unreadable, 0},
        {",5", K::Number, 0},
        // what an input method gives
        {"12．5", K::Number, 12.5},
        {"3．5", K::Number, 3.5},
        {"１２.５", K::Number, 12.5},
        {"１２．５", K::Number, 12.5},
        {"－３", K::Number, -3},
        {"－0.7", K::Number, -0.7},
        {"＋2.35", K::Number, 2.35},
        {"１，０００", K::Number, 1000},
        {"1，500.50", K::Number, 1500.5},
        {"１２，５", K::Unreadable, 0},
        {"12。5", K::Number, 12.5},
        {"１　０００", K::Number, 1000},
        {"２．３５ｋｇ", K::Number, 2.35},
        {"１ｅ３", K::Number, 1000},
    };
    for (const auto& c : cases) {
        const vb::NumberReading r = vb::ReadNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(r.kind, c.kind) << c.text;
        // Every case that is not a Number expects 0, so the value of a refused reading is checked
        // too.
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
    // Stored values are read as before.
    EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral("1,000")), 1);
    // Unlike ReadNumber, Val widens nothing: 1,000 stops at the comma and reads 1, and full-width
    // digits are no digits at all.
    EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral("１２")), 0);
}

// A date typed whole over a date box: three runs of digits in the box's order of parts, or eight digits.
TEST(Vb, ReadWholeDateTable) {
    // order spells the box's order of parts with y, M and d. Eight digits are split as year, month
    // and day even when the result is no date (20271301 shows 2027-13-01), but with dMy they are
    // left as typed. The year needs four digits and month and day at most two; any non-digit
    // separators, including 年月日, are accepted.
    const struct {
        const char* text;
        const char* order;
        std::optional<QDate> date;
        const char* shown;
    } cases[] = {
        {"2027-01-01", "yMd", QDate(2027, 1, 1), "2027-01-01"},
        {"2027-1-1", "yMd", QDate(2027, 1, 1), "2027-01-01"},
        {"2027/12/31", "yMd", QDate(2027, 12, 31), "2027-12-31"},
        {"2027.3.5", "yMd", QDate(2027, 3, 5), "2027-03-05"},
        {"2027年1月1日", "yMd", QDate(2027, 1, 1), "2027-01-01"},
        {" 20270101 ", "yMd", QDate(2027, 1, 1), "2027-01-01"},
        {"２０２７－０１－０１", "yMd", QDate(2027, 1, 1), "2027-01-01"},
        {"2027-02-30", "yMd", {}, "2027-02-30"},
        {"2027-13-01", "yMd", {}, "2027-13-01"},
        {"20271301", "yMd", {}, "2027-13-01"},
        {"2027-01", "yMd", {}, "2027-01"},
        {"27-01-01", "yMd", {}, "27-01-01"},
        {"2027-001-01", "yMd", {}, "2027-001-01"},
        {"2027-01-01x", "yMd", {}, "2027-01-01x"},
        {"2027", "yMd", {}, "2027"},
        {"", "yMd", {}, ""},
        {"01/02/2027", "dMy", QDate(2027, 2, 1), "2027-02-01"},
        {"01022027", "dMy", {}, "01022027"},
    };
    // On a refusal, shown keeps the typed text, or its split form, so the box can show it again.
    for (const auto& c : cases) {
        const vb::WholeDateReading r =
            vb::ReadWholeDate(QString::fromUtf8(c.text), QString::fromLatin1(c.order));
        EXPECT_EQ(r.date, c.date) << c.text;
        EXPECT_EQ(r.shown, QString::fromUtf8(c.shown)) << c.text;
    }
}

// A typed date names a day that exists or is refused whole: no month or day is moved to another one.
TEST(Vb, ReadDateTakesOnlyADayThatExists) {
    // ReadDate is stricter than ReadWholeDate: full-width digits are refused, and only blanks
    // around the text are dropped. 2024-02-29 is taken but 2025-02-29 is refused, so leap years
    // are checked.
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
    // The number of places comes from the pattern: "0.00" gives 2 and "0" gives 0.
    const vb::Decimals two(QStringLiteral("0.00")), none(QStringLiteral("0")), odd(QStringLiteral("#"));
    // 0.1 + 0.2 is 0.30000000000000004 in binary; rounded must give exactly the double 0.3 for ==
    // to hold.
    EXPECT_EQ(two.rounded(0.1 + 0.2), 0.3);
    EXPECT_EQ(two.rounded(0.1 + 0.2 - 0.3), 0.0);
    // -0.001 rounds to zero without a minus sign, so it cannot show as -0.00.
    EXPECT_FALSE(std::signbit(two.rounded(-0.001)));
    EXPECT_TRUE(two.isZero(0.1 + 0.2 - 0.3));
    EXPECT_FALSE(two.isZero(0.01));
    EXPECT_TRUE(two.equal(0.7 - 0.4, 0.3));
    // less compares after rounding both sides, so 0.7 - 0.4 and 0.3 are both 0.30 and neither is
    // less.
    EXPECT_FALSE(two.less(0.7 - 0.4, 0.3)); // 0.29999999999999993 is no less than 0.3
    EXPECT_TRUE(two.less(0.29, 0.3));
    EXPECT_TRUE(none.isZero(0.4));
    // 2.5 rounds away from zero to 3 here, unlike CInt, which gives 2.
    EXPECT_EQ(none.rounded(2.5), 3);
    EXPECT_EQ(odd.places(), 2); // an unknown pattern counts as "0.00"
}

TEST(Vb, TrimRemovesAsciiSpacesOnly) {
    // Only the ASCII space is taken off both ends; blanks inside are kept.
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // The ideographic space U+3000 is kept at both ends.
    EXPECT_EQ(vb::Trim(QStringLiteral("\u3000a\u3000")), QStringLiteral("\u3000a\u3000"));
    // A leading tab is kept while the trailing space goes.
    EXPECT_EQ(vb::Trim(QStringLiteral("\ta ")), QStringLiteral("\ta"));
}

TEST(Vb, FormatRoundsHalfAwayFromZero) {
    // 2.675 is held in binary a little below 2.675, yet must show 2.68. 0.125 is an exact half and
    // shows 0.13, where half-to-even would give 0.12. -0.001 shows 0.00 with no minus sign.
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
    // In date patterns mm is the month unless it follows hh, so 2026-03-05 shows its 03.
    EXPECT_EQ(vb::Format(d, QStringLiteral("yyyy年mm月dd日")), QStringLiteral("2026年03月05日"));
    EXPECT_EQ(vb::Format(d, QStringLiteral("yyyymmdd")), QStringLiteral("20260305"));
    // Format also takes a date as ISO text.
    EXPECT_EQ(vb::Format(QStringLiteral("2026-03-05"), QStringLiteral("yyyy-mm")), QStringLiteral("2026-03"));
    // After hh, mm is the minutes: 9:07:01 shows 09:07:01.
    EXPECT_EQ(vb::Format(QDateTime(d, QTime(9, 7, 1)), QStringLiteral("hh:mm:ss")),
              QStringLiteral("09:07:01"));
}

TEST(Vb, RoundingModes) {
    // CInt rounds a half to the even integer: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(vb::CInt(2.5), 2);
    EXPECT_EQ(vb::CInt(3.5), 4);
    EXPECT_EQ(vb::CInt(-2.5), -2);
    EXPECT_DOUBLE_EQ(vb::RoundHalfEven(1.6), 2);
    // Str puts a blank in front of zero and positive numbers and drops the zero before the point,
    // so 0.5 shows " .5".
    EXPECT_EQ(vb::Str(5), QStringLiteral(" 5"));
    EXPECT_EQ(vb::Str(-5), QStringLiteral("-5"));
    EXPECT_EQ(vb::Str(0), QStringLiteral(" 0"));
    EXPECT_EQ(vb::Str(0.5), QStringLiteral(" .5"));
    EXPECT_EQ(vb::Str(-0.25), QStringLiteral("-.25"));
    EXPECT_EQ(vb::Str(1234.5), QStringLiteral(" 1234.5"));
    // 0.1 + 0.2 shows " .3", so Str does not print the binary excess of the sum.
    EXPECT_EQ(vb::Str(0.1 + 0.2), QStringLiteral(" .3"));
}

TEST(Vb, AmountsEqualWithinHalfTheLastPlace) {
    // The tolerance is half of one unit in the pattern's last place: 0.005 for "0.00" and 0.5 for
    // "0".
    EXPECT_TRUE(vb::AmountsEqual(0.1 + 0.2, 0.3, QStringLiteral("0.00")));
    // A difference of 0.004 is under 0.005, so the amounts are equal; 0.006 is not.
    EXPECT_TRUE(vb::AmountsEqual(1.004, 1.0, QStringLiteral("0.00")));
    EXPECT_FALSE(vb::AmountsEqual(1.006, 1.0, QStringLiteral("0.00")));
    // A difference of 0.6 is above 0.5.
    EXPECT_FALSE(vb::AmountsEqual(1.6, 1.0, QStringLiteral("0")));
}
