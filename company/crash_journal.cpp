#include "company/crash_journal.h"
#include "core/error_messages.h"

#include "company/company_bootstrap.h"
#include "company/company_paths.h"
#include "company/data_files.h"
#include "core/edition.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "platform/db/path_limit.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/settings_file.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <limits>
#include <optional>

namespace company {
namespace {

bool samePath(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// The last journal copy of the open database: what it was taken from and the file it wrote. A copy whose
// database has not been written since, and whose file is still as written, is taken again by keeping it.
struct JournalCopy {
    QString target; // canonical path
    db::Database::ChangeStamp stamp;
    qint64 size = -1;
    QDateTime modified;
};
JournalCopy lastJournalCopy;

// The path of a file that may not exist yet, through the canonical path of its folder.
QString placeOf(const QString& file) {
    const QFileInfo fi(file);
    return QFileInfo(fi.absolutePath()).canonicalFilePath() + u'/' + fi.fileName();
}

bool isJournalTarget(const QString& target) {
    return placeOf(target) == placeOf(JournalFolder() + u'/' + companyDatabaseName());
}

bool stillCurrent(const JournalCopy& c, const QString& target, const db::Database::ChangeStamp& stamp) {
    const QFileInfo fi(target);
    return c.size >= 0 && c.stamp == stamp && fi.exists() && fi.canonicalFilePath() == c.target &&
           fi.size() == c.size && fi.lastModified() == c.modified;
}

// The mark of the change a journal copy was taken for, in the file's user-version field of the engine's
// header: the books and their copy carry the same mark, so that the recovery knows the copy as the one
// taken when the unfinished change began. Files made before the mark hold 0 or 1 there (1 is written when a
// file is made): no mark.
constexpr int FirstMark = 2;

int markOf(db::Database& d) {
    const int value = d.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    return value >= FirstMark ? value : 0;
}

// A mark this program wrote into the books that no copy carries yet: the next change takes it as it is.
struct FreshMark {
    quint64 connection = 0;
    int mark = 0;
};
std::optional<FreshMark> freshMark;

// Writes a new mark into the books (in the caller's transaction, when one is open); it is fresh once
// committed.
int writeNewMark(db::Database& d) {
    const int mark = QRandomGenerator::system()->bounded(FirstMark, std::numeric_limits<int>::max());
    d.exec(QStringLiteral("PRAGMA user_version = %1").arg(mark)); // a number of ours, not outside input
    return mark;
}

// A new change begins: the books carry a mark no earlier copy carries before the copy is taken from them
// (the one the last change's end wrote, or a new one). While a change is under way (the flag "0"), a copy
// taken again keeps its mark, so that whichever copy a crash leaves in place, the one before or the one
// after, is still known as this change's copy.
void markNewChange(db::Database& d) {
    const QString flagTable = core::edition().journalFlagTable;
    if (d.hasTable(flagTable) && vb::Trim(ModifyFlag(flagTable)) == QLatin1String("0")) return;
    const quint64 connection = d.changeStamp().connection;
    if (freshMark && freshMark->connection == connection && markOf(d) == freshMark->mark) return;
    freshMark = FreshMark{connection, writeNewMark(d)};
}

} // namespace

QString ModifyFlag(const QString& flagTable) {
    auto& s = core::session();
    if (!s.Db) return QString();
    return s.Db
        ->scalar(
            QStringLiteral("SELECT 成功否 FROM %1 ORDER BY rowid LIMIT 1").arg(s.Db->checkedTable(flagTable)))
        .toString();
}

QString ReadModifyFlag(const QString& flagTable) {
    try {
        return ModifyFlag(flagTable);
    } catch (const db::DbError& e) {
        core::SkipFailedStep("journal flag: read", e);
        return QString(); // counts as neither "1" nor "0"
    }
}

QString JournalFolder() {
    return companyFolder(core::edition().journalFolderSuffix);
}

bool CopyFileToFolder(const QString& folder, const QString& sourceFile, const QString& newName) {
    // The name must stay a name inside the folder.
    if (newName.isEmpty() || newName.contains(u'/') || newName.contains(u'\\') ||
        newName == QLatin1String("..") || newName == QLatin1String("."))
        return false;
    if (!os::makeFolder(folder)) return false;
    const QString target =
        folder + (folder.endsWith(u'/') || folder.endsWith(u'\\') ? QString() : QStringLiteral("/")) +
        newName;
    auto& s = core::session();
    if (s.Db && samePath(sourceFile, s.Db->path())) {
        if (samePath(target, s.Db->path())) return false;
        try {
            const bool journal = isJournalTarget(target);
            auto stamp = s.Db->changeStamp();
            if (journal && !s.Db->inTransaction()) {
                if (stillCurrent(lastJournalCopy, target, stamp)) return true;
                markNewChange(*s.Db);
                stamp = s.Db->changeStamp();
            }
            s.Db->copyFileTo(target);
            if (journal) {
                freshMark.reset(); // the copy carries it
                const QFileInfo fi(target);
                lastJournalCopy = {fi.canonicalFilePath(), stamp, fi.size(), fi.lastModified()};
            }
            return true;
        } catch (const db::DbError& e) {
            core::SkipFailedStep("journal copy", e);
            return false; // every caller reports a failed copy in its own words
        }
    }
    return os::copyFile(sourceFile, target);
}

bool SetModifyFlag(const QString& value) {
    auto& s = core::session();
    if (!s.Db) return false;
    try {
        db::Database& db = *s.Db;
        const QString t = db.checkedTable(core::edition().journalFlagTable);
        // A flag that already holds the value is left unwritten, so that nothing changed since the last
        // journal copy still means nothing written.
        const bool holds =
            db.scalar(QStringLiteral("SELECT count(*) > 0 AND sum(成功否 IS NOT ?) = 0 FROM %1").arg(t),
                      {value})
                .toBool();
        if (!holds) {
            // A journal copy taken just before differs from the file only in this flag, which a restore
            // sets anyway: it stays current. Otherwise the end of a change gives the books the next
            // change's mark in the same write, so that the next copy needs no write of its own.
            const auto before = db.changeStamp();
            const bool copyCurrent = lastJournalCopy.stamp == before;
            db::Transaction tx(db);
            if (db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toLongLong() == 0)
                db.exec(QStringLiteral("INSERT INTO %1 (成功否) VALUES (?)").arg(t), {value});
            db.exec(QStringLiteral("UPDATE %1 SET 成功否=?").arg(t), {value});
            const int mark = value == QLatin1String("1") && !copyCurrent ? writeNewMark(db) : 0;
            tx.commit();
            if (mark) freshMark = FreshMark{before.connection, mark};
            if (copyCurrent && !db.inTransaction()) lastJournalCopy.stamp = db.changeStamp();
        }
        return ReadModifyFlag(core::edition().journalFlagTable) == value;
    } catch (const db::DbError& e) {
        core::SkipFailedStep("journal flag: write", e);
        return false; // never raises: every caller ends the program on false
    }
}

void AbortOperation() {
    core::EndWithMessage(core::edition().abortOperationText);
}

namespace {

QString notTheSystemsCopy(const QString& what) {
    return what + QStringLiteral("，不是本系统复制的备份文件");
}

// The engine's number of a file that ends before its last page or whose pages do not hold what they say.
constexpr int Corrupt = 10000 + 11;

QString incompleteOrDamaged() {
    return QStringLiteral("文件不完整或已损坏（错误编号：%1）").arg(Corrupt);
}

// Why a journal copy cannot stand in for the books, as the message that tells it: it cannot be read; it is
// no regular file, the books themselves under another name or an empty file, is cut short, does not open
// with the password, fails the engine's check of its pages, lacks a table the books hold or holds one in
// another layout (CompanyCopyProblem), or is not the copy taken when the unfinished change began (its mark
// is not the books'). Empty when it can, `source` then open on it. What stands at the copy's place is
// looked at before anything opens it.
QString copyRefusal(const QString& copy, db::Database& books, std::unique_ptr<db::Database>& source) {
    const auto unreadable = [&](int error) {
        return UnreadableJournalCopyText(copy, os::systemErrorText(error), books.path());
    };
    const auto damaged = [&](const QString& cause) {
        return DamagedJournalCopyText(copy, cause, books.path());
    };
    int error = 0;
    const os::FileKind kind = os::fileKindAt(copy, &error);
    if (kind == os::FileKind::Unreachable) return unreadable(error);
    if (kind != os::FileKind::Regular)
        return damaged(notTheSystemsCopy(QStringLiteral("它是一个%1").arg(os::fileKindWord(kind))));
    // Put back onto itself, the books would stay as the unfinished change left them.
    if (const auto id = os::fileIdentityAt(copy); id && id == os::fileIdentityAt(books.path()))
        return damaged(notTheSystemsCopy(QStringLiteral("它就是数据文件本身（同一个文件的另一个名字）")));
    qint64 size = 0;
    {
        const os::RegularFile file(copy, os::RegularFile::Links::Refuse);
        if (!file.isOpen())
            return file.error() ? unreadable(file.error())
                                : damaged(notTheSystemsCopy(
                                      QStringLiteral("它是一个%1").arg(os::fileKindWord(file.kind()))));
        if (file.size() == 0) return damaged(QStringLiteral("文件是空的（0字节）"));
        size = file.size();
    }
    try {
        // The engine writes whole pages of the books' size: a copy that ends inside one was cut short, as
        // one that ends before its last page is, which the engine finds at the open. Cut inside its first
        // page, the engine could not tell it from a wrong password.
        const qint64 page = books.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        if (page > 0 && size % page != 0) return damaged(incompleteOrDamaged());
        source = db::Database::open(copy, os::databasePassword(), db::Database::Mode::ReadOnly);
        if (!source->quickCheck().isEmpty())
            return damaged(QStringLiteral("文件内容已损坏，没有通过完整性检查"));
        if (const QString problem = CompanyCopyProblem(*source, books); !problem.isEmpty())
            return damaged(problem);
        if (markOf(*source) != markOf(books))
            return damaged(QStringLiteral(
                "它不是这次修改开始时从数据文件复制的备份（可能是别的单位的数据，或以前的备份）"));
        return QString();
    } catch (const db::DbError& e) {
        if (e.code() == Corrupt) return damaged(incompleteOrDamaged());
        return damaged(QStringLiteral("不能打开（%1，错误编号：%2）").arg(OpenFailureCause(e)).arg(e.code()));
    }
}

} // namespace

bool RecoverIfModifyFailed(const QString& flagTable, const QString& folderSuffix) {
    auto& s = core::session();
    QString flag;
    try {
        flag = ModifyFlag(flagTable);
    } catch (const db::DbError& e) {
        // Whether a change was left unfinished is not known: told, nothing is put back.
        core::ShowUnknownError(e.code());
        return false;
    }
    if (vb::Trim(flag) != QLatin1String("0")) return false;
    // A copy the engine cannot open at its place is not damaged: it is told as the folder's path, and
    // left for the program started from a shorter folder.
    if (ToldFolderTooLong()) {
        s.closeDatabases();
        os::endProgram(1);
        return false;
    }
    const QString copy = companyFolder(folderSuffix) + u'/' + companyDatabaseName();
    // A copy finished but not yet in its place (an older release removed the old copy first and could be
    // stopped before the rename) still holds the database as the change began: when it is a whole file it
    // takes its place, and is then judged as the copy.
    const QString finished = copy + db::CopyTempSuffix;
    if (os::fileKindAt(copy) == os::FileKind::Missing && os::fileKindAt(finished) == os::FileKind::Regular &&
        QFileInfo(finished).size() > 0 &&
        db::Database::quickCheckFile(finished, os::databasePassword()).isEmpty())
        (void)os::replaceFile(finished, copy); // one that does not take its place leaves no copy: told below
    bool restored = false;
    if (os::fileKindAt(copy) != os::FileKind::Missing) {
        // The copy is checked as the books are at their open, and put back from the connection checked.
        std::unique_ptr<db::Database> source;
        if (const QString refusal = copyRefusal(copy, *s.Db, source); !refusal.isEmpty()) {
            source.reset();
            prompts::prompts().message(refusal, prompts::Icon::Error, s.AppTitle);
            s.closeDatabases();
            os::endProgram(1);
            return false;
        }
        // The report connection is closed so that the engine can replace the file's content in one write.
        s.AdoConn.reset();
        // The recovery goes on past a failing step. A restore that fails leaves the live file as it was and
        // is told below; a print that needs the report connection says so.
        restored = core::SkipIfFails("journal recovery: restore", [&] { s.Db->restoreFrom(*source); });
        source.reset();
        core::SkipIfFails("journal recovery: report connection",
                          [&] { s.AdoConn = db::Database::open(s.Db->path(), os::databasePassword()); });
    }
    if (restored && SetModifyFlag(QStringLiteral("1"))) return true;
    prompts::prompts().message(RestoreFailedText, prompts::Icon::Error, s.AppTitle);
    return false;
}

} // namespace company
