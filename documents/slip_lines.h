#pragma once
// The rules of a slip (the transfer slip of head office, the shop's return slip): rows of one table that
// share a nine-digit number, the header repeated on every row. Numbering, the state of a slip in view, the
// close purge of lines that never got a quantity. Plain functions over a DocumentTable.
#include "documents/document_lines.h"
#include "documents/document_table.h"
#include "platform/db/database.h"

#include <QString>
#include <optional>

namespace documents {

// "000000001" … "999999999": text order is number order.
inline const QString LastSlipNumber = QStringLiteral("999999999");
QString FormatSlipNumber(qint64 n);
// Val of a number box ("000000012" → 12).
qint64 SlipNumberValue(const QString& number);

// The highest number in the table (text order, through its index); none while the table has no rows.
std::optional<QString> HighestSlipNumber(db::Database& db, const DocumentTable& t);

// The number a new slip opens on: the highest plus one, "000000001" for an empty table. When the highest
// has reached the last number, `full` is set and `number` is the one before it, so that stepping on
// shows the last slip: no number beyond the limit is ever used.
struct NewSlipNumber {
    QString number;
    bool full = false;
};
NewSlipNumber NextSlipNumber(db::Database& db, const DocumentTable& t);

// The close purge over the whole table: every line of every slip whose quantity is 0 deleted; returns
// the number deleted. Without such a line nothing is written.
int DeleteZeroQuantityLines(db::Database& db, const DocumentTable& t);

} // namespace documents
