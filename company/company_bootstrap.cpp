#include "company/company_bootstrap.h"
#include "core/error_messages.h"

#include "company/backup_commands.h"
#include "company/company_lock.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/data_files.h"
#include "company/parameter_database.h"
#include "core/edition.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/settings_file.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

#include <QFileInfo>

namespace company {
namespace {

const QString DefaultPattern = QStringLiteral("0.00");

// A load error: its message; then the end of the program, or (an edition whose load goes on after an
// error it cannot name) false, and the load goes on with what it has.
bool fail(int code) {
    auto& s = core::session();
    const QString text = code == db::DiskFull ? core::edition().loadDiskFullText.arg(os::driveOf(s.DataPath))
                                              : core::UnknownErrorText(code);
    prompts::prompts().message(text, prompts::Icon::Error, s.AppTitle);
    if (code != db::DiskFull && core::edition().loadGoesOnAfterError) {
        // The pattern read before the error stays; none read yet, the default.
        if (vb::Trim(s.DecimalPattern).isEmpty()) s.DecimalPattern = DefaultPattern;
        return false;
    }
    s.closeDatabases();
    os::endProgram(0);
    return true;
}

// The pattern of the first row of 小数位数, "0.00" when it is blank; a table without rows keeps the
// pattern there is.
void readDecimalPattern(db::Database& db) {
    auto& s = core::session();
    const QVariant v = db.scalar(QStringLiteral("SELECT 位数 FROM ") + core::tables::DecimalPattern +
                                 QStringLiteral(" ORDER BY rowid LIMIT 1"));
    if (v.isNull() && !vb::Trim(s.DecimalPattern).isEmpty()) return;
    s.DecimalPattern = vb::Trim(v.toString()).isEmpty() ? DefaultPattern : v.toString();
}

db::Schema schemaOfCompany() {
    const auto& s = core::session();
    return core::edition().schema({s.isIndustrial(), s.CompanyName, s.WorkDate});
}

} // namespace

QString CompanyLayoutProblem(const db::Database& db) {
    const auto difference = db::firstLayoutDifference(db, schemaOfCompany());
    return difference ? LayoutDifferenceText(*difference) : QString();
}

QString CompanyCopyProblem(const db::Database& copy, const db::Database& books) {
    if (QString problem = CompanyLayoutProblem(copy); !problem.isEmpty()) return problem;
    for (const db::TableDef& t : schemaOfCompany())
        if (!copy.hasTable(t.name) && books.hasTable(t.name))
            return QStringLiteral("缺少数据表“%1”").arg(t.name);
    return QString();
}

QString DamagedCompanyFileText(const db::Database& db) {
    const auto difference = db::firstLayoutDifference(db, schemaOfCompany());
    if (!difference) return QString();
    return DamagedLayoutText(db.path(), *difference) + NewestBackupHint(db.path(), NewestCompanyBackup());
}

bool LoadCompanyDatabase() {
    auto& s = core::session();
    if (core::edition().hasCompanyKind)
        s.StockOutTable = s.isIndustrial() ? SalesTableIndustrial : SalesTableCommercial;
    // Every path below is built from the company name: it must not lead out of the data folder.
    QString refusal = unusableCompanyNameReason(vb::Trim(s.CompanyName));
    if (refusal.isEmpty() && vb::Trim(s.CompanyName).isEmpty())
        refusal = QStringLiteral("请正确输入：单位名称");
    if (!refusal.isEmpty()) {
        prompts::prompts().message(refusal, prompts::Icon::Error, s.AppTitle);
        os::endProgram(0);
        return false;
    }
    s.DatabasePath = companyDatabasePath();
    // Nothing is written before the folder and the file are known to be usable: a file that is not there
    // or cannot be read is never taken for a new company's empty books.
    const bool exists = QFileInfo::exists(s.DatabasePath);
    QString problem = DataFolderProblem(s.DataPath);
    if (problem.isEmpty() && exists) {
        problem = DataFileProblem(s.DatabasePath);
        // What a crash or a full disk leaves: the backup to take is named.
        if (!problem.isEmpty() && QFileInfo(s.DatabasePath).isFile() && QFileInfo(s.DatabasePath).size() == 0)
            problem += NewestBackupHint(s.DatabasePath, NewestCompanyBackup());
    }
    if (problem.isEmpty() && !exists) {
        if (const QString backup = NewestCompanyBackup(); !backup.isEmpty())
            problem = MissingCompanyFileText(s.DatabasePath, backup);
    }
    if (!problem.isEmpty()) {
        prompts::prompts().message(problem, prompts::Icon::Error, s.AppTitle);
        s.closeDatabases();
        os::endProgram(1);
        return false;
    }
    const QString password = os::databasePassword();
    s.closeDatabases();
    // Before anything is written: another program on this file ends this one untouched.
    if (!LockCompanyFile()) return false;
    try {
        s.Db = db::Database::open(s.DatabasePath, password,
                                  exists ? db::Database::Mode::OpenExisting : db::Database::Mode::CreateNew);
    } catch (const db::DbError& e) {
        if (e.code() == db::DiskFull) {
            fail(e.code());
        } else {
            // A file that cannot be opened is never taken for new books, in either edition.
            prompts::prompts().message(OpenFailureText(s.DatabasePath, e), prompts::Icon::Error, s.AppTitle);
            os::endProgram(1);
        }
        return false;
    }
    // A table the file holds in another shape is refused before anything is added or put back: the
    // statements take columns by name and by position, and would read or book the wrong ones. A journal
    // copy put back passes the same check first.
    QString damage;
    try {
        damage = DamagedCompanyFileText(*s.Db);
    } catch (const db::DbError& e) {
        if (fail(e.code())) return false;
    }
    if (!damage.isEmpty()) {
        prompts::prompts().message(damage, prompts::Icon::Error, s.AppTitle);
        s.closeDatabases();
        os::endProgram(1);
        return false;
    }
    // An unfinished change is undone before anything is written to the books, so that a journal copy that
    // cannot stand in for them leaves them byte for byte as they are (told, the program ended). A file
    // without the flag table has no unfinished change: the table is made below, reading "1".
    try {
        if (s.Db->hasTable(core::edition().journalFlagTable) &&
            !RecoverIfModifyFailed(core::edition().journalFlagTable, core::edition().journalFolderSuffix) &&
            !s.Db)
            return false;
    } catch (const db::DbError& e) {
        if (fail(e.code())) return false;
    }
    // A missing backup folder is no reason to stop: it is only where the manual backup's file dialog
    // starts.
    if (!core::edition().manualBackupFolderSuffix.isEmpty())
        (void)os::makeFolder(companyFolder(core::edition().manualBackupFolderSuffix));
    try {
        db::createMissingTables(*s.Db, schemaOfCompany());
        readDecimalPattern(*s.Db);
    } catch (const db::DbError& e) {
        // The pattern already read stays.
        if (fail(e.code())) return false;
    }
    try {
        s.AdoConn = db::Database::open(s.DatabasePath, password);
        s.JetProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
    } catch (const db::DbError& e) {
        if (fail(e.code())) return false;
    }
    return true;
}

} // namespace company
