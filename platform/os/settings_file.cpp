#include "platform/os/settings_file.h"

#include "platform/os/files.h"
#include "platform/os/program.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace os {

QString settingsPath() {
    return QDir(programFolder()).filePath(QStringLiteral("Numora.ini"));
}

namespace {

// A settings file bigger than this is no settings file; no more of it is ever read.
constexpr qsizetype SettingsFileLimit = 1024 * 1024;

// The keys the programs read, each named only here: the reader takes these and refuses any other, naming
// them all.
enum class Key { Password, MaintenanceCode, TopLevelMaintenanceCode };

struct KnownKey {
    Key key;
    const char* section; // empty: a top-level key
    const char* name;
};

constexpr KnownKey knownKeys[] = {
    {Key::Password, "Database", "Password"},
    {Key::MaintenanceCode, "Database", "MaintenanceCode"},
    {Key::TopLevelMaintenanceCode, "", "MaintenanceCode"},
};

const KnownKey& knownKey(Key key) {
    return *std::find_if(std::begin(knownKeys), std::end(knownKeys),
                         [key](const KnownKey& k) { return k.key == key; });
}

// A key as messages name it: "[Section] Key", a top-level key alone.
QString shownKey(const QString& section, const QString& name) {
    return section.isEmpty() ? name : QStringLiteral("[%1] %2").arg(section, name);
}

QString shownKey(const KnownKey& k) {
    return shownKey(QLatin1StringView(k.section), QLatin1StringView(k.name));
}

// Every key read, as a refused key's message lists them: "“A”、“B”和“C”".
QString keysRead() {
    QStringList shown;
    for (const KnownKey& k : knownKeys)
        shown << QStringLiteral("“%1”").arg(shownKey(k));
    const QString last = shown.takeLast();
    return shown.join(u'、') + u'和' + last;
}

// The key a line writes, in any case, under its section as sectionOf names it (empty at the top); none
// when the programs do not read it.
std::optional<Key> keyWritten(const QString& section, const QString& written) {
    for (const KnownKey& k : knownKeys)
        if (section == QLatin1StringView(k.section) &&
            written.compare(QLatin1StringView(k.name), Qt::CaseInsensitive) == 0)
            return k.key;
    return std::nullopt;
}

struct SettingLine {
    QString value;
    QString problem; // why the line cannot be read as written
};

// Why a line is refused, each said the same wherever it is met.
const QString NotUtf8 = QStringLiteral("不是 UTF-8 编码的文字");
const QString NotWholeUtf16 = QStringLiteral("不是完整的 UTF-16 文字");
const QString NoSettingLine = QStringLiteral("不是注释、节或“键=值”");

[[noreturn]] void refuseSettingsFile(const QString& why) {
    throw SettingsError(QStringLiteral("设置文件“%1”%2，请改正后再启动程序！")
                            .arg(QDir::toNativeSeparators(settingsPath()), why)
                            .toStdString());
}

[[noreturn]] void refuseSetting(Key key, const QString& why) {
    refuseSettingsFile(QStringLiteral("中的“%1”%2").arg(shownKey(knownKey(key)), why));
}

[[noreturn]] void refuseLine(int number, const QString& why) {
    refuseSettingsFile(QStringLiteral("第%1行%2").arg(number).arg(why));
}

[[noreturn]] void refuseUnreadable(int error) {
    refuseSettingsFile(QStringLiteral("无法读取（%1）").arg(systemErrorText(error)));
}

[[noreturn]] void refuseNotRegular(FileKind kind) {
    refuseSettingsFile(QStringLiteral("不是普通文件（是%1）").arg(fileKindWord(kind)));
}

// The file's bytes, read only from a regular file (a link is judged by what it leads to) and never more
// than the limit, so that a pipe or a device neither stops the start nor fills the memory. None when there
// is no file.
std::optional<QByteArray> settingsBytes() {
    const QString file = settingsPath();
    int error = 0;
    switch (fileKindAt(file, &error)) {
    case FileKind::Missing:
        return std::nullopt;
    case FileKind::Unreachable:
        refuseUnreadable(error);
    default:
        break;
    }
    // What a link leads to is looked at before it is opened, so that a pipe behind a link is never opened:
    // fileKindAt does not follow links, hence stat here.
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) {
        if (errno == ENOENT)
            refuseSettingsFile(
                QStringLiteral("是一个%1，它指向的文件不存在").arg(fileKindWord(FileKind::Link)));
        refuseUnreadable(errno);
    }
    const auto tooBig = [] { refuseSettingsFile(QStringLiteral("大于 1 MB，本程序不读这么大的设置文件")); };
    if (const FileKind kind = fileKindOfMode(st.st_mode); kind != FileKind::Regular) refuseNotRegular(kind);
    if (st.st_size > SettingsFileLimit) tooBig();
    // Judged again as opened: the name may lead elsewhere by now.
    const RegularFile opened(file, RegularFile::Links::Follow);
    if (!opened.isOpen()) {
        if (opened.error()) refuseUnreadable(opened.error());
        refuseNotRegular(opened.kind());
    }
    QByteArray bytes;
    char chunk[16384];
    while (bytes.size() <= SettingsFileLimit) {
        const qsizetype wanted = std::min<qsizetype>(sizeof chunk, SettingsFileLimit + 1 - bytes.size());
        const ssize_t n = ::read(opened.fd(), chunk, static_cast<size_t>(wanted));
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

// A text's lines, in bytes or in UTF-16: a line ends at LF, at CR LF, or at a lone CR as old Mac editors
// end it.
template <typename Text> QList<Text> linesOf(const Text& text) {
    QList<Text> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r') continue;
        lines.append(text.sliced(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    lines.append(text.sliced(start));
    return lines;
}

// The file's lines as text: UTF-8 (a byte order mark let be), or UTF-16 with its byte order mark as a
// Windows editor saves "Unicode". A line that is not as the file holds it (not UTF-8; in UTF-16, half of a
// surrogate pair, or a byte left over at the end of the file) is marked why.
struct TextLine {
    QString text;
    QString problem;
};

// UTF-16 code units in the byte order given; a byte left over at the end, lost from a unit, stands as
// U+FFFD so that the line never reads as whole.
QString utf16Units(QByteArrayView bytes, bool bigEndian) {
    QString text;
    text.reserve(bytes.size() / 2 + 1);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = uchar(bytes[i]), second = uchar(bytes[i + 1]);
        text += QChar(bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first));
    }
    if (bytes.size() % 2 != 0) text += QChar::ReplacementCharacter;
    return text;
}

std::vector<TextLine> settingsLines(QByteArray bytes) {
    std::vector<TextLine> lines;
    const bool littleEndian = bytes.startsWith("\xFF\xFE"), bigEndian = bytes.startsWith("\xFE\xFF");
    if (littleEndian || bigEndian) {
        const QByteArrayView units = QByteArrayView(bytes).sliced(2);
        const QList<QString> texts = linesOf(utf16Units(units, bigEndian));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const bool byteLeftOver = i == texts.size() - 1 && units.size() % 2 != 0;
            const bool whole = !byteLeftOver && QStringView(texts[i]).isValidUtf16();
            lines.push_back({texts[i], whole ? QString() : NotWholeUtf16});
        }
        return lines;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    if (bytes.contains('\0'))
        refuseSettingsFile(QStringLiteral("含有空字符（像是没有字节顺序标记的 UTF-16 文字），应存为 UTF-8"));
    for (const QByteArray& lineBytes : linesOf(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(lineBytes);
        lines.push_back({text, utf8.hasError() ? NotUtf8 : QString()});
    }
    return lines;
}

// A section line's name as written: "[Name]", a comment after it let be; none when the line is no such
// line. What the name stands for is sectionOf's to say.
std::optional<QString> sectionName(const QString& line) {
    const qsizetype close = line.indexOf(u']');
    if (close < 0) return std::nullopt;
    const QString after = line.mid(close + 1).trimmed();
    if (!after.isEmpty() && !after.startsWith(u';') && !after.startsWith(u'#')) return std::nullopt;
    const QString name = line.mid(1, close - 1).trimmed();
    if (name.isEmpty()) return std::nullopt;
    return name;
}

// The section a section line's name stands for, its keys read under it: a section of knownKeys in any
// case as the table spells it, the top level for [General], any other as written.
QString sectionOf(const QString& name) {
    for (const KnownKey& k : knownKeys)
        if (name.compare(QLatin1StringView(k.section), Qt::CaseInsensitive) == 0)
            return QLatin1StringView(k.section);
    if (name.compare(QLatin1StringView("General"), Qt::CaseInsensitive) == 0) return QString();
    return name;
}

// Every key of the file the programs read (see knownKeys); an absent file has none.
// A line that is no comment, section or key=value, a key the programs do not read, or a line other than a
// comment that is not as the file holds it (see settingsLines) is refused naming the line, and the key when
// the programs read it; a key's line that cannot be read otherwise is refused when the key is asked for.
std::map<Key, SettingLine> readSettings() {
    std::map<Key, SettingLine> keys;
    const std::optional<QByteArray> bytes = settingsBytes();
    if (!bytes) return keys;
    QString section;
    int number = 0;
    for (const TextLine& textLine : settingsLines(*bytes)) {
        ++number;
        const QString line = textLine.text.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            if (!textLine.problem.isEmpty()) refuseLine(number, textLine.problem);
            const std::optional<QString> name = sectionName(line);
            if (!name) refuseLine(number, NoSettingLine);
            section = sectionOf(*name);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        const qsizetype wideEq = line.indexOf(u'＝'); // as a Chinese input method types it
        if (wideEq > 0 && (eq < 0 || wideEq < eq))
            refuseLine(number, QStringLiteral("的等号是全角的“＝”，应为“=”"));
        if (eq <= 0) refuseLine(number, textLine.problem.isEmpty() ? NoSettingLine : textLine.problem);
        const QString written = line.left(eq).trimmed();
        const std::optional<Key> key = keyWritten(section, written);
        if (!key) {
            if (!textLine.problem.isEmpty()) refuseLine(number, textLine.problem);
            refuseLine(number, QStringLiteral("的“%1”不是本程序读取的设置（读取的只有%2）")
                                   .arg(shownKey(section, written), keysRead()));
        }
        // A misread secret would lock the books with a key nobody wrote.
        if (!textLine.problem.isEmpty())
            refuseLine(number, QStringLiteral("的“%1”%2").arg(shownKey(knownKey(*key)), textLine.problem));
        const QString raw = line.mid(eq + 1).trimmed();
        SettingLine read;
        if (raw.startsWith(u'"')) {
            const std::optional<QString> v = unquoted(raw);
            if (v)
                read.value = *v;
            else
                read.problem = QStringLiteral("的引号没有配对，或引号后还有文字");
        } else {
            read.value = raw;
        }
        if (keys.contains(*key)) read.problem = QStringLiteral("写了不止一次");
        keys.insert_or_assign(*key, read);
    }
    return keys;
}

// The value of a key that holds a password or a code (every key read does), `otherwise` when the file
// lacks the key. The key's line that could not be read, or an empty value, is refused naming the key: an
// empty or misread secret would lock the books with a key nobody wrote.
QString secret(const std::map<Key, SettingLine>& keys, Key key, const QString& otherwise) {
    const auto it = keys.find(key);
    if (it == keys.end()) return otherwise;
    if (!it->second.problem.isEmpty()) refuseSetting(key, it->second.problem);
    if (it->second.value.isEmpty()) refuseSetting(key, QStringLiteral("是空的"));
    return it->second.value;
}

QString passwordIn(const std::map<Key, SettingLine>& keys) {
    return secret(keys, Key::Password, QStringLiteral("384961"));
}

QString maintenanceCodeIn(const std::map<Key, SettingLine>& keys) {
    // Beside the password in [Database]; a file that holds it as a top-level key still works.
    for (const Key key : {Key::MaintenanceCode, Key::TopLevelMaintenanceCode})
        if (keys.contains(key)) return secret(keys, key, QString());
    return passwordIn(keys);
}

// The settings a program uses from its start to its end: read once, so that a password changed on disk
// meanwhile never meets books opened with the one before. Those of the program folder they were read in: a
// program runs from one folder (tests move it, and their settings go with it).
struct Settings {
    QString file;
    QString password;
    QString maintenanceCode;
};

// The settings may be asked from any thread, as the file could be.
std::mutex settingsLock;
std::optional<Settings> settingsInForce; // under settingsLock

Settings settingsReadNow() {
    const auto keys = readSettings();
    return {settingsPath(), passwordIn(keys), maintenanceCodeIn(keys)};
}

Settings inForce() {
    const std::lock_guard lock(settingsLock);
    if (!settingsInForce || settingsInForce->file != settingsPath()) {
        settingsInForce.reset();
        settingsInForce = settingsReadNow();
    }
    return *settingsInForce;
}

} // namespace

QString readSettingsAtStart() {
    const std::lock_guard lock(settingsLock);
    settingsInForce.reset();
    try {
        settingsInForce = settingsReadNow();
    } catch (const SettingsError& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

QString databasePassword() {
    return inForce().password;
}

QString maintenanceCode() {
    return inForce().maintenanceCode;
}

} // namespace os
