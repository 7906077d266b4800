#pragma once
// The program log: a text file of the errors the program passed over without a message (a step a window
// skips when it fails, a clean-up in a destructor). It holds the step, the error number and the engine's
// text, never a value of the books or a secret, and nothing of it is shown.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace os {

// Past this size the log becomes "<log>.old" (one generation) and a new log begins.
inline constexpr qint64 ProgramLogCap = 1024 * 1024;

// Appends `line` and a line end to the file `path`, opened for this write only. Nothing is written when
// `path` is empty or its folder does not exist. A file that the line would take past the cap first
// replaces "<path>.old".
void appendToLog(const QString& path, const QString& line);

// From now on the warnings of the logging categories "numora.*" are appended to the file that `where`
// names at the time of each write (empty: nothing is written), as "<date time> <category>: <text>"; every
// message also goes on to the handler that was installed before.
void installProgramLog(std::function<QString()> where);

} // namespace os
