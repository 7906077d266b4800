#pragma once
// The longest path by which the engine opens a database file, and the names copies are written under
// beside their place: what every path made for a database has to fit.
//
// The engine (SQLCipher 3.4 over SQLite 3.15, its unix file layer) measures the path as it is handed, as
// text: made absolute from the current folder when relative (the folder's physical path, as getcwd gives
// it), nothing cleaned ("..", "." and "//" stay and count), no link among its folders followed. Only a
// link at the file's own name is replaced by what it points to (a relative target put after the link's
// folder as written). A short path through a link to a deep folder opens; a long path through a link to a
// short folder does not. The measures below ask the engine's own file layer for that path.
#include <QString>

namespace db {

// The engine's file layer takes a path of 512 bytes (UTF-8) at most, and refuses a database whose side
// file ("-journal", 8 bytes longer) would not fit in it.
inline constexpr int MaxDatabasePathBytes = 512 - 8;
// The error of a database file opened by a path longer than MaxDatabasePathBytes.
inline constexpr int PathTooLong = 3044;
// A copy is written under its name and this suffix, then renamed into place.
inline const QString CopyTempSuffix = QStringLiteral(".part");

// The bytes of the path the engine opens a file by, as its file layer makes it from `path`.
qsizetype databasePathBytes(const QString& path);
// The bytes that a folder's path takes in the path the engine opens a file of that folder by, "/" at its
// end: the folder as it is written (a "/" added when it has none), absolute; a link of that name is not
// followed, as a file's folders are not.
qsizetype folderPathBytes(const QString& folder);
// A DbError of code PathTooLong when the engine cannot open a database at that path for its length.
void requireDatabasePathFits(const QString& path);

} // namespace db
