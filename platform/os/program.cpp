#include "platform/os/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace os {
namespace {
QString folderOverride;
std::function<void(int)> endHandler;
std::vector<std::pair<int, std::function<void()>>>& endWork() {
    static std::vector<std::pair<int, std::function<void()>>> work;
    return work;
}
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
    // Beside the password in [Database]; a file that holds it as a top-level key still works.
    return setting(QStringLiteral("Database/MaintenanceCode"),
                   setting(QStringLiteral("MaintenanceCode"), databasePassword()));
}

void endProgram(int code) {
    auto work = std::move(endWork());
    endWork().clear();
    for (auto it = work.rbegin(); it != work.rend(); ++it)
        it->second();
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

int atProgramEnd(std::function<void()> work) {
    static int lastId = 0;
    endWork().emplace_back(++lastId, std::move(work));
    return lastId;
}

void withdrawAtProgramEnd(int id) {
    std::erase_if(endWork(), [id](const auto& w) { return w.first == id; });
}

} // namespace os
