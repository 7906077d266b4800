/*
 * Turns the condition dialog's request into a bound SELECT over one table, and checks typed or
 * handed-over statements before they run. buildQuery checks the rows first. It then either passes
 * the typed text to checkAdvancedCondition or builds a condition from a month range, "1=1", or one
 * "column operator ?" term per row. That condition is wrapped in double brackets, gets the suffix,
 * and goes through queryStatement. Table and column names go through the database's checked-name
 * calls, and values travel only as bound parameters. compile together with OneTableReadGuard lets
 * the engine judge each statement, and the shared time limit bounds the trial read of a typed
 * condition.
 */
#include "reports/query_building.h"

#include "core/skipped_steps.h"
#include "platform/db/jet_functions.h"
#include "platform/db/statement_guards.h"
#include "platform/vb/vb.h"

#include <sqlite3.h>

#include <cmath>

namespace reports {
namespace {

// A result that holds only the refusal and the row it points at; its parts stay empty, so callers
// test ok() before they use them.
BuiltQuery refused(QueryRefusal why, int row = -1) {
    BuiltQuery b;
    b.refusal = why;
    b.row = row;
    return b;
}

// The match ignores case and the first match wins; a field the table lacks gives Other, which
// boundValue binds as plain trimmed text.
db::FieldType typeOf(const db::ColumnList& columns, const QString& field) {
    for (const auto& c : columns)
        if (c.name.compare(field, Qt::CaseInsensitive) == 0) return c.type;
    return db::FieldType::Other;
}

// The value of a row bound by its column's type; false when the text is no value of that type.
bool boundValue(db::FieldType type, const QString& text, QVariant& out) {
    const QString v = vb::Trim(text);
    switch (type) {
    case db::FieldType::Double:
    case db::FieldType::Long: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Refuses text that is no number, infinities, NaN and any magnitude beyond
        // vb::NumberLimit.
        if (!ok || !std::isfinite(d) || std::fabs(d) > vb::NumberLimit) return false;
        // A Long column binds an integer only when the number has no fraction: "12" binds qint64
        // 12, while "12.5" binds the double 12.5.
        if (type == db::FieldType::Long && d == static_cast<double>(static_cast<qint64>(d)))
            out = static_cast<qint64>(d);
        else
            out = d;
        return true;
    }
    case db::FieldType::Date: {
        // Whatever vb::ReadDate cannot read as a day returns false, which buildQuery reports as
        // NoSuchDate for a Date row.
        const std::optional<QDate> d = vb::ReadDate(v);
        if (!d) return false;
        // The day is bound as ISO text (yyyy-MM-dd), so the database compares days in that text
        // form.
        out = d->toString(Qt::ISODate);
        return true;
    }
    // Text, Memo and every other type bind the trimmed text unchanged.
    default:
        out = v;
        return true;
    }
}

// The condition of one month of the period column, as a range so that an index on it is used.
db::BoundSql monthCondition(db::Database& db, const QString& table, const QString& field,
                            const QDate& anyDay) {
    // Any day in a month gives the first of that month, and the range runs up to, but not
    // including, the first of the next month; addMonths carries December into January of the next
    // year.
    const QDate first(anyDay.year(), anyDay.month(), 1);
    // Throws DbError for a column the table lacks; buildQuery catches it and refuses.
    const QString f = db.checkedColumn(table, field);
    return {QStringLiteral("%1>=? AND %1<?").arg(f),
            {first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate)}};
}

// One statement compiled and let go: the engine's code, whether the text held no second statement,
// whether it only reads, and how many values it takes.
struct Compiled {
    int rc = SQLITE_OK;
    bool single = false;
    bool readOnly = false;
    int parameters = 0;
};

Compiled compile(db::Database& db, const QString& sql) {
    const QByteArray text = db::translateJetSql(sql).toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    Compiled c;
    c.rc = sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &st, &tail);
    // The statement counts as single only when nothing but whitespace follows it, so "a; b" is not
    // single; empty text leaves st null and single false.
    c.single = c.rc == SQLITE_OK && st && tail && QByteArray(tail).trimmed().isEmpty();
    c.readOnly = c.single && sqlite3_stmt_readonly(st);
    c.parameters = st ? sqlite3_bind_parameter_count(st) : 0;
    // The statement is only inspected, never stepped; finalizing a null statement does nothing.
    sqlite3_finalize(st);
    return c;
}

