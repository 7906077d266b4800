#pragma once
// Replays head office's change log on another database (a shop's books, or the working copy of a file a
// shop sent): each statement is parsed into table, set list and key list, must be one of the shapes head
// office's writers log, and runs in that parsed form with bound values. One entry outside those shapes
// refuses the whole batch, named by its 编号, and nothing of it is applied.
#include "exchange/change_statement.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace exchange {

// One row of 基础资料修改记录.
struct LogEntry {
    QString number;    // 编号
    QString table;     // 修改表名
    QString statement; // 修改语句
};

// Which entries a side runs; the others are skipped (and still counted as passed).
struct ReplayScope {
    QStringList run;  // the 修改表名 run; empty: every table but those in `skip`
    QStringList skip; // never run
    bool runs(const QString& table) const;
};

// A shop taking in a transfer: everything but the entries for 发出存货.
ReplayScope ShopReceiptScope();
// Head office on a shop's sales file: the entries for 发出存货 and 销售出货.
ReplayScope SalesFileScope();
// Head office on a shop's returns file: the entries for 商品调拔.
ReplayScope ReturnsFileScope();

// Whether a statement is one of the shapes head office's writers log (see docs/design.md).
bool IsWriterShape(const ChangeStatement& s);

struct [[nodiscard]] ReplayResult {
    bool refused = false;
    QString refusedNumber; // 编号 of the entry that refused the batch
    QString message;       // what to tell the user when refused
    int applied = 0;       // entries run
    int skipped = 0;       // entries passed over by the scope
    QString lastNumber;    // 编号 of the last entry given (run or skipped); empty when none
};

// The entries of a log table above a number (text comparison), in 编号 order.
std::vector<LogEntry> ChangeLogAbove(db::Database& db, const QString& logTable, const QString& lastNumber);

// Checks every entry the scope runs, then runs them in 编号 order in one transaction of `target` (a
// savepoint inside the caller's). A refused entry (another shape, a table other than its 修改表名, a
// table or column the target lacks) leaves the target as it was; a database error rolls back and is
// thrown.
ReplayResult ReplayChangeLog(db::Database& target, const std::vector<LogEntry>& entries,
                             const ReplayScope& scope);

} // namespace exchange
