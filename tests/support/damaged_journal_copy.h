#pragma once
// A change left unfinished whose copy taken before it is then damaged or replaced: the setup and the
// sign-in's message, shared by the head office's and the store's sign-in tests.
#include "company/journal.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/os/settings_file.h"
#include "tests/support/file_rights.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace testing_support {

// Leaves the books as a change that did not finish does: its flag "0", the copy taken before it, and then a
// change the copy lacks. The copy is a plain file copy of the books as they stand, as an earlier release
// took it.
inline void leaveChangeUnfinished(const QString& books, const QString& flagTable, const QString& copy,
                                  const QString& change) {
    auto d = db::Database::open(books, os::databasePassword());
    d->exec(QStringLiteral("UPDATE %1 SET 成功否='0'").arg(db::Database::quote(flagTable)));
    d->copyFileTo(copy);
    d->exec(change);
}

// The same for the open books (session().Db) through the program's own journal: the copy and the flag "0"
// as a change begins, the change written, and then the program is gone (nothing more written).
inline void leaveOpenChangeUnfinished(const QString& change) {
    company::JournalBracket journal;
    ASSERT_TRUE(journal.open());
    core::session().Db->exec(change);
    core::session().reset();
}

// Removes whatever stands at a path (a file, a link, not what it points to, a folder with its content).
inline void removeAt(const QString& path) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(path.toStdU16String()), ec);
}

// What is put at the copy's place instead of this change's copy, and why the sign-in refuses it.
struct ForeignJournalCopy {
    const char* what;
    std::function<void(const QString& copy)> put;
    QString cause;
};

// Every file at the copy's place that is not the copy this program took of these books when the
// unfinished change began: `otherBooks`, another company's books the program made; `earlierCopy`, the
// copy of these books taken for an earlier change.
inline std::vector<ForeignJournalCopy> foreignJournalCopies(const QString& otherBooks,
                                                            const QString& earlierCopy) {
    const QString notThisChange =
        QStringLiteral("它不是这次修改开始时从数据文件复制的备份（可能是别的单位的数据，或以前的备份）");
    return {
        {"an empty file",
         [](const QString& copy) {
             QFile f(copy);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         QStringLiteral("文件是空的（0字节）")},
        {"a link to another company's books",
         [=](const QString& copy) { ASSERT_TRUE(QFile::link(otherBooks, copy)); },
         QStringLiteral("它是一个链接，不是本系统复制的备份文件")},
        {"a folder",
         [](const QString& copy) { ASSERT_TRUE(std::filesystem::create_directory(copy.toStdU16String())); },
         QStringLiteral("它是一个文件夹，不是本系统复制的备份文件")},
        {"a pipe",
         [](const QString& copy) { ASSERT_EQ(::mkfifo(QFile::encodeName(copy).constData(), 0600), 0); },
         QStringLiteral("它是一个管道，不是本系统复制的备份文件")},
        {"another company's books copied in",
         [=](const QString& copy) { ASSERT_TRUE(QFile::copy(otherBooks, copy)); }, notThisChange},
        {"a copy of these books from an earlier change",
         [=](const QString& copy) { ASSERT_TRUE(QFile::copy(earlierCopy, copy)); }, notThisChange},
    };
}

// What becomes of this change's copy at its place so that it cannot stand in for the books, and why the
// sign-in refuses it. `during` holds what the sign-in runs under, if anything (the file rights held for
// the superuser too); `unreadable`, that the copy is told as one that cannot be read, `cause` then the
// system's words.
struct DamagedJournalCopy {
    const char* what;
    std::function<void(const QString& copy)> damage;
    QString cause;
    std::function<std::shared_ptr<void>(const QString& copy)> during = {};
    bool unreadable = false;
};

// While the answer lives, `path` has only the rights `left`, for the superuser too; then it has its own
// back.
inline std::shared_ptr<void> rightsTaken(const QString& path, QFileDevice::Permissions left) {
    const auto rights = QFile::permissions(path);
    auto hold = std::make_shared<FileRightsHold>();
    EXPECT_TRUE(QFile::setPermissions(path, left));
    return std::shared_ptr<void>(
        nullptr, [path, rights, hold](void*) { EXPECT_TRUE(QFile::setPermissions(path, rights)); });
}

// The copy as a crash, another hand or the file system can leave it, whatever the books: `books` under
// the copy's name (a second name of the same file), the copy cut short (told alike wherever the cut: inside
// its first page, where the engine reads it as a wrong password; after a whole number of pages; inside its
// last page), the copy in a folder that may not be read, a copy that may not be read.
inline std::vector<DamagedJournalCopy> unusableJournalCopies(const QString& books) {
    const QString mayNotRead = os::systemErrorText(EACCES);
    const QString incomplete = QStringLiteral("文件不完整或已损坏（错误编号：10011）");
    const auto cutTo = [](qint64 (*bytes)(qint64 size)) {
        return [bytes](const QString& copy) {
            QFile f(copy);
            ASSERT_TRUE(f.resize(bytes(f.size())));
        };
    };
    return {
        {"the books themselves under the copy's name",
         [=](const QString& copy) {
             ASSERT_TRUE(QFile::remove(copy));
             ASSERT_EQ(::link(QFile::encodeName(books).constData(), QFile::encodeName(copy).constData()), 0);
         },
         QStringLiteral("它就是数据文件本身（同一个文件的另一个名字），不是本系统复制的备份文件")},
        {"the first 100 bytes of the copy", cutTo([](qint64) -> qint64 { return 100; }), incomplete},
        {"the first half of the copy", cutTo([](qint64 size) { return size / 2; }), incomplete},
        {"the copy less its last 100 bytes", cutTo([](qint64 size) { return size - 100; }), incomplete},
        {"the copy in a folder that may not be read", [](const QString&) {}, mayNotRead,
         [](const QString& copy) {
             return rightsTaken(QFileInfo(copy).absolutePath(), QFileDevice::WriteOwner);
         },
         true},
        {"a copy that may not be read", [](const QString&) {}, mayNotRead,
         [](const QString& copy) { return rightsTaken(copy, QFileDevice::WriteOwner); }, true},
    };
}

// What the sign-in tells when a copy that is there cannot be put in the books' place for `cause`.
inline QString damagedJournalCopyMessage(const QString& copy, const QString& cause, const QString& books) {
    return QStringLiteral("上次修改数据没有正常完成，但修改前的备份“%1”已损坏：%2。数据文件“%3”没有用"
                          "它恢复，仍保持原样，本系统将自动退出！")
        .arg(copy, cause, books);
}

// What the sign-in tells of that copy.
inline QString refusedJournalCopyMessage(const DamagedJournalCopy& c, const QString& copy,
                                         const QString& books) {
    if (!c.unreadable) return damagedJournalCopyMessage(copy, c.cause, books);
    return QStringLiteral("上次修改数据没有正常完成，但不能读取修改前的备份“%1”（%2）。数据文件“%3”没有用"
                          "它恢复，仍保持原样，本系统将自动退出！")
        .arg(copy, c.cause, books);
}

} // namespace testing_support