// "column ASC|DESC" with the column checked; a Memo column cannot be sorted.
QString orderTerm(db::Database& db, const QString& table, const QString& column, bool ascending) {
    // The column is checked before its type is looked at, so an unknown column throws the
    // checked-name error rather than the Memo one.
    const QString c = db.checkedColumn(table, column);
    if (typeOf(db.columns(table), column) == db::FieldType::Memo)
        throw db::DbError(3078, QStringLiteral("备注型字段不能排序"));
    return c + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

// Shared by every later check: setConditionTimeLimit replaces it for all calls that follow.
std::chrono::milliseconds conditionTimeLimit = std::chrono::seconds(15);

// The parameters are appended in the same order as the SQL text, so each "?" keeps its value.
void append(db::BoundSql& to, const db::BoundSql& part) {
    to.sql += part.sql;
    to.params += part.params;
}

} // namespace

const QStringList& operatorWords() {
    static const QStringList w = {QStringLiteral("等于"),       QStringLiteral("大于"),
                                  QStringLiteral("大于且等于"), QStringLiteral("小于"),
                                  QStringLiteral("小于且等于"), QStringLiteral("不等于")};
    return w;
}

// Exact match with no trimming, so callers trim the word first.
QString operatorSymbol(const QString& word) {
    static const QList<QPair<QString, QString>> symbols = {
        {QStringLiteral("等于"), QStringLiteral("=")}, {QStringLiteral("不等于"), QStringLiteral("<>")},
        {QStringLiteral("大于"), QStringLiteral(">")}, {QStringLiteral("大于且等于"), QStringLiteral(">=")},
        {QStringLiteral("小于"), QStringLiteral("<")}, {QStringLiteral("小于且等于"), QStringLiteral("<=")},
    };
    for (const auto& [w, s] : symbols)
        if (w == word) return s;
    return {};
}

QString periodDateField(db::Database& db, const QString& table) {
    QString last;
    // Each Date column overwrites the one before, so the last one in column order wins.
    for (const auto& c : db.columns(table))
        if (c.type == db::FieldType::Date) last = vb::Trim(c.name);
    return last;
}

db::BoundSql columnComparison(db::Database& db, const QString& table, const QString& left,
                              const QString& operatorWord, const QString& right) {
    const QString symbol = operatorSymbol(operatorWord);
    // An unknown word throws before either column is checked; no values are bound, so the
    // parameters stay empty.
    if (symbol.isEmpty())
        throw db::DbError(db::NoSuchObject, QStringLiteral("没有此运算符：") + operatorWord);
    const QString t = vb::Trim(table);
    return {db.checkedColumn(t, left) + symbol + db.checkedColumn(t, right), {}};
}

db::BoundSql queryStatement(db::Database& db, const QString& table, const db::BoundSql& condition) {
    // The condition text is inserted as it stands; only the table name is trimmed and checked
    // here.
    return {QStringLiteral("SELECT * FROM ") + db.checkedTable(vb::Trim(table)) + QStringLiteral(" WHERE ") +
                condition.sql,
            condition.params};
}

db::BoundSql sortedStatement(db::Database& db, const core::QueryParts& parts, const QString& column,
                             bool ascending) {
    // The order term is built first, so a Memo or unknown column throws before any statement is
    // made.
    const QString order = orderTerm(db, vb::Trim(parts.table), column, ascending);
    db::BoundSql s = queryStatement(db, parts.table, parts.condition);
    s.sql += QStringLiteral(" ORDER BY ") + order;
    return s;
}

db::Recordset queryTableRows(db::Database& db, const core::QueryParts& parts, const QString& column,
                             bool ascending) {
    const QString table = vb::Trim(parts.table);
    // An empty column gives an empty order, which leaves the rows in the table's own order.
    const QString order = column.isEmpty() ? QString() : orderTerm(db, table, column, ascending);
    return db.table(table, QStringLiteral("(") + parts.condition.sql + QStringLiteral(")"),
                    parts.condition.params, order);
}

bool isQueryStatement(db::Database& db, const core::QueryParts& parts, const db::BoundSql& statement) {
    // An empty condition or table can never be the query's own statement.
    if (parts.condition.isEmpty() || vb::Trim(parts.table).isEmpty()) return false;
    try {
        // Both the SQL text and the parameters must be equal.
        return queryStatement(db, parts.table, parts.condition) == statement;
    } catch (const db::DbError& e) {
        core::SkipFailedStep("query statement: compare", e);
        return false;
    }
}

