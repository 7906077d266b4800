/*
 * Takes a change to the company books through the crash journal. JournalBracket holds a policy and
 * a release callback and provides the steps in order: copy the database into the journal folder,
 * lower the modify flag to "0", change, raise it back to "1". Each step ends the program with the
 * policy's text when it fails. RunJournalled drives one JournalledChange through these steps,
 * calls its optional hooks at each stage and maps every stop, refusal or database error to a
 * JournalOutcome. FlagUpOrEnd and RunGuardedChange are thin callers of the same steps.
 */
#include "company/journal.h"

#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/edition.h"
#include "core/error_messages.h"
#include "core/messages.h"
#include "core/session.h"
#include "platform/db/db_error.h"
#include "platform/os/program.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

#include <stdexcept>

namespace company {

JournalBracket::JournalBracket(JournalPolicy policy, std::function<void()> release)
    : policy_(std::move(policy)), release_(std::move(release)) {}

// Runs before every ending and before failed() decides, so whatever the caller holds is let go
// first.
void JournalBracket::released() const {
    if (release_) release_();
}

// copied_ records the result for mayChange. On failure the copyFailed text is shown if it has one;
// under EndProgram the program then ends with code 1, otherwise the caller gets false.
bool JournalBracket::copy() {
    copied_ = CopyFileToFolder(JournalFolder(), core::session().DatabasePath, companyDatabaseName());
    if (copied_) return true;
    if (!policy_.texts.copyFailed.isEmpty())
        prompts::prompts().message(policy_.texts.copyFailed, prompts::Icon::None, QString());
    if (policy_.afterCopyFailure == AfterCopyFailure::EndProgram) {
        released();
        os::endProgram(1);
    }
    return false;
}

bool JournalBracket::flagDown() {
    if (SetModifyFlag(QStringLiteral("0"))) return true;
    end(policy_.texts.flagDownFailed);
    return false;
}

// Under ReadOnly a failed copy does not end anything, but every later attempt to change is refused
// with the copyFailed message.
bool JournalBracket::mayChange() const {
    if (policy_.afterCopyFailure != AfterCopyFailure::ReadOnly || copied_) return true;
    prompts::prompts().message(policy_.texts.copyFailed, prompts::Icon::None, QString());
    return false;
}

bool JournalBracket::flagUp() {
    if (SetModifyFlag(QStringLiteral("1"))) return true;
    end(policy_.texts.flagUpFailed);
    return false;
}

// lastSteps either names damage, which ends the program with that text, or throws a DbError, which
// is handled as a failed work would be; only when neither happens is the flag raised.
bool JournalBracket::close(const JournalCheck& lastSteps) {
    if (lastSteps) {
        std::optional<QString> damage;
        try {
            damage = lastSteps(*core::session().Db);
        } catch (const db::DbError& e) {
            // Nothing is known about the books: they go back as the policy says.
            (void)failed(e);
            return false;
        }
        if (damage) {
            end(*damage);
            return false;
        }
    }
    return flagUp();
}

void JournalBracket::end(const QString& text) const {
    released();
    core::EndWithMessage(text);
}

// Returns true when the program was ended, and false when the books are untouched and the change
// may report Failed and go on.
bool JournalBracket::failed(const db::DbError& error) const {
    const JournalTexts& t = policy_.texts;
    // The disk-full text is an extra notice shown before the outcome below, not in place of it.
    if (error.code() == db::DiskFull && !t.diskFull.isEmpty()) core::tell(t.diskFull, prompts::Icon::Error);
    if (policy_.afterDatabaseError == AfterDatabaseError::EndFlagDown) {
        end(t.workFailed);
        return true;
    }
    released();
    const core::Edition& e = core::edition();
    // The flag is read back from the file, because the error may have struck before or after it
    // was lowered.
    const QString flag = vb::Trim(ReadModifyFlag(e.journalFlagTable));
    // Whether nothing had changed yet. A change that goes on after such an error does so only while the
    // flag surely reads "1"; one that ends anyway puts the copy back only while it surely reads "0".
    const bool untouched =
        t.endWhenFailedBeforeFlag ? flag != QLatin1String("0") : flag == QLatin1String("1");
    // For example, an empty flag counts as untouched only when endWhenFailedBeforeFlag is set (""
    // is not "0"). Without that setting it is not "1", so the copy is put back.
    if (untouched && !t.endWhenFailedBeforeFlag) {
        core::tell(t.failedBeforeFlag, prompts::Icon::Error);
        return false;
    }
    if (untouched)
        core::EndWithMessage(t.failedBeforeFlag);
    else if (RecoverIfModifyFailed(e.journalFlagTable, e.journalFolderSuffix))
        core::EndWithMessage(t.workFailed);
    else if (core::session().Db)               // a damaged copy has ended the program with its own message
        core::EndWithMessage(t.restoreFailed); // the flag stays "0": the next start tries again
    return true;
}

JournalOutcome RunJournalled(db::Database& db, const JournalledChange& change) {
    if (!change.work) throw std::logic_error("journalled change without work");
    JournalBracket bracket(change.policy, change.release);
    // Lets a stop or a refusal raise the flag again only when this run lowered it.
    bool flagDown = false;
    // A step's stop: the flag back at "1" when it is down (unless kept), then its refusal told.
    const auto stopped = [&](const JournalStep& step) {
        if (step.kind == JournalStep::Kind::Ended) return JournalOutcome::Ended;
        // keepFlagWhenStopped leaves the flag at "0" after a stop; if raising the flag fails, the
        // program ends.
        if (flagDown && !change.keepFlagWhenStopped && !bracket.flagUp()) return JournalOutcome::Ended;
        if (!step.refusal.isEmpty()) core::tell(step.refusal, prompts::Icon::Error);
        return JournalOutcome::Stopped;
    };
    try {
        if (change.beforeCopy) {
            const JournalStep step = change.beforeCopy(db);
            if (step.kind != JournalStep::Kind::Go) return stopped(step);
        }
        // Under EndProgram, copy() has already asked the program to end, and Ended reports that.
        if (!bracket.copy())
            return change.policy.afterCopyFailure == AfterCopyFailure::EndProgram
                       ? JournalOutcome::Ended
                       : JournalOutcome::CopyFailed;
        if (change.afterCopy) {
            const JournalStep step = change.afterCopy(db);
            if (step.kind != JournalStep::Kind::Go) return stopped(step);
        }
        if (!bracket.flagDown()) return JournalOutcome::Ended;
        flagDown = true;
        if (change.whileFlagDown) {
            const JournalStep step = change.whileFlagDown(db);
            if (step.kind != JournalStep::Kind::Go) return stopped(step);
        }
        // Holds the first damage text from beforeCommit or afterCommit. The handle from
        // beforeTransaction is released through its deleter when the inner block closes, and on an
        // exception as well.
        std::optional<QString> damage;
        {
            // Declared before the transaction, so let go after it has ended.
            const std::shared_ptr<void> held =
                change.beforeTransaction ? change.beforeTransaction(db) : nullptr;
            std::optional<db::Transaction> t;
            // Without workInTransaction the work writes directly, so neither beforeCommit damage
            // nor an exception rolls anything back.
            if (change.workInTransaction) t.emplace(db);
            change.work(db);
            if (change.beforeCommit) damage = change.beforeCommit(db);
            // Damage found before the commit skips the commit, and the program then ends with the
            // flag at "0".
            if (!damage && t) t->commit();
        }
        // afterCommit runs only after undamaged work has been committed; its damage cannot be
        // rolled back and ends with the flag down, so the next start restores the copy.
        if (!damage && change.afterCommit) damage = change.afterCommit(db);
        if (damage) {
            bracket.end(*damage);
            return JournalOutcome::Ended;
        }
        if (!bracket.flagUp()) return JournalOutcome::Ended;
        return JournalOutcome::Done;
    } catch (const ChangeRefused& r) {
        // Rolled back: the books are as they were, so the flag goes back to "1".
        if (flagDown && !bracket.flagUp()) return JournalOutcome::Ended;
        if (!r.message.isEmpty()) core::tell(r.message, prompts::Icon::Error);
        return JournalOutcome::Refused;
    } catch (const ChangeFailed& f) {
        bracket.end(f.message);
        return JournalOutcome::Ended;
    } catch (const db::DbError& e) {
        // failed() either ends the program or, when the books are untouched, lets the caller see
        // Failed.
        return bracket.failed(e) ? JournalOutcome::Ended : JournalOutcome::Failed;
    }
}

// Raises the flag outside any change and ends with failedText if it cannot; no release callback is
// set.
bool FlagUpOrEnd(const QString& failedText) {
    JournalPolicy policy;
    policy.texts.flagUpFailed = failedText;
    return JournalBracket(policy).flagUp();
}

GuardedChangeOutcome RunGuardedChange(db::Database& db, const std::function<void(db::Database&)>& work,
                                      const ProductsToCheck& productsToCheck,
                                      const GuardedChangeTexts& texts) {
    JournalledChange change;
    change.policy.texts.copyFailed = texts.backupFailed;
    change.policy.texts.flagDownFailed = texts.flagDown.isEmpty() ? texts.fatal : texts.flagDown;
    change.policy.texts.flagUpFailed = texts.flagUp.isEmpty() ? texts.fatal : texts.flagUp;
    change.policy.texts.workFailed = texts.workFailed;
    change.work = work;
    // The keys are read once the work has run: it may add the products it touched.
    change.afterCommit = [&](db::Database& d) -> std::optional<QString> {
        if (productsToCheck.keys.empty()) return std::nullopt;
        if (!productsToCheck.check)
            throw std::logic_error("guarded change: products to check without a check");
        switch (productsToCheck.check(d, productsToCheck.keys)) {
        case StockCheckResult::Agrees:
            return std::nullopt;
        case StockCheckResult::RebuildFailed:
            // A failed rebuild ends with the edition's abort text instead of this change's fatal
            // text.
            return core::edition().abortOperationText;
        case StockCheckResult::Differs:
            break;
        }
        return texts.fatal;
    };
    switch (RunJournalled(db, change)) {
    case JournalOutcome::Done:
        return GuardedChangeOutcome::Done;
    case JournalOutcome::CopyFailed:
        return GuardedChangeOutcome::BackupFailed;
    case JournalOutcome::Refused:
        return GuardedChangeOutcome::Refused;
    case JournalOutcome::Stopped: // no step can stop it
    case JournalOutcome::Failed:  // every database error ends it
    case JournalOutcome::Ended:
        break;
    }
    return GuardedChangeOutcome::Ended;
}

} // namespace company
