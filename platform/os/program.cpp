#include "platform/os/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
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

// A settings file bigger than this is no settings file; no more of it is ever read.
constexpr qsizetype SettingsFileLimit = 1024 * 1024;

struct SettingLine {
    QString value;
    QString problem; // why the line cannot be read as written
};

[[noreturn]] void refuseSettingsFile(const QString& why) {
    throw SettingsError(QStringLiteral("设置文件“%1”%2，请改正后再启动程序！")
                            .arg(QDir::toNativeSeparators(settingsPath()), why)
                            .toStdString());
}

[[noreturn]] void refuseSetting(const QString& key, const QString& why) {
    const qsizetype slash = key.indexOf(u'/');
    const QString shown =
        slash < 0 ? key : QStringLiteral("[%1] %2").arg(key.left(slash), key.mid(slash + 1));
    refuseSettingsFile(QStringLiteral("中的“%1”%2").arg(shown, why));
}

[[noreturn]] void refuseLine(int number, const QString& why) {
    refuseSettingsFile(QStringLiteral("第%1行%2").arg(number).arg(why));
}

[[noreturn]] void refuseUnreadable(int error) {
    refuseSettingsFile(QStringLiteral("无法读取（%1）").arg(QString::fromLocal8Bit(std::strerror(error))));
}

QString fileKindWord(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("文件夹");
    if (S_ISFIFO(mode)) return QStringLiteral("管道");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("设备");
    if (S_ISSOCK(mode)) return QStringLiteral("套接字");
    return QStringLiteral("特殊文件");
}

// The file's bytes, read only from a regular file (a link is judged by what it leads to) and never more
// than the limit, so that a pipe or a device neither stops the start nor fills the memory. None when there
// is no file.
std::optional<QByteArray> settingsBytes() {
    const QByteArray path = QFile::encodeName(settingsPath());
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        if (errno == ENOENT) return std::nullopt;
        refuseUnreadable(errno);
    }
    if (::stat(path.constData(), &st) != 0) {
        if (errno == ENOENT) refuseSettingsFile(QStringLiteral("是一个链接，它指向的文件不存在"));
        refuseUnreadable(errno);
    }
    const auto notRegular = [](mode_t mode) {
        refuseSettingsFile(QStringLiteral("不是普通文件（是%1）").arg(fileKindWord(mode)));
    };
    const auto tooBig = [] { refuseSettingsFile(QStringLiteral("大于 1 MB，本程序不读这么大的设置文件")); };
    if (!S_ISREG(st.st_mode)) notRegular(st.st_mode);
    if (st.st_size > SettingsFileLimit) tooBig();
    // Opened without waiting, and judged again as opened: the name may lead elsewhere by now.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) refuseUnreadable(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) refuseUnreadable(errno);
    if (!S_ISREG(st.st_mode)) notRegular(st.st_mode);
    QByteArray bytes;
    char chunk[16384];
    while (bytes.size() <= SettingsFileLimit) {
        const qsizetype wanted = std::min<qsizetype>(sizeof chunk, SettingsFileLimit + 1 - bytes.size());
        const ssize_t n = ::read(fd, chunk, static_cast<size_t>(wanted));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            refuseUnreadable(errno);
        }
        bytes.append(chunk, n);
    }
    if (bytes.size() > SettingsFileLimit) tooBig();
    return bytes;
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

// The file's lines as text: UTF-8 (a byte order mark let be), or UTF-16 with its byte order mark as a
// Windows editor saves "Unicode". A UTF-8 line that is not UTF-8 is marked.
struct TextLine {
    QString text;
    bool notUtf8 = false;
};