BuiltQuery checkAdvancedCondition(db::Database& db, const QString& table, const QString& condition) {
    const QString c = vb::Trim(condition);
    // Refuses empty text, text whose leading number vb::Val reads as nonzero, and any ";", before
    // the database is asked at all.
    if (c.isEmpty() || vb::Val(c) != 0 || c.contains(QLatin1Char(';')))
        return refused(QueryRefusal::BadCombination);
    BuiltQuery b;
    b.parts.table = table;
    b.parts.condition = {QStringLiteral("(") + c + QStringLiteral(")"), {}};
    try {
        b.parts.statement = queryStatement(db, table, b.parts.condition);
    } catch (const db::DbError& e) {
        // A name error from queryStatement, such as an unknown table, becomes StatementError
        // carrying the database's code.
        BuiltQuery failed = refused(QueryRefusal::StatementError);
        failed.errorCode = e.code();
        return failed;
    }
    const QString quotedTable = db.checkedTable(vb::Trim(table));
    // The engine decides what the condition may do: read the queried table, call plain functions.
    const db::OneTableReadGuard guard(db, vb::Trim(table));
    // The compile runs while the guard is alive, so the guard sees everything the prepare touches.
    const Compiled whole = compile(db, b.parts.statement.sql);
    // Denial is checked before the engine's code, so a statement the guard refused is reported as
    // BadCombination whatever code compile returned.
    if (guard.denied()) return refused(QueryRefusal::BadCombination);
    if (whole.rc != SQLITE_OK) {
        BuiltQuery failed = refused(QueryRefusal::StatementError);
        failed.errorCode = db::mapEngineCode(whole.rc);
        return failed;
    }
    // A typed condition has no values to bind, so any "?" placeholder is refused.
    if (!whole.single || !whole.readOnly || whole.parameters != 0)
        return refused(QueryRefusal::BadCombination);
    // Sorting, counting, grouping and printing put the bracketed condition into statements of their own:
    // it must stand as one expression wherever it goes (no comment swallowing what follows, no bracket
    // closed early to append a clause).
    const Compiled expression = compile(db, QStringLiteral("SELECT 1 FROM ") + quotedTable +
                                                QStringLiteral(" WHERE NOT ((") + c + QStringLiteral("))"));
    // For example, a condition ending in "-- note" hides the probe's closing brackets, so it fails
    // to compile here.
    if (expression.rc != SQLITE_OK || !expression.single) return refused(QueryRefusal::BadCombination);
    // A trial read of the first row: a condition that fails as soon as it runs is refused here, and one
    // that runs on and on is stopped. The rows are counted once, by the window that shows them.
    try {
        // The limit lasts only for the trial read and ends with this block.
        const db::TimeLimit limit(db, conditionTimeLimit);
        db.rows(QStringLiteral("SELECT 1 FROM (") + b.parts.statement.sql + QStringLiteral(") LIMIT 1"));
    } catch (const db::DbError& e) {
        // An interrupt caused by the time limit becomes TooSlow; every other failure is a
        // StatementError with its code.
        if (e.code() == db::Interrupted) return refused(QueryRefusal::TooSlow);
        BuiltQuery failed = refused(QueryRefusal::StatementError);
        failed.errorCode = e.code();
        return failed;
    }
    // parts.table is the untrimmed name passed in; buildQuery overwrites it with the trimmed one.
    return b;
}

void setConditionTimeLimit(std::chrono::milliseconds limit) {
    conditionTimeLimit = limit;
}

void checkReadsItsTable(db::Database& db, const QString& table, const db::BoundSql& statement) {
    // Same order as in checkAdvancedCondition: compile under the guard, test denial, then the
    // engine's code. It throws instead of refusing, and it does not count parameters, because a
    // handed-over statement brings its own.
    const db::OneTableReadGuard guard(db, vb::Trim(table));
    const Compiled c = compile(db, statement.sql);
    if (guard.denied())
        throw db::DbError(db::NotAuthorized, QStringLiteral("查询语句不只读取一个表：") + statement.sql);
    if (c.rc != SQLITE_OK)
        throw db::DbError(db::mapEngineCode(c.rc), QStringLiteral("查询语句不能执行：") + statement.sql);
    if (!c.single || !c.readOnly)
        throw db::DbError(db::NotAuthorized, QStringLiteral("查询语句不是一个只读语句：") + statement.sql);
}

