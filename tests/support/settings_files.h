#pragma once
// Numora.ini as users and other hands leave it, for the start of both programs: files the start reads
// (UTF-16 from a Windows editor, lines ended by a lone CR, a key in lower case, a comment after a section)
// and files it refuses before it makes anything (a full-width equals sign, a key it does not read, damaged
// UTF-16 or a line not UTF-8, a pipe, a link to a device, a file past the size it reads).
#include "platform/db/database.h"
#include "platform/ui/scripted_prompts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

// Makes the program folder's Numora.ini (the path given) as one case has it.
using SettingsFileMaker = std::function<void(const QString& ini)>;

inline SettingsFileMaker settingsText(const QByteArray& utf8) {
    return [utf8](const QString& ini) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(utf8), utf8.size());
    };
}

// The text as a Windows editor saves "Unicode": UTF-16 with its byte order mark, lines ended by CR LF (or
// by the line end given).
inline SettingsFileMaker settingsUtf16(const QString& text, bool bigEndian,
                                       const QString& lineEnd = QStringLiteral("\r\n")) {
    return [=](const QString& ini) {
        QStringEncoder utf16(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE);
        const QByteArray bom = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        QString ended = text;
        ended.replace(QStringLiteral("\n"), lineEnd);
        settingsText(bom + QByteArray(utf16.encode(ended)))(ini);
    };
}

// UTF-16 as a damaged file holds it: the code units as they are, paired or not, then `tail` (a lost byte
// leaves one over at the end).
inline SettingsFileMaker settingsUtf16Units(const QString& text, bool bigEndian,
                                            const QByteArray& tail = {}) {
    return [=](const QString& ini) {
        QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
        settingsText(bytes + tail)(ini);
    };
}

// `head`, then comment lines, then `tail`: `size` bytes in all.
inline SettingsFileMaker settingsOfSize(const QByteArray& head, const QByteArray& tail, qsizetype size) {
    return [=](const QString& ini) {
        QByteArray bytes = head;
        const QByteArray comment = "; " + QByteArray(60, 'x') + '\n';
        while (bytes.size() + comment.size() + 2 + tail.size() <= size)
            bytes += comment;
        bytes += ';' + QByteArray(size - bytes.size() - tail.size() - 2, 'y') + '\n';
        bytes += tail;
        ASSERT_EQ(bytes.size(), size);
        settingsText(bytes)(ini);
    };
}

inline SettingsFileMaker settingsLinkTo(const QString& target) {
    return [target](const QString& ini) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(ini).constData()), 0);
    };
}

// A regular file elsewhere in the folder, and Numora.ini a link to it.
inline SettingsFileMaker settingsLinkToFile(const QByteArray& utf8) {
    return [utf8](const QString& ini) {
        const QString target = QFileInfo(ini).absolutePath() + QStringLiteral("/设置/真正的设置.ini");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        settingsText(utf8)(target);
        settingsLinkTo(target)(ini);
    };
}

inline SettingsFileMaker settingsPipe() {
    return [](const QString& ini) { ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0); };
}

inline SettingsFileMaker settingsFolder() {
    return [](const QString& ini) { ASSERT_TRUE(QDir().mkdir(ini)); };
}

struct SettingsFileCase {
    std::string what;
    SettingsFileMaker make;
    const char* password; // read: the key the start makes the parameter database with; nullptr: refused
    QString told;         // refused: the message after "设置文件“<file>”"
};

constexpr qsizetype SettingsFileLimit = 1024 * 1024;

