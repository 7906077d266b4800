/*
 * Puts a SQLite authorizer on one connection while the object lives. It denies either reads or
 * inserts of one table, matched without regard to case, and for a read optionally only one column.
 * The destructor takes the authorizer off only while the session still holds this connection as
 * `Db` or `AdoConn`.
 */
#include "tests/support/refused_access.h"

#include "core/session.h"
#include "platform/db/database.h"

#include <sqlite3.h>

namespace testing_support {

RefusedAccess::RefusedAccess(db::Database& db, const QString& table, Kind kind, const QString& column)
    : db_(db), table_(table.toUtf8()), column_(column.toUtf8()), kind_(kind) {
    // Statements kept from before are compiled again, and asked again.
    sqlite3_set_authorizer(db_.handle(), &RefusedAccess::authorize, this);
}

RefusedAccess::~RefusedAccess() {
    const auto& s = core::session();
    // Once the session holds neither, the connection may be closed, so its handle is not touched.
    if (s.Db.get() == &db_ || s.AdoConn.get() == &db_) sqlite3_set_authorizer(db_.handle(), nullptr, nullptr);
}

int RefusedAccess::authorize(void* self, int action, const char* a, const char* b, const char*, const char*) {
    const auto* r = static_cast<RefusedAccess*>(self);
    const int refused = r->kind_ == Kind::Read ? SQLITE_READ : SQLITE_INSERT;
    // With `Kind::Insert` on "凭证", an insert into 凭证 is refused, while any read of it, or an
    // insert elsewhere, passes.
    if (action != refused || !a || sqlite3_stricmp(a, r->table_.constData()) != 0) return SQLITE_OK;
    // A read names its column in b.
    if (!r->column_.isEmpty() && (!b || sqlite3_stricmp(b, r->column_.constData()) != 0)) return SQLITE_OK;
    // SQLite asks at compile time, so denying here fails the statement's preparation.
    return SQLITE_DENY;
}

} // namespace testing_support
