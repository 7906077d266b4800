#pragma once
// A change left unfinished whose copy taken before it is then damaged or replaced: the setup and the
// sign-in's message, shared by the head office's and the store's sign-in tests.
#include "company/journal.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "platform/os/settings_file.h"

#include <QFile>
#include <QString>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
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

// What the sign-in tells when that copy cannot be put in the books' place.
inline QString damagedJournalCopyMessage(const QString& copy, const QString& cause, const QString& books) {
    return QStringLiteral("上次修改数据没有正常完成，但修改前的备份“%1”已损坏：%2。数据文件“%3”没有用"
                          "它恢复，仍保持原样，本系统将自动退出！")
        .arg(copy, cause, books);
}

} // namespace testing_support
