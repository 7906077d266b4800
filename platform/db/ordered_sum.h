#pragma once
// Sums made inside statements in a given order, for set-based stock moves that must come out as a move
// line by line would, registered on every connection:
//   OrderedSum(start, seq, value)          start plus every value of the group, added in seq order;
//   OrderedSum(start, seq, value, places)  the same, rounded half away from zero at `places` decimals
//                                          after each addition;
//   RoundAt(value, places)                 value rounded half away from zero at `places` decimals.
// A value reads as a number as QVariant::toDouble reads it (null and a text that is no number: 0). No
// negative zero comes out. OrderedSum over no rows is null.
struct sqlite3;

namespace db {
void registerOrderedSum(sqlite3* db);
} // namespace db
