/*
 * Checks the data folder and the company file, and words the messages shown when they, a journal
 * copy or a table layout cannot be used. DataFolderProblem and DataFileProblem test their cases in
 * order and return the message for the first problem found, or an empty string when there is none.
 * OpenFailureCause turns the engine's error numbers into a cause. OpenFailureText and the journal
 * copy messages place that cause in their sentence. LayoutDifferenceText words a layout difference
 * through valueKindWord and SchemaObjectWord.
 */
#include "company/data_files.h"

#include "platform/db/path_limit.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace company {
namespace {

// Asked of the system with the program's own rights; reading and writing nothing.
bool allowed(const QString& path, int mode) {
    // AT_EACCESS checks against the effective user and group IDs rather than the real ones. The
    // path is first encoded as the file system expects.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

} // namespace

QString DataFolderProblem(const QString& folder) {
    const QFileInfo fi(folder);
    if (!fi.exists())
        return QStringLiteral("找不到数据文件夹“%1”，也不能建立它，本系统将自动退出！").arg(folder);
    if (!fi.isDir()) return QStringLiteral("“%1”不是文件夹，不能存放数据，本系统将自动退出！").arg(folder);
    // All three rights are required: read to list the folder, write to create files in it, and
    // execute to reach the files inside.
    if (!allowed(folder, R_OK | W_OK | X_OK))
        return QStringLiteral("数据文件夹“%1”是只读的（或没有写入权限），不能保存数据，本系统将自动退出！")
            .arg(folder);
    return QString();
}

QString DataFileProblem(const QString& path) {
    const QFileInfo fi(path);
    if (fi.isDir()) return QStringLiteral("“%1”是一个文件夹，不是数据文件，本系统将自动退出！").arg(path);
    // QFileInfo::size also gives 0 when the file does not exist or cannot be queried, so such a
    // path gets this message too.
    if (fi.size() == 0)
        return QStringLiteral("数据文件“%1”是空的（0字节），可能是非正常退出或磁盘已满留下的，本系统将自动退出！")
            .arg(path);
    // Read is tested before write, so a file with neither right is reported as unreadable.
    if (!allowed(path, R_OK))
        return QStringLiteral("不能读取数据文件“%1”（没有读取权限），本系统将自动退出！").arg(path);
    if (!allowed(path, W_OK))
        return QStringLiteral("数据文件“%1”是只读的（或没有写入权限），不能保存数据，本系统将自动退出！")
            .arg(path);
    return QString();
}

QString OpenFailureCause(const db::DbError& e) {
    switch (e.code()) {
    case db::NotValidPassword:
        return QStringLiteral("数据库密码不对或文件已损坏");
    case db::DriveNotReady:
        return QStringLiteral("文件或文件夹不能访问");
    case db::DiskFull:
        return QStringLiteral("磁盘空间不足");
    case db::PathTooLong:
        return QStringLiteral("文件的路径太长，数据库不能打开");
    case 10000 + 8: // the engine's "read-only"
        return QStringLiteral("文件是只读的");
    default:
        return QStringLiteral("出现未知错误");
    }
}

QString OpenFailureText(const QString& path, const db::DbError& e) {
    return QStringLiteral("不能打开“%1”（%2），本系统将自动退出！错误编号：%3")
        .arg(path, OpenFailureCause(e))
        .arg(e.code());
}

namespace {

// The kind of value a column holds, in the words of the layout messages.
QString valueKindWord(db::LayoutDifference::ValueKind kind) {
    using V = db::LayoutDifference::ValueKind;
    switch (kind) {
    case V::Text:
        return QStringLiteral("文字");
    case V::Number:
        return QStringLiteral("数字");
    case V::Date:
        return QStringLiteral("日期");
    case V::Other:
        break;
    }
    // Other breaks out of the switch to this shared return. So does any value outside the
    // enumeration.
    return QStringLiteral("其他类型");
}

} // namespace

QString SchemaObjectWord(const QString& type) {
    if (type == QLatin1String("table")) return QStringLiteral("表");
    if (type == QLatin1String("index")) return QStringLiteral("索引");
    if (type == QLatin1String("view")) return QStringLiteral("视图");
    if (type == QLatin1String("trigger")) return QStringLiteral("触发器");
    return QStringLiteral("对象");
}

QString LayoutDifferenceText(const db::LayoutDifference& difference) {
    using Kind = db::LayoutDifference::Kind;
    switch (difference.kind) {
    case Kind::Missing:
        return QStringLiteral("表“%1”缺少字段“%2”").arg(difference.table, difference.column);
    case Kind::Moved:
        return QStringLiteral("表“%1”的字段“%2”不在原来的位置").arg(difference.table, difference.column);
    case Kind::OtherType:
        return QStringLiteral("表“%1”的字段“%2”的类型不对（应存%3，却存%4）")
            .arg(difference.table, difference.column, valueKindWord(difference.expected),
                 valueKindWord(difference.found));
    case Kind::NotATable:
        break;
    }
    // NotATable ends here, as does any unmatched kind. difference.object holds a schema type such
    // as "view", which SchemaObjectWord turns into a word.
    return QStringLiteral("“%1”不是数据表（是%2）").arg(difference.table, SchemaObjectWord(difference.object));
}

QString DamagedLayoutText(const QString& path, const db::LayoutDifference& difference) {
    return QStringLiteral("数据文件“%1”已损坏：%2，本系统将自动退出！")
        .arg(path, LayoutDifferenceText(difference));
}

QString DamagedJournalCopyText(const QString& copy, const QString& cause, const QString& books) {
    return QStringLiteral("上次修改数据没有正常完成，但修改前的备份“%1”已损坏：%2。数据文件“%3”没有用它恢复，"
                          "仍保持原样，本系统将自动退出！")
        .arg(copy, cause, books);
}

QString UnreadableJournalCopyText(const QString& copy, const QString& cause, const QString& books) {
    return QStringLiteral(
               "上次修改数据没有正常完成，但不能读取修改前的备份“%1”（%2）。数据文件“%3”没有用它恢复，"
               "仍保持原样，本系统将自动退出！")
        .arg(copy, cause, books);
}

QString MissingCompanyFileText(const QString& path, const QString& newestBackup) {
    return QStringLiteral("找不到数据文件“%1”，本系统将自动退出！").arg(path) +
           NewestBackupHint(path, newestBackup);
}

// An empty newestBackup adds nothing, so MissingCompanyFileText is then just the not-found
// sentence.
QString NewestBackupHint(const QString& path, const QString& newestBackup) {
    if (newestBackup.isEmpty()) return QString();
    return QStringLiteral("该单位最新的备份是“%1”，可以把它复制为“%2”后再登陆。").arg(newestBackup, path);
}

} // namespace company