BuiltQuery buildQuery(db::Database& db, const QueryRequest& r) {
    const QString table = vb::Trim(r.table);
    const bool custom = r.option == PeriodOption::Custom;
    if (custom) {
        // Each row is checked for a field before its operator, and the first failing row is
        // reported: a row 1 without an operator comes before a row 2 without a field.
        for (int i = 0; i < int(r.rows.size()); ++i) {
            if (vb::Trim(r.rows[i].field).isEmpty()) return refused(QueryRefusal::NoField, i);
            if (vb::Trim(r.rows[i].operatorWord).isEmpty()) return refused(QueryRefusal::NoOperator, i);
        }
        if (r.rows.empty()) return refused(QueryRefusal::BadCombination);
        // A category row needs a picked category; under the period options the row takes no part.
        if (vb::Trim(r.rows[0].field) == CategoryEntry &&
            (vb::Trim(r.rows[0].value).isEmpty() || r.categoryCondition.isEmpty()))
            return refused(QueryRefusal::NoCategory, 0);
    }
    // The typed condition ignores rows and suffix; the trimmed table replaces the one
    // checkAdvancedCondition stored.
    if (r.option == PeriodOption::Advanced) {
        BuiltQuery b = checkAdvancedCondition(db, table, r.advancedCondition);
        b.parts.table = table;
        return b;
    }

    BuiltQuery b;
    b.parts.table = table;
    try {
        // The result is discarded; the call only throws for an unknown table before any branch
        // builds.
        db.checkedTable(table);
        db::BoundSql inner;
        switch (r.option) {
        case PeriodOption::ThisMonth:
        case PeriodOption::LastMonth: {
            // A table without a Date column cannot be limited to a month.
            if (r.periodDateField.isEmpty()) return refused(QueryRefusal::BadCombination);
            // LastMonth takes the work date one month back, and monthCondition then spans all of
            // that month.
            const QDate day = r.option == PeriodOption::ThisMonth ? r.workDate : r.workDate.addMonths(-1);
            inner = monthCondition(db, table, r.periodDateField, day);
            break;
        }
        case PeriodOption::All:
            // An always-true condition, so the bracket wrapping and the suffix still make valid
            // SQL.
            inner.sql = QStringLiteral("1=1");
            break;
        // Reached only by Custom, because Advanced returned earlier. With OR, the outer "((" and
        // "))" turn three rows into "((a) OR (b) OR (c))"; with AND they give "((a AND b AND c))".
        // One relation joins all rows.
        default: {
            const db::ColumnList columns = db.columns(table);
            const QString connector = r.orRelation ? QStringLiteral(") OR (") : QStringLiteral(" AND ");
            for (int i = 0; i < int(r.rows.size()); ++i) {
                const ConditionRow& row = r.rows[i];
                if (i > 0) inner.sql += connector;
                // A category row counts only at index 0; its stored SQL is bracketed and keeps its
                // own parameters.
                if (i == 0 && vb::Trim(row.field) == CategoryEntry) {
                    append(inner, {QStringLiteral("(") + r.categoryCondition.sql + QStringLiteral(")"),
                                   r.categoryCondition.params});
                    continue;
                }
                const QString symbol = operatorSymbol(vb::Trim(row.operatorWord));
                const db::FieldType type = typeOf(columns, vb::Trim(row.field));
                QVariant value;
                // An unknown operator word refuses at its row before the value is read.
                if (symbol.isEmpty()) return refused(QueryRefusal::BadCombination, i);
                if (!boundValue(type, row.value, value)) {
                    // An unreadable value in a non-Date row is BadCombination; in a Date row it is
                    // NoSuchDate, with the trimmed value kept for the message.
                    if (type != db::FieldType::Date) return refused(QueryRefusal::BadCombination, i);
                    BuiltQuery noDay = refused(QueryRefusal::NoSuchDate, i);
                    noDay.value = vb::Trim(row.value);
                    return noDay;
                }
                append(inner, {db.checkedColumn(table, vb::Trim(row.field)) + symbol + QStringLiteral("?"),
                               {value}});
            }
        }
        }
        b.parts.condition.sql = QStringLiteral("((");
        append(b.parts.condition, inner);
        b.parts.condition.sql += QStringLiteral("))");
        // The suffix comes after the closing brackets, so it limits the whole OR group: "((a) OR
        // (b)) AND ...".
        if (!r.suffix.isEmpty()) append(b.parts.condition, r.suffix);
        b.parts.statement = queryStatement(db, table, b.parts.condition);
    } catch (const db::DbError& e) {
        // Any name error while building is logged and refused; no row is set.
        core::SkipFailedStep("advanced condition: statement", e);
        return refused(QueryRefusal::BadCombination);
    }
    return b;
}

} // namespace reports
