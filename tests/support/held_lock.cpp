/*
 * A second connection opens the session's database file and takes BEGIN EXCLUSIVE. The session's
 * Db and AdoConn connections get a 50 ms busy timeout until the destructor closes it.
 */
#include "tests/support/held_lock.h"

#include "core/session.h"
#include "platform/db/database.h"
#include "platform/os/settings_file.h"

#include <sqlite3.h>

namespace testing_support {
namespace {

void setProgramWait(int ms) {
    const auto& s = core::session();
    for (db::Database* d : {s.Db.get(), s.AdoConn.get()})
        if (d) sqlite3_busy_timeout(d->handle(), ms);
}

} // namespace

HeldLock::HeldLock() {
    holder_ = db::Database::open(core::session().Db->path(), os::databasePassword());
    holder_->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    setProgramWait(50);
}

HeldLock::~HeldLock() {
    holder_.reset(); // its transaction ends with the connection
    // Either connection that is null is skipped.
    setProgramWait(db::Database::BusyWaitMs);
}

} // namespace testing_support