std::vector<TextLine> settingsLines(QByteArray bytes) {
    std::vector<TextLine> lines;
    const bool littleEndian = bytes.startsWith("\xFF\xFE"), bigEndian = bytes.startsWith("\xFE\xFF");
    if (littleEndian || bigEndian) {
        QStringDecoder utf16(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = utf16.decode(QByteArrayView(bytes).sliced(2));
        if (utf16.hasError()) refuseSettingsFile(QStringLiteral("不是完整的 UTF-16 文字"));
        for (const QString& line : text.split(u'\n'))
            lines.push_back({line, false});
        return lines;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    if (bytes.contains('\0'))
        refuseSettingsFile(QStringLiteral("含有空字符（像是没有字节顺序标记的 UTF-16 文字），应存为 UTF-8"));
    for (const QByteArray& lineBytes : bytes.split('\n')) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(lineBytes);
        lines.push_back({text, utf8.hasError()});
    }
    return lines;
}

// The keys the programs read, as the file may write them in any case: "Section/Key", a top-level key
// alone.
const QStringList& knownKeys() {
    static const QStringList keys{QStringLiteral("Database/Password"),
                                  QStringLiteral("Database/MaintenanceCode"),
                                  QStringLiteral("MaintenanceCode")};
    return keys;
}

QString knownKey(const QString& section, const QString& key) {
    if (key.contains(u'/')) return {}; // never a section's key written at the top
    const QString name = section.isEmpty() ? key : section + u'/' + key;
    for (const QString& k : knownKeys())
        if (k.compare(name, Qt::CaseInsensitive) == 0) return k;
    return {};
}

// A section line's name: "[Name]", a comment after it let be; none when the line is no such line.
std::optional<QString> sectionName(const QString& line) {
    const qsizetype close = line.indexOf(u']');
    if (close < 0) return std::nullopt;
    const QString after = line.mid(close + 1).trimmed();
    if (!after.isEmpty() && !after.startsWith(u';') && !after.startsWith(u'#')) return std::nullopt;
    const QString name = line.mid(1, close - 1).trimmed();
    if (name.isEmpty()) return std::nullopt;
    return name;
}

// The section its keys are read under: [Database] in any case, the top level for [General].
QString sectionOf(const QString& name) {
    if (name.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0) return QStringLiteral("Database");
    if (name.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return QString();
    return name;
}

// Every key of the file by the name the programs read it under (see knownKeys); an absent file has none.
// A line that is no comment, section or key=value, or a key the programs do not read, is refused naming the
// line; a key's line that cannot be read as written is refused when the key is asked for.
QHash<QString, SettingLine> readSettings() {
    QHash<QString, SettingLine> keys;
    const std::optional<QByteArray> bytes = settingsBytes();
    if (!bytes) return keys;
    QString section;
    int number = 0;
    for (const TextLine& textLine : settingsLines(*bytes)) {
        ++number;
        const QString line = textLine.text.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            const std::optional<QString> name = sectionName(line);
            if (!name) refuseLine(number, QStringLiteral("不是注释、节或“键=值”"));
            section = sectionOf(*name);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        const qsizetype wideEq = line.indexOf(u'＝'); // as a Chinese input method types it
        if (wideEq > 0 && (eq < 0 || wideEq < eq))
            refuseLine(number, QStringLiteral("的等号是全角的“＝”，应为“=”"));
        if (eq <= 0)
            refuseLine(number, textLine.notUtf8 ? QStringLiteral("不是 UTF-8 编码的文字")
                                                : QStringLiteral("不是注释、节或“键=值”"));
        const QString written = line.left(eq).trimmed();
        const QString name = knownKey(section, written);
        if (name.isEmpty()) {
            if (textLine.notUtf8) refuseLine(number, QStringLiteral("不是 UTF-8 编码的文字"));
            refuseLine(number, QStringLiteral("的“%1”不是本程序读取的设置（读取的只有“[Database] Password”和"
                                              "“[Database] MaintenanceCode”）")
                                   .arg(section.isEmpty() ? written
                                                          : QStringLiteral("[%1] %2").arg(section, written)));
        }
        const QString raw = line.mid(eq + 1).trimmed();
        SettingLine read;
        if (textLine.notUtf8) {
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
