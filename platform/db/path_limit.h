#pragma once
// The longest path by which the engine opens a database file, and the names copies are written under
// beside their place: what every path made for a database has to fit.
#include <QString>

namespace db {

// The engine's file layer takes a path of 512 bytes (UTF-8) at most, and refuses a database whose side
// file ("-journal", 8 bytes longer) would not fit in it.
inline constexpr int MaxDatabasePathBytes = 512 - 8;
// The error of a database file opened by a path longer than MaxDatabasePathBytes.
inline constexpr int PathTooLong = 3044;
// A copy is written under its name and this suffix, then renamed into place.
inline const QString CopyTempSuffix = QStringLiteral(".part");

// The bytes of a folder's path as the engine meets it, "/" at its end: absolute, its links followed (as
// it is given, made absolute and clean, when it does not exist).
qsizetype folderPathBytes(const QString& folder);
// The bytes of the path the engine opens a file by: its folder's (folderPathBytes) and its name's.
qsizetype databasePathBytes(const QString& path);
// A DbError of code PathTooLong when the engine cannot open a database at that path.
void requireDatabasePathFits(const QString& path);

} // namespace db
