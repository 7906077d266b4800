#pragma once
// Printed columns fitted to the values they print: the width a text needs on one line, the width a
// column's values need, and room taken from columns or handed out among them. Every design that fits its
// columns to its rows (the table report, the printed documents) measures and shares room here. Twips.
#include "platform/report/report_data.h"
#include "platform/report/report_design.h"

#include <QString>
#include <vector>

namespace report {

// The width a box needs to hold the text on one line, its inset on each side included.
int neededWidth(const Font& font, const QString& text);

// The width the box needs to hold each value of its field in `rows` on one line, as it prints them: that
// of the widest; 0 when there are no rows or the rows lack the field.
int valuesWidth(const Element& box, const ReportData& rows);

// Takes `wanted` twips from the columns `from` (positions in `widths`), the widest first: they are cut
// down to one level, none below its `least`. Returns what they could not give.
[[nodiscard]] int giveUpRoom(std::vector<int>& widths, const std::vector<int>& least,
                             const std::vector<int>& from, int wanted);

// Widens the columns short of what they `need` by `room`, evenly: each gets what it lacks or the same
// share of the room as every other column that lacks more; the twips a share leaves go one each to the
// first of those.
void widen(std::vector<int>& widths, const std::vector<int>& need, int room);

} // namespace report
