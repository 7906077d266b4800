#include "core/skipped_steps.h"

#include "core/edition.h"
#include "core/session.h"
#include "platform/os/program_log.h"

#include <QLatin1StringView>

namespace core {

QString ProgramLogPath() {
    const QString& folder = session().DataPath;
    if (folder.isEmpty()) return QString();
    return folder + QStringLiteral("Numora") + edition().name + QStringLiteral(".log");
}

void SkipFailedStep(const char* step, const std::exception& e) {
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    const QString text = dbError ? dbError->message() : QString::fromUtf8(e.what());
    os::appendToLog(ProgramLogPath(), QStringLiteral("skipped %1: %2 %3")
                                          .arg(QString::fromUtf8(step))
                                          .arg(dbError ? dbError->code() : 0)
                                          .arg(text));
}

namespace {

QtMessageHandler previousHandler = nullptr;

void logProgramWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A write that warns on its own does not come back here.
    thread_local bool writing = false;
    const QLatin1StringView category(context.category ? context.category : "");
    if (!writing && type != QtDebugMsg && type != QtInfoMsg &&
        category.startsWith(QLatin1String("numora."))) {
        writing = true;
        os::appendToLog(ProgramLogPath(), category + QStringLiteral(": ") + message);
        writing = false;
    }
    if (previousHandler) previousHandler(type, context, message);
}

} // namespace

void InstallProgramLog() {
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(logProgramWarnings);
        return true;
    }();
    (void)installed;
}

} // namespace core
