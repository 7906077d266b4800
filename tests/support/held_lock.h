#pragma once
// The books locked by a second connection of their own: it holds an exclusive lock on the file (no other
// connection reads or writes it) until the object goes. While it is held the program's connections wait
// only briefly before a statement fails as busy, so that a test does not sit out the usual wait.
#include <QString>
#include <memory>

namespace db {
class Database;
}

namespace testing_support {

class HeldLock {
  public:
    // Locks the file of the session's books (opened with the program's password).
    HeldLock();
    // Releases the lock and gives the program's connections their usual wait back.
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    std::unique_ptr<db::Database> holder_;
};

} // namespace testing_support
