#pragma once
// The change log for the shops: every rename of master data the shops hold is kept as the statement
// they replay, numbered "00000001" upwards. Entries are written only as `exchange::ChangeStatement`s
// that the codec reads back as they are, so a shop never receives an entry its replay refuses.
#include "exchange/change_statement.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace masterdata {

// The greatest 编号 plus one, eight digits; "00000001" for an empty log. A log that cannot be read
// throws db::DbError: a guessed number would repeat one the shops have run already.
QString NextChangeLogNumber(db::Database& db);

// Puts the statement's text into the row with that number; false (after "在修改时发生错误！") when more
// than one row holds the number. Throws db::DbError when none does, or when `parseChangeStatement`
// would not give the statement back from its text.
[[nodiscard]] bool StoreChangeStatement(db::Database& db, const exchange::ChangeStatement& statement,
                                        const QString& number);

// Adds one complete row: the statement's table and text (placeholder " " first, then the text). Throws
// db::DbError when the row cannot be completed or the text would not be read back, writing nothing.
void AppendChangeLogEntry(db::Database& db, const exchange::ChangeStatement& statement,
                          const QDate& workDate);

} // namespace masterdata
