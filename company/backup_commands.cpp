#include "company/backup_commands.h"

#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/edition.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/settings_file.h"
#include "platform/prompts/busy.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace company {

QString ExitBackupFolder() {
    return companyFolder(core::edition().exitBackupFolderSuffix);
}
QString ManualBackupFolder() {
    return companyFolder(core::edition().manualBackupFolderSuffix);
}

QString PreviousExitBackupName() {
    QString name = companyDatabaseName();
    name.insert(name.lastIndexOf(u'.'), QStringLiteral("_上一次"));
    return name;
}

QString NewestCompanyBackup() {
    const QString name = companyDatabaseName();
    QString newest;
    QDateTime newestTime;
    for (const QString& path : {ExitBackupFolder() + u'/' + name, ExitBackupFolder() + u'/' + PreviousExitBackupName(),
                                JournalFolder() + u'/' + name}) {
        const QFileInfo fi(path);
        if (!fi.isFile() || fi.size() == 0) continue;
        if (newest.isEmpty() || fi.lastModified() > newestTime) {
            newest = path;
            newestTime = fi.lastModified();
        }
    }
    return newest;
}

namespace {

// The last exit copy that is still whole, or an empty text.
QString soundExitCopy() {
    const QString folder = ExitBackupFolder() + u'/';
    for (const QString& name : {companyDatabaseName(), PreviousExitBackupName()}) {
        const QString path = folder + name;
        if (os::fileExists(path) && db::Database::quickCheckFile(path, os::databasePassword()).isEmpty())
            return path;
    }
    return QString();
}

// A damaged file never replaces an exit copy: the user learns which file is damaged and where the last
// whole copy is.
void tellDamaged(const QString& file, const QString& problem) {
    const QString good = soundExitCopy();
    prompts::prompts().message(
        DamagedFileText.arg(QDir::toNativeSeparators(file), problem) +
            (good.isEmpty() ? NoSoundBackupText : SoundBackupText.arg(QDir::toNativeSeparators(good))),
        prompts::Icon::Error, core::session().AppTitle);
}

// The new exit copy is written under a name of its own first and checked page by page; only when it is
// complete and whole does the current copy become the previous one and the new one take its place.
// False when no new copy took the current name and the user has not been told why.
bool writeExitCopy() {
    auto& s = core::session();
    const QString folder = ExitBackupFolder() + u'/';
    const QString current = companyDatabaseName();
    const QString fresh = current + QStringLiteral(".new");
    QString problem;
    {
        // Written and checked page by page, big books take a while: the user sees what the program does.
        const auto notice = prompts::showBusy(ExitCopyNoticeText);
        if (!CopyFileToFolder(ExitBackupFolder(), s.DatabasePath, fresh)) return false;
        problem = db::Database::quickCheckFile(folder + fresh, os::databasePassword());
    }
    if (!problem.isEmpty()) {
        QFile::remove(folder + fresh);
        // The copy holds the file's bytes: the open file is damaged, unless the copy went wrong on the way.
        const QString live = s.Db ? s.Db->quickCheck() : problem;
        if (live.isEmpty())
            tellDamaged(folder + fresh, problem);
        else
            tellDamaged(s.DatabasePath, live);
        return true;
    }
    if (QFileInfo::exists(folder + current) &&
        !os::replaceFile(folder + current, folder + PreviousExitBackupName())) {
        QFile::remove(folder + fresh);
        return false;
    }
    return os::replaceFile(folder + fresh, folder + current);
}

} // namespace

void ExitWithBackup() {
    auto& s = core::session();
    QString flag;
    // A flag that cannot be read makes no copy, which is told as a failed one; its cause goes to the log.
    const bool flagRead = core::SkipIfFails("exit copy: journal flag",
                                            [&] { flag = ModifyFlag(core::edition().journalFlagTable); });
    // With the flag at "0" the previous exit copy stays: it never shows a change half done. The copy makes
    // its folder again when it is missing; without books open (no flag) nothing is made.
    if (!flagRead || (vb::Trim(flag) == QLatin1String("1") && !writeExitCopy()))
        prompts::prompts().message(BackupFailedText + u'\n' + QDir::toNativeSeparators(ExitBackupFolder()),
                                   prompts::Icon::Error, s.AppTitle);
    s.closeDatabases();
    os::endProgram(0);
}

void ManualBackup() {
    auto& s = core::session();
    const QString file = prompts::prompts().saveFileName(BackupDialogTitle, vb::Trim(ManualBackupFolder()),
                                                         BackupFilter, QStringLiteral("mdb"));
    if (file.isEmpty()) return;
    const QFileInfo target(file);
    if (QFileInfo::exists(target.dir().filePath(companyDatabaseName()))) {
        prompts::prompts().message(BackupRefusedText, prompts::Icon::Error, s.AppTitle);
        return;
    }
    if (target.exists() &&
        !prompts::prompts().question(QStringLiteral("文件名：%1已存在！要替换吗？").arg(target.fileName()),
                                     s.AppTitle))
        return;
    // A damaged file is no backup: it could replace a whole one the user keeps there.
    if (s.Db) {
        if (const QString problem = s.Db->quickCheck(); !problem.isEmpty()) {
            tellDamaged(s.DatabasePath, problem);
            return;
        }
    }
    // A copy that fails is told as the failed backup; its cause goes to the log.
    const bool copied = s.Db && core::SkipIfFails("manual backup: copy",
                                                  [&] { s.Db->copyFileTo(target.absoluteFilePath()); });
    if (copied)
        prompts::prompts().message(BackupDoneText, prompts::Icon::Exclamation, s.AppTitle);
    else
        prompts::prompts().message(BackupFailedText, prompts::Icon::Error, s.AppTitle);
}

} // namespace company