// UTF-16 files with a byte lost at the end or half of a surrogate pair, in either byte order: a line that
// holds one is refused naming it (and its key), a comment let be; a whole pair is read as written.
inline std::vector<SettingsFileCase> damagedUtf16Cases() {
    const QString lone = QStringLiteral("不是完整的 UTF-16 文字");
    const QChar high(0xD840), low(0xDC00); // the halves of U+20000 "𠀀"
    std::vector<SettingsFileCase> cases;
    for (const bool bigEndian : {false, true}) {
        const auto utf16 = [bigEndian](const QString& text, const QByteArray& tail = {}) {
            return settingsUtf16Units(text, bigEndian, tail);
        };
        const auto named = [bigEndian](const char* what) {
            return std::string(what) + (bigEndian ? " (BE)" : " (LE)");
        };
        const std::vector<SettingsFileCase> damages = {
            {named("a byte lost at the end of the password"),
             utf16(QStringLiteral("[Database]\r\nPassword=abc"), "d"), nullptr,
             "第2行的“[Database] Password”" + lone},
            {named("a lone high surrogate in the password"),
             utf16(QStringLiteral("[Database]\r\nPassword=k") + high + QStringLiteral("\r\n")), nullptr,
             "第2行的“[Database] Password”" + lone},
            {named("a lone low surrogate in the password"),
             utf16(QStringLiteral("[Database]\r\nPassword=k") + low + QStringLiteral("\r\n")), nullptr,
             "第2行的“[Database] Password”" + lone},
            {named("a high surrogate before a quote ending the password"),
             utf16(QStringLiteral("[Database]\r\nPassword=\"k") + high + QStringLiteral("\"\r\n")), nullptr,
             "第2行的“[Database] Password”" + lone},
            {named("a byte lost after the last line"),
             utf16(QStringLiteral("[Database]\r\nPassword=38,4961\r\n"), "\x01"), nullptr, "第3行" + lone},
            {named("a lone high surrogate in a key"),
             utf16(QStringLiteral("[Database]\r\nPass") + high + QStringLiteral("word=38,4961\r\n")), nullptr,
             "第2行" + lone},
            {named("a lone low surrogate in a section"),
             utf16(QStringLiteral("[Data") + low + QStringLiteral("base]\r\nPassword=38,4961\r\n")), nullptr,
             "第1行" + lone},
            {named("a low surrogate before a high one in the code"),
             utf16(QStringLiteral("[Database]\nPassword=38,4961\nMaintenanceCode=") + low + high +
                   QStringLiteral("\n")),
             nullptr, "第3行的“[Database] MaintenanceCode”" + lone},
            {named("a lone surrogate in a comment"),
             utf16(QStringLiteral("; ") + high + QStringLiteral("\r\n[Database]\r\nPassword=38,4961\r\n")),
             "38,4961",
             {}},
            {named("a byte lost at the end of a comment"),
             utf16(QStringLiteral("[Database]\r\nPassword=38,4961\r\n; 帐套"), "\x01"),
             "38,4961",
             {}},
            {named("a whole pair in the password"),
             utf16(QStringLiteral("[Database]\r\nPassword=38,") + high + low + QStringLiteral("\r\n")),
             "38,\xF0\xA0\x80\x80",
             {}},
        };
        cases.insert(cases.end(), damages.begin(), damages.end());
    }
    return cases;
}

