#include "platform/os/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <cstdlib>
#include <unistd.h>

namespace os {
namespace {
QString folderOverride;
std::function<void(int)> endHandler;
} // namespace

QString programFolder() {
    if (!folderOverride.isEmpty()) return folderOverride;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder) {
    folderOverride = folder;
}

QString setting(const QString& key, const QString& defaultValue) {
    const QString file = QDir(programFolder()).filePath(QStringLiteral("Numora.ini"));
    QSettings s(file, QSettings::IniFormat);
    const QVariant v = s.value(key);
    return v.isValid() ? v.toString() : defaultValue;
}

QString databasePassword() {
    return setting(QStringLiteral("Database/Password"), QStringLiteral("384961"));
}

QString maintenanceCode() {
    return setting(QStringLiteral("MaintenanceCode"), databasePassword());
}

void endProgram(int code) {
    if (endHandler) {
        endHandler(code);
        return;
    }
    fflush(nullptr);
    ::_exit(code);
}

void setProgramEndHandler(std::function<void(int)> handler) {
    endHandler = std::move(handler);
}

} // namespace os
