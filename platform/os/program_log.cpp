/*
 * Before the next line, a log at or above the limit is renamed to "<path>.old", replacing any
 * older one. It is deleted outright when the rename fails. The line is then appended in UTF-8
 * after a local-time stamp.
 */
#include "platform/os/program_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace os {

void appendToLog(const QString& path, const QString& line) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.absoluteDir().exists()) return;
    if (info.exists() && info.size() >= ProgramLogLimit) {
        const QString old = path + QStringLiteral(".old");
        QFile::remove(old);
        if (!QFile::rename(path, old)) QFile::remove(path);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    const QString stamped =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + line + u'\n';
    file.write(stamped.toUtf8());
}

} // namespace os
