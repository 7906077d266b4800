#pragma once
// The two commands of the system menu that look after the company database file as a whole: the exit,
// which leaves a copy of a consistent database behind, and the manual backup to a file the user names.
#include <QString>

namespace company {

inline const QString BackupDialogTitle = QStringLiteral("数据另存为......");
inline const QString BackupFilter = QStringLiteral("数据库文件(*.mdb)");
inline const QString BackupRefusedText = QStringLiteral("不能将数据备份到该目录下！请选择其他目录。");
inline const QString BackupDoneText = QStringLiteral("数据已成功备份！");
inline const QString BackupFailedText = QStringLiteral("数据备份失败！");
// Shown while the exit copy is written and checked.
inline const QString ExitCopyNoticeText = QStringLiteral("正在备份数据，请稍候……");

// Told at the exit when the database file (or the copy just taken of it) is damaged: %1 the file, %2
// what the engine found; then where the last whole exit copy is, or that there is none.
inline const QString DamagedFileText =
    QStringLiteral("数据文件已损坏，退出前的备份没有用它替换：\n%1\n（%2）\n");
inline const QString SoundBackupText = QStringLiteral("最近一次完好的备份是：\n%1");
inline const QString NoSoundBackupText = QStringLiteral("没有找到完好的备份。");

// `DataPath` + company + "总店_退出前数据备份"
QString ExitBackupFolder();
// `DataPath` + company + "总店_数据备份"
QString ManualBackupFolder();

// The previous exit copy, kept beside the newest one: "<company>进销存数据_上一次.mdb".
QString PreviousExitBackupName();
// The newest of the company's exit copies and journal copy, or an empty text when it has none.
QString NewestCompanyBackup();

// Copies the database into the exit-backup folder when the journal flag reads "1", closes both connections
// and ends the program. A copy that fails, or a flag that cannot be read, is told ("数据备份失败！" and the
// folder) and the program still ends. The exit
// copy it replaces is kept as the previous one (one generation), so one bad exit cannot take the last
// good copy with it. A copy that fails the engine's check of its pages replaces nothing: the user is told
// which file is damaged and where the last whole copy is. While the copy is written and checked, the
// notice ExitCopyNoticeText shows (prompts::showBusy).
void ExitWithBackup();

// Asks for a file name and copies the open database there; refuses a folder that holds a file of the live
// database's name (the data folder and the company's backup folders), and a database that fails the
// engine's page check (told as at the exit).
void ManualBackup();

} // namespace company