inline std::vector<SettingsFileCase> settingsFileCases() {
    // What follows a key the programs do not read in its refusal: every key they do read.
    const QString notRead = QStringLiteral("不是本程序读取的设置（读取的只有“[Database] Password”、"
                                           "“[Database] MaintenanceCode”和“MaintenanceCode”）");
    const QByteArray settings = "[Database]\nPassword=38,4961\n";
    const QString text = QStringLiteral("; 帐套的设置\n[Database]\nPassword=38,4961\nMaintenanceCode=维护\n");
    std::vector<SettingsFileCase> cases = {
        {"UTF-16 LE with its byte order mark", settingsUtf16(text, false), "38,4961", {}},
        {"UTF-16 BE with its byte order mark", settingsUtf16(text, true), "38,4961", {}},
        {"a section and a key in lower case", settingsText("[database]\npassword=38,4961\n"), "38,4961", {}},
        {"a comment after the section", settingsText("[Database] ; 帐套\nPassword=38,4961\n"), "38,4961", {}},
        // Lines ended by a lone CR, as an old Mac editor saves them, alone or among LF and CR LF.
        {"lone CR after a comment",
         settingsText("; 帐套的设置\r[Database]\rPassword=38,4961\r"),
         "38,4961",
         {}},
        {"lone CR after a section's comment",
         settingsText("[Database] ; 帐套\rPassword=38,4961\r"),
         "38,4961",
         {}},
        {"lone CR after a section", settingsText("[Database]\rPassword=38,4961\r"), "38,4961", {}},
        {"lone CR in UTF-16 LE", settingsUtf16(text, false, QStringLiteral("\r")), "38,4961", {}},
        {"lone CR in UTF-16 BE", settingsUtf16(text, true, QStringLiteral("\r")), "38,4961", {}},
        {"a key not read after CR LF, CR and LF",
         settingsText("; 帐套\r\n[Database]\rPassword=38,4961\nPasword=38\r\n"), nullptr,
         "第4行的“[Database] Pasword”" + notRead},
        {"a key not read after lone CRs in UTF-16",
         settingsUtf16(QStringLiteral("[Database]\nPassword=38,4961\nPasword=38\n"), false,
                       QStringLiteral("\r")),
         nullptr, "第3行的“[Database] Pasword”" + notRead},
        {"a link to a regular file", settingsLinkToFile(settings), "38,4961", {}},
        {"exactly the size read",
         settingsOfSize("[Database]\n", "Password=38,4961\n", SettingsFileLimit),
         "38,4961",
         {}},
        {"the full-width equals sign", settingsText("[Database]\nPassword＝38,4961\n"), nullptr,
         "第2行的等号是全角的“＝”，应为“=”"},
        {"a key of [Database] not read", settingsText("[Database]\nPassword=38,4961\nPasword=38,4961\n"),
         nullptr, "第3行的“[Database] Pasword”" + notRead},
        {"a key of another section", settingsText("[Datebase]\nPassword=38,4961\n"), nullptr,
         "第2行的“[Datebase] Password”" + notRead},
        {"a top-level key not read", settingsText("Password=38,4961\n"), nullptr,
         "第1行的“Password”" + notRead},
        {"a line that is no key=value", settingsText("[Database]\nPassword 38,4961\n"), nullptr,
         "第2行不是注释、节或“键=值”"},
        {"text after the section", settingsText("[Database] 帐套\nPassword=38,4961\n"), nullptr,
         "第1行不是注释、节或“键=值”"},
        {"a key twice in two cases", settingsText("[Database]\nPassword=38,4961\npassword=38\n"), nullptr,
         "中的“[Database] Password”写了不止一次"},
        {"UTF-16 without a byte order mark",
         [](const QString& ini) {
             QStringEncoder utf16(QStringEncoder::Utf16LE);
             settingsText(utf16.encode(QStringLiteral("[Database]\r\nPassword=38,4961\r\n")))(ini);
         },
         nullptr, "含有空字符（像是没有字节顺序标记的 UTF-16 文字），应存为 UTF-8"},
        {"a pipe", settingsPipe(), nullptr, "不是普通文件（是管道）"},
        {"a link to /dev/zero", settingsLinkTo(QStringLiteral("/dev/zero")), nullptr,
         "不是普通文件（是设备）"},
        {"a link to /dev/urandom", settingsLinkTo(QStringLiteral("/dev/urandom")), nullptr,
         "不是普通文件（是设备）"},
        {"a folder", settingsFolder(), nullptr, "不是普通文件（是文件夹）"},
        {"a link to nothing", settingsLinkTo(QStringLiteral("不存在的设置.ini")), nullptr,
         "是一个链接，它指向的文件不存在"},
        {"one byte past the size read",
         settingsOfSize("[Database]\n", "Password=38,4961\n", SettingsFileLimit + 1), nullptr,
         "大于 1 MB，本程序不读这么大的设置文件"},
        {"a password not UTF-8", settingsText("[Database]\nPassword=\xCE\xAC\xBB\xA4\n"), nullptr,
         "第2行的“[Database] Password”不是 UTF-8 编码的文字"},
        {"a section not UTF-8", settingsText("[Data\xFF]\nPassword=38,4961\n"), nullptr,
         "第1行不是 UTF-8 编码的文字"},
        {"a comment not UTF-8",
         settingsText("; \xD5\xCA\xCC\xD7\n[Database]\nPassword=38,4961\n"),
         "38,4961",
         {}},
    };
    const std::vector<SettingsFileCase> damaged = damagedUtf16Cases();
    cases.insert(cases.end(), damaged.begin(), damaged.end());
    return cases;
}

// The names in a folder, a pipe among them, without opening any.
inline QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Starts the program (`start`, the real start of one edition) in an empty program folder holding only each
// case's Numora.ini: the start either makes the parameter database (`parameterDb`) with the password as
// the file writes it, or shows the refusal naming the file, ends the program and makes nothing at all.
// `reset` puts the start back between cases.
inline void expectSettingsFilesReadOrRefused(const QString& programFolder, const QString& parameterDb,
                                             ui::ScriptedPrompts& prompts, const int& programEnds,
                                             const std::function<void()>& start,
                                             const std::function<void()>& reset) {
    const auto opens = [&](const QString& password) {
        try {
            db::Database::open(parameterDb, password, db::Database::Mode::ReadOnly);
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    };
    const QString ini = QDir(programFolder).filePath(QStringLiteral("Numora.ini"));
    for (const SettingsFileCase& c : settingsFileCases()) {
        SCOPED_TRACE(c.what);
        for (const QString& name : entriesOf(programFolder)) {
            const QString path = QDir(programFolder).filePath(name);
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        c.make(ini);
        const QStringList before = entriesOf(programFolder);
        prompts.clear();
        const int ends = programEnds;
        start();
        if (c.password) {
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
            EXPECT_EQ(programEnds, ends);
            EXPECT_TRUE(opens(QString::fromUtf8(c.password))) << "not made with the password written";
            EXPECT_FALSE(opens(QStringLiteral("384961"))) << "made with the default key";
        } else {
            EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("设置文件“%1”%2，请改正后再启动程序！")
                                                       .arg(QDir::toNativeSeparators(ini), c.told)});
            EXPECT_EQ(programEnds, ends + 1);
            EXPECT_EQ(entriesOf(programFolder), before) << "something was made";
            EXPECT_FALSE(QFileInfo::exists(parameterDb));
        }
        reset();
    }
}

} // namespace testing_support
