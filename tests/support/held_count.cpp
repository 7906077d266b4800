/*
 * While a HeldCount lives, the hook registers held() on each worker connection and runs a
 * recursive query that adds a row while held() returns 1. The count therefore spins until
 * release() opens the shared gate or the statement fails.
 */
#include "tests/support/held_count.h"

#include "platform/db/db_error.h"
#include "platform/db/recordset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <sqlite3.h>

namespace testing_support {
namespace {

// held(): true while the gate is shut; a moment's pause each time, so that a held count spins slowly.
void held(sqlite3_context* context, int, sqlite3_value**) {
    const auto* gate = static_cast<const HeldCount::Gate*>(sqlite3_user_data(context));
    QThread::msleep(1);
    sqlite3_result_int(context, gate->open.load() ? 0 : 1);
}

} // namespace

HeldCount::HeldCount() {
    // The lambda copies the shared_ptr, so the gate outlives this object as long as the hook keeps
    // it.
    db::Recordset::setWorkerCountHook([gate = gate_](db::Database& reader) {
        ++gate->reached;
        sqlite3_create_function(reader.handle(), "held", 0, SQLITE_UTF8, gate.get(), held, nullptr, nullptr);
        try {
            reader.scalar(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE held()) "
                               "SELECT count(*) FROM n"));
        } catch (const db::DbError&) {
            ++gate->stopped;
            // Rethrown so the worker count fails as it would otherwise; stopped only records it.
            throw;
        }
    });
}

HeldCount::~HeldCount() {
    release();
    // The hook is cleared before the wait, so no new count is held meanwhile.
    db::Recordset::setWorkerCountHook({});
    awaitNoBackgroundCount();
}

void HeldCount::release() {
    gate_->open = true;
}

bool awaitNoBackgroundCount() {
    QElapsedTimer t;
    t.start();
    while (db::Recordset::backgroundCounts() > 0 && t.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return db::Recordset::backgroundCounts() == 0;
}

} // namespace testing_support
