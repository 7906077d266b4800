#include "platform/db/path_limit.h"

#include "platform/db/db_error.h"

#include <QDir>
#include <QFileInfo>

namespace db {

qsizetype folderPathBytes(const QString& folder) {
    const QFileInfo fi(folder);
    const QString canonical = fi.canonicalFilePath();
    return ((canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical) + u'/')
        .toUtf8()
        .size();
}

qsizetype databasePathBytes(const QString& path) {
    const QFileInfo fi(path);
    return folderPathBytes(fi.absolutePath()) + fi.fileName().toUtf8().size();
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
