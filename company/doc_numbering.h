#pragma once
// Head-office document numbers YYYYMMNNNN: the sequence restarts each month, at most 9999 a month.
#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace company {

// The number after `lastNumber` for a document dated `date`: the date's year and month with "0001" when
// the last number is empty or of another year or month, else the last number's sequence plus one. Empty
// when the last number already used 9999 of that month.
QString NextDocNumber(const QString& lastNumber, const QDate& date);

// The greatest number (compared as text, trimmed) in `column` of `table` whose year and month are not
// after the date's; empty when there is none. Table and column must exist.
QString LastDocNumber(db::Database& db, const QString& table, const QString& column, const QDate& date);

// Stepping through the stored numbers up to the date's month (those LastDocNumber looks at), through the
// column's index: the greatest below `from`, the least above it (a number stored with blanks after it
// counts as that number), or the least of all (`from` unused). Trimmed; empty when there is none.
enum class NumberStep { Previous, Next, First };
QString StepDocNumber(db::Database& db, const QString& table, const QString& column, const QString& from,
                      const QDate& date, NumberStep step);

struct [[nodiscard]] NewDocNumber {
    QString lastNumber; // the last number found
    QString number;     // the number for the new document; empty when refused
    QString refusal;    // the message when the working month has no number left
};

// Numbers a new document of a table: only a full working month refuses ("本月已填制了9999张" +
// `documentName` + ",已达到最大限制,不能再填制！", `documentName` "入库单" or "出库单"); a full earlier
// month does not block a later one.
NewDocNumber NumberNewDocument(db::Database& db, const QString& table, const QString& column,
                               const QDate& workDate, const QString& documentName);

} // namespace company
