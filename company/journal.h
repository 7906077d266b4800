#pragma once
// A change under the crash journal, written once: the journal copy of the company file, the flag at "0",
// the work, the flag back at "1", or one of the endings the journal expects. What differs between the
// changes is passed in: the checks before the copy, the questions asked before and while the flag is down,
// what is attached before the transaction, the work, the checks before and after its commit, the message
// of each ending, what follows a failed copy and what follows a database error.
//
// RunJournalled runs one change from its first check to the flag back at "1". JournalBracket is the
// bracket itself, for a change held open across calls (a document window copies at its activation and
// sets the flag back at its close) and for RunJournalled.
#include "core/product_key.h"
#include "platform/db/database.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace company {

// What follows a failed journal copy, after the copy message: go on without a fresh copy (the caller
// decides), refuse every change until a later copy succeeds (a window held open), or end the program.
enum class AfterCopyFailure { GoOn, ReadOnly, EndProgram };

// What follows a database error: end the program with the flag left as it is (the next start puts the
// copy back when it reads "0"), or put the copy back at once and then end (an error before the flag went
// down is told, or ends, by `failedBeforeFlag`).
enum class AfterDatabaseError { EndFlagDown, RestoreAtOnce };

// The messages of a journalled change. Every ending shows its message with the error icon and the title
// `AppTitle` and then ends the program; `copyFailed` is a plain box (no icon, no title).
struct JournalTexts {
    QString copyFailed;     // the journal copy failed; empty: nothing shown
    QString flagDownFailed; // the flag could not be set to "0"
    QString flagUpFailed;   // the flag could not be set back to "1"
    QString workFailed;     // a database error (RestoreAtOnce: after the copy was put back)
    QString restoreFailed;  // RestoreAtOnce: the copy could not be put back; the flag stays "0"
    QString diskFull;       // told before the ending when the error is a full disk; empty: not told
    // RestoreAtOnce, a database error while nothing had changed (the flag reads "1"): told, and the
    // program goes on, or, with `endWhenFailedBeforeFlag`, the program ends with it.
    QString failedBeforeFlag;
    bool endWhenFailedBeforeFlag = false;
};

struct JournalPolicy {
    AfterCopyFailure afterCopyFailure = AfterCopyFailure::GoOn;
    AfterDatabaseError afterDatabaseError = AfterDatabaseError::EndFlagDown;
    JournalTexts texts;
};

// What a step before the work says: go on, stop (its refusal told with the error icon, after the flag is
// back at "1" when it was down), or the step has ended the program itself (nothing follows).
struct JournalStep {
    enum class Kind { Go, Stop, Ended };
    Kind kind = Kind::Go;
    QString refusal; // Stop: empty when the step told, or needs telling, nothing

    static JournalStep go() { return {}; }
    static JournalStep stop(QString refusal = {}) { return {Kind::Stop, std::move(refusal)}; }
    static JournalStep ended() { return {Kind::Ended, {}}; }
    // Go when `ok`, otherwise a stop without words (the step told).
    static JournalStep goIf(bool ok) { return ok ? go() : stop(); }
};
using JournalQuestion = std::function<JournalStep(db::Database&)>;

// A check of the books: nothing when they are right, otherwise the text the program ends with, the flag
// left at "0" so that the next start puts the copy back.
using JournalCheck = std::function<std::optional<QString>(db::Database&)>;

// Thrown by the work to stop the change without harm: everything rolled back, the flag back at "1", the
// message shown (error icon, title `AppTitle`; none when empty), the program goes on.
struct ChangeRefused {
    QString message;
};
// Thrown by a step once the flag is down to end the program with its own message (rolled back, the flag
// left at "0").
struct ChangeFailed {
    QString message;
};

// The bracket of the journal on the open company file (session().Db): the copy and the flag "0" when it
// opens, the flag "1" when it closes, and the endings of the policy. A message of an ending is shown
// after `release` has run (what the caller holds that must go before the program ends or the copy is put
// back: a received file, the rows of a grid).
class JournalBracket {
  public:
    explicit JournalBracket(JournalPolicy policy = {}, std::function<void()> release = {});

    const JournalPolicy& policy() const { return policy_; }

    // The journal copy of the company file. A failed copy shows `copyFailed` and acts by the policy
    // (EndProgram ends the program); false then.
    [[nodiscard]] bool copy();
    // The flag "0"; false when it could not be set (the program ended with `flagDownFailed`).
    [[nodiscard]] bool flagDown();
    // copy() and flagDown(): the activation of a window held open.
    [[nodiscard]] bool open() { return copy() && flagDown(); }
    // Whether the last copy succeeded.
    bool copied() const { return copied_; }
    // Whether a change may be made now: a ReadOnly bracket without a copy shows `copyFailed` and refuses.
    [[nodiscard]] bool mayChange() const;
    // The flag back at "1"; false when it could not be set (the program ended with `flagUpFailed`).
    [[nodiscard]] bool flagUp();
    // The close of a bracket held open: its last steps, which may clean up and check the books (a text
    // ends the program with the flag left at "0"; a database error ends it as the policy says), then
    // the flag "1". False when the program ended.
    [[nodiscard]] bool close(const JournalCheck& lastSteps = {});
    // Ends the program with `text`; the flag keeps its value.
    void end(const QString& text) const;
    // The policy's ending for a database error: a full disk told first; EndFlagDown ends with
    // `workFailed`; RestoreAtOnce puts the copy back and ends with `workFailed` (or `restoreFailed` when
    // it cannot), unless nothing had changed yet (`failedBeforeFlag`). False when the program goes on.
    bool failed(const db::DbError& error) const;

