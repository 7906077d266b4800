// Printed columns fitted to their values: the widths their values need, and room taken from columns or
// handed out among them.
#include "platform/report/column_fit.h"

#include <gtest/gtest.h>

namespace {

using namespace report;

// The widest first, down to one level, none below its least; a twip left over stays with the first column
// cut to the level.
TEST(ColumnFit, RoomIsGivenUpByTheWidestColumnsFirst) {
    struct Case {
        const char* what;
        std::vector<int> widths, least, from;
        int wanted;
        std::vector<int> after;
        int notGiven;
    } cases[] = {
        {"down to one level", {1000, 600, 300}, {200, 200, 200}, {0, 1, 2}, 500, {550, 550, 300}, 0},
        {"a twip over the level", {1000, 600, 300}, {200, 200, 200}, {0, 1, 2}, 501, {550, 549, 300}, 0},
        {"each down to its least", {1000, 600, 300}, {900, 500, 300}, {0, 1, 2}, 500, {900, 500, 300}, 300},
        {"only the columns named", {1000, 600, 300}, {200, 200, 200}, {1, 2}, 100, {1000, 500, 300}, 0},
        {"nothing wanted", {1000, 600, 300}, {200, 200, 200}, {0, 1, 2}, 0, {1000, 600, 300}, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(giveUpRoom(c.widths, c.least, c.from, c.wanted), c.notGiven);
        EXPECT_EQ(c.widths, c.after);
    }
}

// Each column short of its need gets what it lacks or the same share as every other that lacks more; the
// twips a share leaves go to the first of those.
TEST(ColumnFit, RoomIsSharedEvenlyAmongTheColumnsThatLackIt) {
    struct Case {
        const char* what;
        std::vector<int> widths, need;
        int room;
        std::vector<int> after;
    } cases[] = {
        {"room for all", {100, 100, 100}, {300, 150, 100}, 1000, {300, 150, 100}},
        {"an even share", {100, 100, 100}, {300, 150, 100}, 60, {130, 130, 100}},
        {"one gets what it lacks", {100, 100, 100}, {300, 150, 100}, 120, {170, 150, 100}},
        {"a twip the share leaves", {100, 100, 100}, {300, 300, 50}, 121, {161, 160, 100}},
        {"no room", {100, 100}, {300, 300}, 0, {100, 100}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        widen(c.widths, c.need, c.room);
        EXPECT_EQ(c.widths, c.after);
    }
}

// A column's values need the width of the widest as printed (in its format); no rows or no such field
// need none.
TEST(ColumnFit, ValuesNeedTheWidthOfTheWidestAsPrinted) {
    const Font font{QStringLiteral("宋体"), 10.5, false};
    Element box = textBox(QStringLiteral("Text1"), 0, 0, 900, 255, QStringLiteral("数量"), font);
    ReportData rows;
    rows.fields = QStringList{QStringLiteral("数量")};
    rows.rows = {{0.7}, {2.35}, {0.7}, {QVariant()}};
    EXPECT_NEAR(valuesWidth(box, rows), neededWidth(font, QStringLiteral("2.35")), 1);
    box.format = QStringLiteral("0.000");
    EXPECT_NEAR(valuesWidth(box, rows), neededWidth(font, QStringLiteral("2.350")), 1);
    EXPECT_GT(valuesWidth(box, rows), neededWidth(font, QStringLiteral("2.35")));
    box.dataField = QStringLiteral("单价");
    EXPECT_EQ(valuesWidth(box, rows), 0);
    box.dataField = QStringLiteral("数量");
    rows.rows.clear();
    EXPECT_EQ(valuesWidth(box, rows), 0);
}

} // namespace
