#pragma once
// The lines of the program log as the programs write them, and what a test expects of one.
#include "core/skipped_steps.h"

#include <QFile>
#include <QStringList>

namespace testing_support {

// The lines of the log in the data folder; none when there is no log.
inline QStringList LoggedLines() {
    QFile f(core::ProgramLogPath());
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The lines that tell of the skipped step (its name followed by ": ").
inline QStringList SkippedLines(const QString& step) {
    return LoggedLines().filter(QStringLiteral("skipped ") + step + QStringLiteral(": "));
}

} // namespace testing_support
