#pragma once
// Books whose engine refuses one kind of access to one table: every statement compiled on the connection
// while it lives that reads the table (or adds rows to it) fails as not authorized, as a guard of the
// engine would refuse it. A read refused of one column only fails the statements that read that column.
#include <QByteArray>
#include <QString>

namespace db {
class Database;
}

namespace testing_support {

class RefusedAccess {
  public:
    enum class Kind { Read, Insert };
    RefusedAccess(db::Database& db, const QString& table, Kind kind, const QString& column = QString());
    // The refusal ends with it, unless the program has closed the connection meanwhile.
    ~RefusedAccess();
    RefusedAccess(const RefusedAccess&) = delete;
    RefusedAccess& operator=(const RefusedAccess&) = delete;

  private:
    static int authorize(void* self, int action, const char* a, const char* b, const char* schema,
                         const char* view);
    db::Database& db_;
    QByteArray table_;
    QByteArray column_; // empty: every column
    Kind kind_;
};

} // namespace testing_support
