#pragma once
// Limits on what a statement typed by the user may do, enforced by the engine while they live.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <chrono>

namespace db {

class Database;

// While it lives, a statement compiled on the connection may read the columns of one table and call
// the plain functions of plainFunctions(), nothing else: another table, the engine's own tables, a
// pragma, a write, attach, a recursive sub-query or any other function fails to compile ("not
// authorized": an error of the engine when compiling, and denied()). Only compiling is checked: a
// statement keeps working after the guard.
class OneTableReadGuard {
  public:
    OneTableReadGuard(Database& db, const QString& table);
    ~OneTableReadGuard();
    OneTableReadGuard(const OneTableReadGuard&) = delete;
    OneTableReadGuard& operator=(const OneTableReadGuard&) = delete;
    // Whether it refused something since it began (the engine reports such a refusal as a plain error).
    bool denied() const { return denied_; }

  private:
    static int authorize(void* self, int action, const char* a, const char* b, const char* schema,
                         const char* view);
    Database& db_;
    QByteArray table_; // the table's name as the database holds it
    bool denied_ = false;
};

// The functions such a statement may call, in lower case: the engine's plain scalar and aggregate
// functions (text, number, date) and the registered Jet functions.
const QStringList& plainFunctions();

// While it lives, the statements running on the connection may take `limit` in all; then the running
// one stops with DbError(Interrupted).
class TimeLimit {
  public:
    TimeLimit(Database& db, std::chrono::milliseconds limit);
    ~TimeLimit();
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

  private:
    static int check(void* self);
    Database& db_;
    qint64 limitMs_;
    QElapsedTimer clock_;
};

} // namespace db
