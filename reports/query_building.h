#pragma once
// The condition query: the state of the condition dialog turned into a query over one table. Every row
// names a checked column, one operator of a fixed list and a bound value; the typed condition of the
// advanced option is the one free text: one expression, in brackets, reading its table alone.
#include "core/query_parts.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <chrono>
#include <vector>

namespace reports {

// The period options, numbered as the dialog's option buttons.
enum class PeriodOption { ThisMonth = 0, LastMonth = 1, All = 2, Advanced = 3, Custom = 4 };

// The operator words in the order the operator lists offer them.
const QStringList& operatorWords();
// "=", "<>", ">", ">=", "<", "<=", or empty for any other word.
QString operatorSymbol(const QString& word);

inline const QString CategoryEntry = QStringLiteral("产品类型");
inline const QString AndWord = QStringLiteral("并且");
inline const QString OrWord = QStringLiteral("或者");

struct ConditionRow {
    QString field;        // a column of the table, or 产品类型 (row 0 only)
    QString operatorWord; // one of operatorWords(), or empty
    QString value;        // as the value box shows it (a date as yyyy-mm-dd)
};

struct QueryRequest {
    QString table;
    PeriodOption option = PeriodOption::All;
    std::vector<ConditionRow> rows; // the rows on show; several only under Custom
    bool orRelation = false;        // the relation chosen in the first relation box
    db::BoundSql categoryCondition; // the picked category's levels, for a 产品类型 row
    QString advancedCondition;      // the typed condition of the advanced option
    db::BoundSql suffix;            // " AND ..." after the built condition (never after a typed one)
    QDate workDate;
    QString periodDateField; // the table's last Date column; empty when it has none
};

enum class QueryRefusal {
    None,
    NoField,        // "请正确选择字段！" (a row without field)
    NoOperator,     // "请正确选择运算符！"
    NoCategory,     // "请正确选择“产品类型”！"
    BadCombination, // "搜索条件组合错误！"
    StatementError, // "搜索条件组合错误！错误编码" and the error number
    TooSlow,        // the typed condition ran longer than its time limit
    NoSuchDate,     // a Date row's value is no day that exists: vb::NoSuchDateText with the value
};

struct [[nodiscard]] BuiltQuery {
    QueryRefusal refusal = QueryRefusal::None;
    int row = -1;      // the row a refusal points at
    int errorCode = 0; // StatementError: the database's error number
    QString value;     // NoSuchDate: the value as the row holds it
    core::QueryParts parts;
    bool ok() const { return refusal == QueryRefusal::None; }
};

inline const QString NoFieldText = QStringLiteral("请正确选择字段！");
inline const QString NoOperatorText = QStringLiteral("请正确选择运算符！");
inline const QString NoCategoryText = QStringLiteral("请正确选择“产品类型”！");
inline const QString BadCombinationText = QStringLiteral("搜索条件组合错误！");
inline const QString StatementErrorText = QStringLiteral("搜索条件组合错误！错误编码");
inline const QString TooSlowText = QStringLiteral("查询条件运行时间过长，已停止！请修改条件。");

// Builds the query; names are checked against the database, values bound by their column's type (a
// Double or integer column takes a number, a Date column a day that exists, read as every typed date is).
// Refuses without building anything.
BuiltQuery buildQuery(db::Database& db, const QueryRequest& request);

// The test of a typed condition: refused when empty, when it begins with a number, when it holds ";",
// when the statement it makes is not one read-only statement the database accepts, when it reads
// anything but the queried table or calls anything but a plain function, when it is not one expression
// (so that every statement wrapped around it means what it says), and when reading its first row fails
// or takes longer than the time limit (TooSlow).
BuiltQuery checkAdvancedCondition(db::Database& db, const QString& table, const QString& condition);
// The time the trial count of a typed condition may take (15 seconds unless a test shortens it).
void setConditionTimeLimit(std::chrono::milliseconds limit);
// Throws DbError unless the statement compiles to one statement that reads `table` alone and calls only
// plain functions (NotAuthorized, or the engine's error).
void checkReadsItsTable(db::Database& db, const QString& table, const db::BoundSql& statement);

// The statement of a query sorted by one of its columns (checked; a Memo column cannot be sorted):
// SELECT * FROM table WHERE condition ORDER BY column ASC|DESC.
db::BoundSql sortedStatement(db::Database& db, const core::QueryParts& parts, const QString& column,
                             bool ascending);
// The rows of a query's table under its condition, as the results window reads them: a page at a time,
// counted only when needed, ordered by a column (checked; not a Memo column) or, without one, in the order
// they were entered. The condition goes in brackets, so that it stays one expression.
db::Recordset queryTableRows(db::Database& db, const core::QueryParts& parts, const QString& column = {},
                             bool ascending = true);
// Whether a statement is the query's own: its table's rows under its condition, unsorted.
bool isQueryStatement(db::Database& db, const core::QueryParts& parts, const db::BoundSql& statement);
// One column of the table against another of the same table, both checked, the operator a word of
// operatorWords(): "数量<=最低库存量". Throws db::DbError for a column the table lacks or another word.
db::BoundSql columnComparison(db::Database& db, const QString& table, const QString& left,
                              const QString& operatorWord, const QString& right);

// SELECT * FROM table WHERE condition.
db::BoundSql queryStatement(db::Database& db, const QString& table, const db::BoundSql& condition);

// The last Date column of a table in column order; empty when it has none.
QString periodDateField(db::Database& db, const QString& table);

} // namespace reports
