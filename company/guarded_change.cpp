/*
 * Runs a guarded change in this order: journal copy, modify flag set to "0", the work in one
 * transaction, an optional stock check, flag set back to "1". A failed copy returns to the caller.
 * A refusal restores the flag. Every other failure ends through endWith with the flag left at "0".
 */
#include "company/guarded_change.h"

#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/error_messages.h"
#include "core/messages.h"
#include "core/session.h"
#include "platform/prompts/prompts.h"

#include <stdexcept>

namespace core {
namespace {

// Pairs the ending message with the Ended outcome, so each fatal path is a single return.
GuardedChangeOutcome endWith(const QString& text) {
    EndWithMessage(text);
    return GuardedChangeOutcome::Ended;
}

} // namespace

GuardedChangeOutcome RunGuardedChange(db::Database& db, const std::function<void(db::Database&)>& work,
                                      const ProductsToCheck& productsToCheck,
                                      const GuardedChangeTexts& texts) {
    if (!CopyFileToFolder(JournalFolder(), session().DatabasePath, companyDatabaseName())) {
        if (!texts.backupFailed.isEmpty())
            ui::prompts().message(texts.backupFailed, ui::Icon::None, QString());
        return GuardedChangeOutcome::BackupFailed;
    }
    // An empty specific text falls back to fatal.
    const QString flagDown = texts.flagDown.isEmpty() ? texts.fatal : texts.flagDown;
    const QString flagUp = texts.flagUp.isEmpty() ? texts.fatal : texts.flagUp;
    if (!SetModifyFlag(QStringLiteral("0"))) return endWith(flagDown);
    try {
        db::Transaction t(db);
        work(db);
        // Reached only when the work returns normally; any exception skips the commit.
        t.commit();
    } catch (const ChangeRefused& r) {
        // Rolled back: the database is as it was, so the flag goes back to "1".
        if (!SetModifyFlag(QStringLiteral("1"))) return endWith(flagUp);
        if (!r.message.isEmpty()) tell(r.message, ui::Icon::Error);
        return GuardedChangeOutcome::Refused;
    } catch (const ChangeFailed& f) {
        return endWith(f.message);
    } catch (const db::DbError&) {
        // Rolled back: the database is as it was; the flag stays "0" and the next start puts the copy back.
        return endWith(texts.workFailed);
    }
    // The check runs after the commit, so a Differs verdict cannot undo the change. The program
    // ends with the flag at "0", which leaves the restore to the next start.
    if (!productsToCheck.keys.empty()) {
        if (!productsToCheck.check)
            throw std::logic_error("guarded change: products to check without a check");
        switch (productsToCheck.check(db, productsToCheck.keys)) {
        case StockCheckResult::Agrees:
            break;
        case StockCheckResult::RebuildFailed:
            // AbortOperation gives its own message, so none of this change's texts is used.
            AbortOperation();
            return GuardedChangeOutcome::Ended;
        case StockCheckResult::Differs:
            return endWith(texts.fatal);
        }
    }
    if (!SetModifyFlag(QStringLiteral("1"))) return endWith(flagUp);
    return GuardedChangeOutcome::Done;
}

} // namespace core
