#pragma once
// One change of several statements under the crash journal: the journal copy, the flag at "0", the work
// in one transaction, the stock check of the products it touched, the flag back at "1". Every failure
// shows its message and ends as the journal expects: a failed copy writes nothing and lets the caller
// decide; a refusal of the work rolls it back and sets the flag back to "1"; any later failure ends the
// program with the flag at "0", so the next start puts the copy back.
#include "core/product_key.h"
#include "platform/db/database.h"

#include <QString>
#include <functional>
#include <vector>

namespace core {

// What a stock check of a set of products finds (stock::CheckStockDistribution).
enum class StockCheckResult { Agrees, Differs, RebuildFailed };
using StockCheck = std::function<StockCheckResult(db::Database&, const std::vector<ProductKey>&)>;

// The products whose stock figures must still agree after the work, and the check that compares them.
// The keys are read after the work has run, so the work may add the products it touched.
struct ProductsToCheck {
    std::vector<ProductKey> keys;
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

// Thrown by the work to stop the change without harm: everything rolled back, the flag back at "1", the
// message shown (error icon, title `AppTitle`; none when empty), the program goes on.
struct ChangeRefused {
    QString message;
};
// Thrown by the work to end the program with its own message (rolled back, the flag left at "0").
struct ChangeFailed {
    QString message;
};
// A rebuild failure inside the stock check always ends with AbortOperation's message.

// Runs `work` as a guarded change of the open company database `db` (session().Db). The work runs inside
// one transaction; a db::DbError it throws rolls it back and ends the program, a ChangeRefused or a
// ChangeFailed does what it says. Any other exception rolls the work back and reaches the caller with the
// flag at "0".
[[nodiscard]] GuardedChangeOutcome RunGuardedChange(db::Database& db,
                                                    const std::function<void(db::Database&)>& work,
                                                    const ProductsToCheck& productsToCheck = {},
                                                    const GuardedChangeTexts& texts = {});

} // namespace core
