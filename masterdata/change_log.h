#pragma once
// The change log for the shops: every rename of master data the shops hold is kept as the statement
// they replay, numbered "00000001" upwards.
#include "exchange/change_statement.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace masterdata {

// The greatest 编号 plus one, eight digits; "00000001" for an empty log. A log that cannot be read
// throws db::DbError: a guessed number would repeat one the shops have run already.
QString NextChangeLogNumber(db::Database& db);

// Puts the statement into the row with that number; false (after "在修改时发生错误！") when more than
// one row holds the number. Throws db::DbError when none does.
bool StoreChangeStatement(db::Database& db, const QString& statement, const QString& number);

// Adds one complete row (placeholder " " first, then the statement). Throws db::DbError when the row
// cannot be completed.
void AppendChangeLogEntry(db::Database& db, const QString& table, const QString& statement,
                          const QDate& workDate);

// The same for a change statement: its table and its text.
void AppendChangeLogEntry(db::Database& db, const exchange::ChangeStatement& statement,
                          const QDate& workDate);

} // namespace masterdata
