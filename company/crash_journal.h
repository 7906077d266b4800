#pragma once
// The crash journal of the company database: one copy of the database taken before a multi-step change,
// a one-row flag table that reads "0" while the change is under way, and the start-up recovery that puts
// the copy back when the program ended with the flag at "0".
//
// A guarded change: CopyFileToFolder(JournalFolder(), DatabasePath, companyDatabaseName()); only when that
// succeeded SetModifyFlag("0"); the change (in one transaction); SetModifyFlag("1").
#include <QString>

namespace company {

// Shown when a journal copy exists but could not be put back, or no copy is there to put back.
inline const QString RestoreFailedText =
    QStringLiteral("上次修改数据没有正常完成，恢复修改前的备份数据失败！");

// `DataPath` + company + "总店_修改数据前备份"
QString JournalFolder();

// Copies a file into a folder (created, one level, when missing) under a new name, replacing a file of that
// name. A copy of the open company database is a consistent copy taken through the engine, so the file
// never catches a write half done. The journal copy carries the books' mark, which is new for each change
// (the one the last change's end wrote, else one written just before the copy) and kept while the flag
// reads "0" (a change under way). True when the copy succeeded; never throws.
[[nodiscard]] bool CopyFileToFolder(const QString& folder, const QString& sourceFile, const QString& newName);

// 成功否 of the first row of the flag table of `Db` (empty without a database). Throws db::DbError when it
// cannot be read.
QString ModifyFlag(const QString& flagTable);
// The same, empty when it cannot be read (the cause is logged). Never throws.
QString ReadModifyFlag(const QString& flagTable);

// Writes the value into the flag table of `Db` (a row is added when it has none) and reads it back; true
// when the table now holds the value. A "1" written after the books changed since the journal copy gives
// them the next change's mark in the same write. Never throws.
[[nodiscard]] bool SetModifyFlag(const QString& value);

// The fatal message, then the end of the program; the flag keeps its value.
void AbortOperation();

// Puts the journal copy back when the flag reads "0": both connections end up open on the restored file and
// the flag reads "1", without a message. A whole copy left finished beside its place (".part") counts as
// the copy. When no copy is there or it cannot be put back the live file stays as it is, the flag stays
// "0" and the user is told. A flag that cannot be read is told with the engine's number, and nothing is
// put back. A copy that is not this change's copy of whole books (a link, a folder, a pipe, the books
// themselves under a second name, nothing that can be read or an empty file at its place; it is cut short
// (it ends inside a page or before its last page, told alike wherever the cut), does not open, fails the
// engine's check, lacks a table of the layout or holds one in another shape; its mark is not the books') is
// not put back: the user is told which copy, why (a copy that cannot be read as such, never as damaged) and
// where the books are, the databases are closed (`Db` empty) and the program ends, the books and the flag
// as they were. A copy and books that both carry no mark (made before the mark) are judged by the other
// rules. True when a copy was put back.
[[nodiscard]] bool RecoverIfModifyFailed(const QString& flagTable, const QString& folderSuffix);

} // namespace company
