/*
 * Names the program's log file in the data folder and appends one line there for each failed step
 * a window passed over.
 */
#include "core/skipped_steps.h"

#include "core/edition.h"
#include "core/session.h"
#include "platform/os/program_log.h"

namespace core {

QString ProgramLogPath() {
    const QString& folder = session().DataPath;
    if (folder.isEmpty()) return QString();
    // DataPath already ends in "/", so "D:/data/" with the edition name "hq" gives
    // "D:/data/Numorahq.log".
    return folder + QStringLiteral("Numora") + edition().name + QStringLiteral(".log");
}

void SkipFailedStep(const char* step, const std::exception& e) {
    // A database error gives its own message and number; any other exception gives its what() text
    // and 0.
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    const QString text = dbError ? dbError->message() : QString::fromUtf8(e.what());
    os::appendToLog(ProgramLogPath(), QStringLiteral("skipped %1: %2 %3")
                                          .arg(QString::fromUtf8(step))
                                          .arg(dbError ? dbError->code() : 0)
                                          .arg(text));
}

} // namespace core
