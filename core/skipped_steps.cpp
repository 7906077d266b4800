#include "core/skipped_steps.h"

#include "core/edition.h"
#include "core/session.h"
#include "platform/os/program_log.h"

namespace core {

Q_LOGGING_CATEGORY(skippedSteps, "numora.skipped")

QString ProgramLogPath() {
    const QString folder = session().DataPath;
    return folder.isEmpty() ? QString() : folder + edition().logFileName;
}

void InstallProgramLog() {
    os::installProgramLog(ProgramLogPath);
}

void SkipFailedStep(const char* step, const std::exception& e) {
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    const int code = dbError ? dbError->code() : 0;
    const QString text = dbError ? dbError->message() : QString::fromLocal8Bit(e.what());
    qCWarning(skippedSteps).noquote() << QStringLiteral("skipped ") + QString::fromUtf8(step) +
                                             QStringLiteral(": ") + QString::number(code) + u' ' + text;
}

} // namespace core
