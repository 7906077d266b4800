#pragma once
// A plain text log that a program appends lines to: what went wrong in a step that was passed over.
#include <QString>
#include <QtGlobal>

namespace os {

// Above this size the log becomes "<path>.old" (the one older generation kept) before the next line.
inline constexpr qint64 ProgramLogLimit = 1024 * 1024;

// Appends one line, after the time, to the log at `path`. The file is opened for the line and closed
// again; nothing is written when its folder does not exist, and a log that cannot be written is passed
// over, since the log itself has no one to tell.
void appendToLog(const QString& path, const QString& line);

} // namespace os
