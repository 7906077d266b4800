#pragma once
// Steps a window passes over when they fail (a total, a hint, a list shown on load): the failure is not
// shown, it is written to the program's log.
#include "platform/db/db_error.h"

#include <QString>
#include <exception>
#include <utility>

namespace core {

// The program's log in the data folder ("Numorahq.log", "Numorastore.log"); empty while no data folder
// is known.
QString ProgramLogPath();

// Writes "skipped <step>: <number> <engine's text>" to the program's log (the number of a database
// error, else 0). No value of the books is written: the step names what was done, not on what.
void SkipFailedStep(const char* step, const std::exception& e);

// Runs `work`; when it throws an `Error` (a database error unless told), the failure goes to the log and
// the caller goes on. True when the work ran through.
template <class Error = db::DbError, class Work> bool SkipIfFails(const char* step, Work&& work) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const Error& e) {
        SkipFailedStep(step, e);
        return false;
    }
}

} // namespace core
