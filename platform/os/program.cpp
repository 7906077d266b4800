#include "platform/os/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <cstdlib>
#include <optional>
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

QString settingsPath() {
    return QDir(programFolder()).filePath(QStringLiteral("Numora.ini"));
}

namespace {

struct SettingLine {
    QString value;
    QString problem; // why the line cannot be read as written
};

[[noreturn]] void refuseSetting(const QString& key, const QString& why) {
    const qsizetype slash = key.indexOf(u'/');
    const QString shown =
        slash < 0 ? key : QStringLiteral("[%1] %2").arg(key.left(slash), key.mid(slash + 1));
    throw SettingsError(QStringLiteral("设置文件“%1”中的“%2”%3，请改正后再启动程序！")
                            .arg(QDir::toNativeSeparators(settingsPath()), shown, why)
                            .toStdString());
}

// A quoted value: the text inside the quotes; none when the quote is left open or text follows it.
std::optional<QString> unquoted(const QString& raw) {
    QString v;
    for (qsizetype i = 1; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'\\' && i + 1 < raw.size() && (raw[i + 1] == u'"' || raw[i + 1] == u'\\')) {
            v += raw[++i];
        } else if (c == u'"') {
            if (!raw.mid(i + 1).trimmed().isEmpty()) return std::nullopt;
            return v;
        } else {
            v += c;
        }
    }
    return std::nullopt;
}

// Every key of the file as "Section/Key" (a top-level key alone); an absent file has none.
QHash<QString, SettingLine> readSettings() {
    QHash<QString, SettingLine> keys;
    QFile file(settingsPath());
    if (!file.exists()) return keys;
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsError(QStringLiteral("设置文件“%1”无法读取（%2），请改正后再启动程序！")
                                .arg(QDir::toNativeSeparators(settingsPath()), file.errorString())
                                .toStdString());
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QString section;
    for (const QByteArray& lineBytes : bytes.split('\n')) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString line = QString(utf8.decode(lineBytes)).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            if (line.endsWith(u']')) section = line.mid(1, line.size() - 2).trimmed();
            if (section == QLatin1String("General")) section.clear();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString name = section.isEmpty() ? key : section + u'/' + key;
        const QString raw = line.mid(eq + 1).trimmed();
        SettingLine read;
        if (utf8.hasError()) {
            read.problem = QStringLiteral("不是 UTF-8 编码的文字");
        } else if (raw.startsWith(u'"')) {
            const std::optional<QString> v = unquoted(raw);
            if (v)
                read.value = *v;
            else
                read.problem = QStringLiteral("的引号没有配对，或引号后还有文字");
        } else {
            read.value = raw;
        }
        if (keys.contains(name)) read.problem = QStringLiteral("写了不止一次");
        keys.insert(name, read);
    }
    return keys;
}

std::optional<QString> lookUp(const QHash<QString, SettingLine>& keys, const QString& key) {
    const auto it = keys.constFind(key);
    if (it == keys.constEnd()) return std::nullopt;
    if (!it->problem.isEmpty()) refuseSetting(key, it->problem);
    return it->value;
}

QString secret(const QHash<QString, SettingLine>& keys, const QString& key, const QString& otherwise) {
    const std::optional<QString> v = lookUp(keys, key);
    if (!v) return otherwise;
    if (v->isEmpty()) refuseSetting(key, QStringLiteral("是空的"));
    return *v;
}

QString passwordIn(const QHash<QString, SettingLine>& keys) {
    return secret(keys, QStringLiteral("Database/Password"), QStringLiteral("384961"));
}

QString maintenanceCodeIn(const QHash<QString, SettingLine>& keys) {
    // Beside the password in [Database]; a file that holds it as a top-level key still works.
    for (const QString& key : {QStringLiteral("Database/MaintenanceCode"), QStringLiteral("MaintenanceCode")})
        if (keys.contains(key)) return secret(keys, key, QString());
    return passwordIn(keys);
}

} // namespace

QString setting(const QString& key, const QString& defaultValue) {
    return lookUp(readSettings(), key).value_or(defaultValue);
}

QString databasePassword() {
    return passwordIn(readSettings());
}

QString maintenanceCode() {
    return maintenanceCodeIn(readSettings());
}

QString settingsProblem() {
    try {
        const auto keys = readSettings();
        passwordIn(keys);
        maintenanceCodeIn(keys);
    } catch (const SettingsError& e) {
        return QString::fromStdString(e.what());
    }
    return {};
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
