#pragma once
// Checks of the data folder and of a data file before the program opens or writes them, and the
// messages that end the program when one cannot be used. Each message names the file or folder and the
// cause; nothing is written before it is shown.
#include "platform/db/db_error.h"
#include "platform/db/table_def.h"

#include <QString>

namespace company {

// Why the data folder cannot hold the data files (missing, not a folder, read-only); empty when it can.
[[nodiscard]] QString DataFolderProblem(const QString& folder);
// Why an existing data file cannot be opened as it stands (a folder in its place, 0 bytes, cannot be
// read or written); empty when it can.
[[nodiscard]] QString DataFileProblem(const QString& path);
// Why a database file failed to open, in the user's words ("数据库密码不对或文件已损坏").
QString OpenFailureCause(const db::DbError& e);
// The message for a database file that failed to open.
QString OpenFailureText(const QString& path, const db::DbError& e);
// What the engine's schema calls an object ("table", "index", "view", "trigger"), in the user's words.
QString SchemaObjectWord(const QString& type);
// What a table lacks, holds out of its place or holds of another kind, or a name held by no table:
// "表“…”缺少字段“…”" / "表“…”的字段“…”不在原来的位置" / "表“…”的字段“…”的类型不对（应存数字，却存文字）" /
// "“…”不是数据表（是视图）".
QString LayoutDifferenceText(const db::LayoutDifference& difference);
// A data file one of whose tables differs from its layout (LayoutDifferenceText), refused at its open.
QString DamagedLayoutText(const QString& path, const db::LayoutDifference& difference);
// A journal copy that cannot be put in the books' place: the copy, why (`cause`), and the books, left as
// they are.
QString DamagedJournalCopyText(const QString& copy, const QString& cause, const QString& books);
// A journal copy that cannot be read: the copy, the system's words for why (`cause`), and the books, left as
// they are.
QString UnreadableJournalCopyText(const QString& copy, const QString& cause, const QString& books);
// A company file that is missing although the company has a backup.
QString MissingCompanyFileText(const QString& path, const QString& newestBackup);
// The sentence added to the refusal of a company file that names the company's newest backup; empty
// when it has none.
QString NewestBackupHint(const QString& path, const QString& newestBackup);

} // namespace company