  private:
    void released() const;

    JournalPolicy policy_;
    std::function<void()> release_;
    bool copied_ = false;
};

// One change under the journal, its steps in their order. Only `work` is required.
struct JournalledChange {
    JournalPolicy policy;
    // The checks before the copy; a stop writes nothing.
    JournalQuestion beforeCopy;
    // The checks and questions after the copy, before the flag goes down; a stop leaves the flag as it is.
    JournalQuestion afterCopy;
    // The questions asked while the flag is down, and steps that commit on their own with the flag at
    // "0"; a stop sets the flag back to "1" (or, with `keepFlagWhenStopped`, leaves it at "0" for an
    // outer bracket that holds it down).
    JournalQuestion whileFlagDown;
    bool keepFlagWhenStopped = false;
    // What the work reads through, made before the transaction (the engine attaches a file outside one);
    // the holder is let go once the transaction has ended, committed or not.
    std::function<std::shared_ptr<void>(db::Database&)> beforeTransaction;
    // The change. It runs in one transaction, unless `workInTransaction` is false (a send that writes its
    // file and then marks in its own transaction). A db::DbError ends as the policy says; a ChangeRefused
    // rolls back and stops without harm; a ChangeFailed ends with its own message. Any other exception
    // rolls back and reaches the caller with the flag at "0".
    std::function<void(db::Database&)> work;
    bool workInTransaction = true;
    JournalCheck beforeCommit; // a text rolls the work back and ends the program
    JournalCheck afterCommit;  // a text ends the program with the work kept and the flag at "0"
    // See JournalBracket.
    std::function<void()> release;
};

enum class JournalOutcome {
    Done,       // written and checked; the flag reads "1"
    CopyFailed, // the journal copy failed: told, nothing written, the flag untouched
    Stopped,    // a step stopped (told as it said): nothing of the work written, the flag "1" again or kept
    Refused,    // the work refused (ChangeRefused): rolled back, its message shown, the flag "1" again
    Failed,     // a database error before anything changed: told, the program goes on
    Ended,      // a fatal message was shown and the program ended
};

// Runs `change` on the open company database `db` (session().Db).
[[nodiscard]] JournalOutcome RunJournalled(db::Database& db, const JournalledChange& change);

// The flag set back to "1" after a change made without a copy; false when it could not be set (the
// program ended with `failedText`).
[[nodiscard]] bool FlagUpOrEnd(const QString& failedText);

// ---- a change of several statements, the products it touched checked after it ----

// What a stock check of a set of products finds (stock::CheckStockDistribution).
enum class StockCheckResult { Agrees, Differs, RebuildFailed };
using StockCheck = std::function<StockCheckResult(db::Database&, const std::vector<core::ProductKey>&)>;

// The products whose stock figures must still agree after the work, and the check that compares them.
// The keys are read after the work has run, so the work may add the products it touched.
struct ProductsToCheck {
    std::vector<core::ProductKey> keys;
    StockCheck check; // needed when there are keys
};

enum class GuardedChangeOutcome {
    Done,         // written and checked; the flag reads "1"
    BackupFailed, // the journal copy failed: the caller's message shown, nothing written, the flag untouched
    Refused,      // the work refused (ChangeRefused): rolled back, its message shown, the flag "1" again
    Ended,        // a fatal message was shown and the program ended
};

// The messages of a guarded change; the defaults are those of a master-data record change.
struct GuardedChangeTexts {
    // No icon and no title; the caller decides what follows. Empty: nothing is shown.
    QString backupFailed = QStringLiteral("修改数据失败，请重登陆本系统后再试一次！");
    // The flag could not be set, or the products' warehouse figures and stock totals disagree.
    QString fatal = QStringLiteral("修改数据失败,本系统将自动退出，请重登陆后再试一次！");
    // The work failed with a database error (rolled back).
    QString workFailed = QStringLiteral("修改数据失败，本系统将自动退出，请重登陆后再试一次！");
    // Where a change words them apart: the flag not set to "0" before the work, or not back to "1" after
    // it; empty: `fatal`.
    QString flagDown;
    QString flagUp;
};

// RunJournalled for a change that has no questions: `work` in one transaction, then the stock check of
// `productsToCheck` (products that disagree end with `fatal`, a rebuild that fails with the edition's
// abort message). A failed copy shows `backupFailed` and lets the caller decide; a database error ends
// the program with the flag at "0". Products to check without a check throw std::logic_error after the
// commit, the flag at "0".
[[nodiscard]] GuardedChangeOutcome RunGuardedChange(db::Database& db,
                                                    const std::function<void(db::Database&)>& work,
                                                    const ProductsToCheck& productsToCheck = {},
                                                    const GuardedChangeTexts& texts = {});

} // namespace company
