#include "platform/os/program_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

namespace os {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

std::function<QString()>& logPlace() {
    static std::function<QString()> where;
    return where;
}

QtMessageHandler& previousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

void writeLocked(const QString& path, const QString& line) {
    if (path.isEmpty()) return;
    const QFileInfo file(path);
    if (!file.absoluteDir().exists()) return;
    const QByteArray bytes = line.toUtf8() + '\n';
    if (file.exists() && file.size() > 0 && file.size() + bytes.size() > ProgramLogCap) {
        const QString old = path + QStringLiteral(".old");
        QFile::remove(old);
        QFile::rename(path, old);
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    f.write(bytes);
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A write that warns on its own way (a file that cannot be opened) does not come back here.
    thread_local bool writing = false;
    const QLatin1StringView category(context.category ? context.category : "");
    if (!writing && type != QtDebugMsg && type != QtInfoMsg &&
        category.startsWith(QLatin1String("numora."))) {
        writing = true;
        {
            std::lock_guard lock(logMutex());
            const QString where = logPlace() ? logPlace()() : QString();
            writeLocked(where, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                                   u' ' + category + QStringLiteral(": ") + message);
        }
        writing = false;
    }
    if (QtMessageHandler previous = previousHandler()) previous(type, context, message);
}

} // namespace

void appendToLog(const QString& path, const QString& line) {
    std::lock_guard lock(logMutex());
    writeLocked(path, line);
}

void installProgramLog(std::function<QString()> where) {
    {
        std::lock_guard lock(logMutex());
        logPlace() = std::move(where);
    }
    static const bool installed = [] {
        previousHandler() = qInstallMessageHandler(handler);
        return true;
    }();
    (void)installed;
}

} // namespace os
