#pragma once
// The stored settings of printing and numbers: the print layout of a document kind (入库报表设置,
// 出库报表设置, 领料报表设置: a first row with the title and footer texts, a last row with the seven
// switches) and the decimal pattern of 小数位数.
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Database;
}

namespace reports {

// Engine numbers of the two failures these settings have of their own.
inline constexpr int NoCurrentRecord = 3021;     // the table holds no row
inline constexpr int InvalidPropertyValue = 380; // a stored pattern that matches no choice

struct PrintLayout {
    QStringList columns;        // in table order
    QString title;              // 报表头 of the first row
    QString footer;             // 报表脚 of the first row
    std::vector<bool> switches; // the last row, one per column
};

// Throws db::DbError: a table that is not there (3078), no row (3021).
PrintLayout ReadPrintLayout(db::Database& db, const QString& table);
// Writes the texts into the first row and the switches into the last ("1"/"0" in the two text columns, 1/0
// in the others), in one transaction. Throws db::DbError; nothing is written then.
void SavePrintLayout(db::Database& db, const QString& table, const QString& title, const QString& footer,
                     const std::vector<bool>& switches);

// The six choices, index = digits after the point.
const QStringList& DecimalPatterns();
// The choice the stored pattern selects: 0 for "0", otherwise its length − 2 (-1 for another single
// character). Throws db::DbError: no row (3021), a length outside the list (380).
int StoredDecimalIndex(db::Database& db);
// Stores the pattern in the first row of 小数位数; throws db::DbError (3021 when there is no row).
void SaveDecimalPattern(db::Database& db, const QString& pattern);
// "已成功设置！…" for the pattern.
QString DecimalSavedMessage(const QString& pattern);

} // namespace reports
