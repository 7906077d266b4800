#pragma once
// A change left unfinished whose copy taken before it is then damaged: the setup and the sign-in's message,
// shared by the head office's and the store's sign-in tests.
#include "platform/db/database.h"
#include "platform/os/program.h"

#include <QString>

namespace testing_support {

// Leaves the books as a change that did not finish does: its flag "0", the copy taken before it, and then a
// change the copy lacks.
inline void leaveChangeUnfinished(const QString& books, const QString& flagTable, const QString& copy,
                                  const QString& change) {
    auto d = db::Database::open(books, os::databasePassword());
    d->exec(QStringLiteral("UPDATE %1 SET 成功否='0'").arg(db::Database::quote(flagTable)));
    d->copyFileTo(copy);
    d->exec(change);
}

// What the sign-in tells when that copy cannot be put in the books' place.
inline QString damagedJournalCopyMessage(const QString& copy, const QString& cause, const QString& books) {
    return QStringLiteral("上次修改数据没有正常完成，但修改前的备份“%1”已损坏：%2。数据文件“%3”没有用"
                          "它恢复，仍保持原样，本系统将自动退出！")
        .arg(copy, cause, books);
}

} // namespace testing_support
