#pragma once
// A step that a window passes over when it fails, as its rules ask, leaves a line in the program log
// ("<data folder><edition's log name>") and nothing on the screen. Every such step goes through
// `SkipIfFails`; an error of any other step is shown.
#include "platform/db/db_error.h"

#include <QLoggingCategory>
#include <QString>
#include <exception>
#include <utility>

namespace core {

Q_DECLARE_LOGGING_CATEGORY(skippedSteps) // "numora.skipped"

// `DataPath` + the edition's log name; empty while there is no data folder.
QString ProgramLogPath();
// Sends the program's log lines to `ProgramLogPath()`, read at each write. Run once when the program starts.
void InstallProgramLog();

// Logs "skipped <step>: <error number> <engine's text>" (number 0 for an error that is no database error).
void SkipFailedStep(const char* step, const std::exception& e);

// Runs `f`; when it throws `Error` the step is logged and skipped, and false is returned. Any other
// exception goes on to the caller.
template <class Error = db::DbError, class F> bool SkipIfFails(const char* step, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const Error& e) {
        SkipFailedStep(step, e);
        return false;
    }
}

} // namespace core
