/*
 * Registers two SQLite functions: an aggregate that adds a group's values to a start value in seq
 * order, and a scalar rounding function. sumStep only gathers (seq, value) pairs into a
 * heap-allocated Sum whose pointer sits in the engine's aggregate context. sumFinal sorts the
 * pairs, adds them and frees the Sum. Each argument becomes a number through numberOf.
 */
#include "platform/db/ordered_sum.h"

#include "platform/vb/vb.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <memory>
#include <new>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace db {
namespace {

double numberOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(text, sqlite3_value_bytes(v)).toDouble();
    }
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)).toDouble();
    default:
        return 0;
    }
}

double roundedAt(double value, int places) {
    const double r = vb::RoundHalfAway(value, places);
    // r == 0 also holds for -0.0, so returning a literal 0.0 keeps negative zero out of the
    // result.
    return r == 0 ? 0.0 : r;
}

struct Sum {
    double start = 0;
    int places = -1; // no rounding
    std::vector<std::pair<sqlite3_int64, double>> values;
};

// The aggregate's state lives outside the engine's context, which holds only a pointer to it (zero until
// the first row).
Sum** slotOf(sqlite3_context* c, int bytes) {
    return static_cast<Sum**>(sqlite3_aggregate_context(c, bytes));
}

void sumStep(sqlite3_context* c, int argc, sqlite3_value** argv) {
    Sum** slot = slotOf(c, sizeof(Sum*));
    try {
        // A null slot means the engine could not allocate its context; the row is reported as out
        // of memory.
        if (!slot) throw std::bad_alloc();
        // Start and places are read from the group's first row only; later rows' values for them
        // are ignored.
        if (!*slot) {
            *slot = new Sum;
            (*slot)->start = numberOf(argv[0]);
            if (argc > 3) (*slot)->places = sqlite3_value_int(argv[3]);
        }
        (*slot)->values.emplace_back(sqlite3_value_int64(argv[1]), numberOf(argv[2]));
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(c);
    }
}

// Called once per group, also when the statement ends early, so the state is always freed here.
void sumFinal(sqlite3_context* c) {
    Sum** slot = slotOf(c, 0);
    if (!slot || !*slot) {
        sqlite3_result_null(c);
        return;
    }
    const std::unique_ptr<Sum> s(*slot);
    *slot = nullptr;
    // A stable sort keeps rows with equal seq in arrival order. Example: start 10, places 1, pairs
    // (2, 0.04) and (1, 0.04) give 10.04→10.0 and then 10.04→10.0, so 10.0 rather than 10.08.
    std::stable_sort(s->values.begin(), s->values.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    double sum = s->start;
    for (const auto& [seq, value] : s->values)
        sum = s->places >= 0 ? roundedAt(sum + value, s->places) : sum + value;
    sqlite3_result_double(c, sum == 0 ? 0.0 : sum);
}

void roundAt(sqlite3_context* c, int, sqlite3_value** argv) {
    // A null value gives null here, not the 0 that numberOf would give.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(c);
        return;
    }
    sqlite3_result_double(c, roundedAt(numberOf(argv[0]), sqlite3_value_int(argv[1])));
}

} // namespace

void registerOrderedSum(sqlite3* db) {
    // One step and final serve both argument counts; argc tells sumStep whether places was passed.
    for (int args : {3, 4})
        sqlite3_create_function_v2(db, "OrderedSum", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   nullptr, sumStep, sumFinal, nullptr);
    sqlite3_create_function_v2(db, "RoundAt", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, roundAt,
                               nullptr, nullptr, nullptr);
}

} // namespace db
