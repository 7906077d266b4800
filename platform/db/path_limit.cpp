#include "platform/db/path_limit.h"

#include "platform/db/db_error.h"

#include <QByteArray>
#include <climits>
#include <sqlite3.h>
#include <unistd.h>

namespace db {
namespace {

// The path the engine's file layer makes of `path`, whatever its length. The engine gives its own call a
// buffer of the layer's limit and refuses what does not fit; a larger one here gives the same path, whole,
// so that one over the limit is measured too.
QByteArray enginePath(const QString& path) {
    const QByteArray given = path.toUtf8();
    QByteArray out(2 * PATH_MAX + 2, '\0');
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs && vfs->xFullPathname(vfs, given.constData(), int(out.size()), out.data()) == SQLITE_OK)
        return QByteArray(out.constData());
    // The layer could not look at the path (a folder in it that may not be searched, one too long for the
    // system): the engine cannot open the file either. Its path as the layer would begin it.
    if (given.startsWith('/')) return given;
    char* cwd = ::getcwd(nullptr, 0);
    const QByteArray absolute = cwd ? QByteArray(cwd) + '/' + given : given;
    ::free(cwd);
    return absolute;
}

} // namespace

qsizetype databasePathBytes(const QString& path) {
    return enginePath(path).size();
}

qsizetype folderPathBytes(const QString& folder) {
    // Written with its "/", the folder's own name is looked at through a link of that name, as a file's
    // folder is: nothing of it is replaced.
    return databasePathBytes(folder.endsWith(u'/') ? folder : folder + u'/');
}

void requireDatabasePathFits(const QString& path) {
    const qsizetype bytes = databasePathBytes(path);
    if (bytes > MaxDatabasePathBytes)
        throw DbError(PathTooLong,
                      QStringLiteral("路径太长（%1个字节，数据库最多只能打开%2个字节的路径）：%3")
                          .arg(bytes)
                          .arg(MaxDatabasePathBytes)
                          .arg(path));
}

} // namespace db
