/*
 * Installs engine hooks on a connection for the life of a guard. OneTableReadGuard sets the
 * connection's authorizer, and TimeLimit sets its progress handler. The engine keeps only one of
 * each per connection, so a second guard of the same kind replaces the first, and either
 * destructor clears the hook entirely.
 */
#include "platform/db/statement_guards.h"

#include "platform/db/database.h"
#include "platform/db/jet_functions.h"

#include <sqlite3.h>

namespace db {

const QStringList& plainFunctions() {
    // The list is built once, on first use, and shared by every later call.
    static const QStringList names = [] {
        QStringList n = {// text
                         "char", "coalesce", "concat", "concat_ws", "glob", "hex", "ifnull", "iif", "instr",
                         "length", "like", "lower", "ltrim", "nullif", "quote", "replace", "rtrim", "substr",
                         "substring", "trim", "typeof", "unicode", "upper", "likely", "unlikely",
                         "likelihood",
                         // numbers
                         "abs", "ceil", "ceiling", "floor", "round", "sign", "mod", "pow", "power", "sqrt",
                         "exp", "ln", "log", "log10", "log2", "pi",
                         // dates
                         "date", "time", "datetime", "julianday", "strftime", "unixepoch",
                         // aggregates
                         "avg", "count", "group_concat", "string_agg", "max", "min", "sum", "total"};
        // The names are lowered so that authorize can match them against a lowered function name.
        for (const QString& jet : jetFunctionNames())
            n << jet.toLower();
        return n;
    }();
    return names;
}

OneTableReadGuard::OneTableReadGuard(Database& db, const QString& table) : db_(db) {
    // The name as stored in the file; authorize compares it case-insensitively.
    table_ = db.storedTableName(table).toUtf8();
    sqlite3_set_authorizer(db_.handle(), &OneTableReadGuard::authorize, this);
}

OneTableReadGuard::~OneTableReadGuard() {
    sqlite3_set_authorizer(db_.handle(), nullptr, nullptr);
}

int OneTableReadGuard::authorize(void* self, int action, const char* a, const char* b, const char* schema,
                                 const char*) {
    // For SQLITE_READ, a is the table and b the column; for SQLITE_FUNCTION, b is the function's
    // name.
    auto* guard = static_cast<OneTableReadGuard*>(self);
    bool allowed = false;
    switch (action) {
    case SQLITE_SELECT:
        // Every SELECT, including a subquery, passes here; the tables it reads are checked
        // separately as SQLITE_READ.
        allowed = true;
        break;
    case SQLITE_READ:
        // Only the main and temp schemas count, so the same table in an attached file is refused;
        // an empty table_ refuses every read.
        allowed = schema && (qstrcmp(schema, "main") == 0 || qstrcmp(schema, "temp") == 0) && a &&
                  !guard->table_.isEmpty() && sqlite3_stricmp(a, guard->table_.constData()) == 0;
        break;
    case SQLITE_FUNCTION:
        allowed = b && plainFunctions().contains(QString::fromUtf8(b).toLower());
        break;
    default:
        break;
    }
    // The flag stays set once a refusal happens, even if later statements compile.
    if (!allowed) guard->denied_ = true;
    return allowed ? SQLITE_OK : SQLITE_DENY;
}

TimeLimit::TimeLimit(Database& db, std::chrono::milliseconds limit) : db_(db), limitMs_(limit.count()) {
    clock_.start();
    // Asked every few thousand steps of the engine: often enough to stop within milliseconds.
    sqlite3_progress_handler(db_.handle(), 4000, &TimeLimit::check, this);
}

TimeLimit::~TimeLimit() {
    sqlite3_progress_handler(db_.handle(), 0, nullptr, nullptr);
}

int TimeLimit::check(void* self) {
    const auto* limit = static_cast<TimeLimit*>(self);
    // A nonzero return interrupts the running statement. The clock runs from construction, so with
    // a 200 ms limit, a statement started at 150 ms is stopped about 50 ms later.
    return limit->clock_.elapsed() > limit->limitMs_ ? 1 : 0;
}

} // namespace db
