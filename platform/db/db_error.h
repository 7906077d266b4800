#pragma once
// The one error type of the database layer: the engine's code mapped to the numbers the windows know.
#include <QString>
#include <stdexcept>

namespace db {

// Numbers the windows give their own messages to.
enum ErrorCode : int {
    DiskFull = 3026,         // the drive is full
    DriveNotReady = 68,      // the file or its folder cannot be reached
    NotValidPassword = 3031, // wrong database password or not a database file
    NoSuchObject = 3078,     // a table or column name that the database does not hold
    Interrupted = 10009,     // a statement stopped before its end (a time limit, a closed list)
    NotAuthorized = 10023,   // a statement doing what its guard does not allow
};

class DbError : public std::runtime_error {
  public:
    DbError(int code, const QString& message)
        : std::runtime_error(message.toStdString()), code_(code), message_(message) {}
    int code() const { return code_; }
    QString message() const { return message_; }

  private:
    int code_;
    QString message_;
};

// Maps an SQLite result code to the number shown to the user.
int mapEngineCode(int sqliteCode);

} // namespace db
