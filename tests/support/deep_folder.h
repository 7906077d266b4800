#pragma once
// Folders as deep as a test needs them: the engine opens no database by a path over 504 bytes.
#include "core/edition.h"
#include "platform/db/path_limit.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <algorithm>

namespace testing_support {

// Makes inside `root` a folder whose path as the engine sees it (links followed, "/" at its end) takes
// exactly `bytes` bytes: nested folders of at most 200 bytes each. Returns it without the "/", or an empty
// text when `root` is already too long for it.
inline QString deepFolder(const QString& root, qsizetype bytes) {
    QString folder = QFileInfo(root).canonicalFilePath();
    qsizetype left = bytes - folder.toUtf8().size() - 1;
    if (left < 2) return QString();
    while (left > 0) {
        qsizetype part = std::min<qsizetype>(200, left - 1);
        if (left - (part + 1) == 1) --part; // no step of one byte is left: "/" alone names no folder
        folder += u'/' + QString(part, u'd');
        left -= part + 1;
    }
    if (!QDir().mkpath(folder)) return QString();
    return folder;
}

// Makes inside `root` a folder in which the engine opens a file of `name` but not one whose name is 11 or
// more bytes longer, as the working name a package is written under (23 bytes longer). Returns it without
// the "/", or an empty text when `root` is already too long for it.
inline QString folderForTheNameAlone(const QString& root, const QString& name) {
    return deepFolder(root, db::MaxDatabasePathBytes - name.toUtf8().size() - 10);
}

// Makes inside `root` a program folder whose data folder, "<program folder>/<edition's data folder>/" as
// the engine sees it (links followed), takes exactly `dataFolderBytes` bytes. Returns the program folder,
// or an empty text when `root` is already too long for it.
inline QString deepProgramFolder(const QString& root, qsizetype dataFolderBytes) {
    return deepFolder(root, dataFolderBytes - (u'/' + core::edition().dataFolderName).toUtf8().size());
}

// A company name of exactly `bytes` bytes: Chinese characters, then letters for what is left.
inline QString nameOfBytes(int bytes) {
    return QString(bytes / 3, u'长') + QString(bytes % 3, u'a');
}

// The bytes of the path the engine opens a file by: its folder's links followed.
inline qsizetype enginePathBytes(const QString& path) {
    const QFileInfo fi(path);
    return (QFileInfo(fi.absolutePath()).canonicalFilePath() + u'/' + fi.fileName()).toUtf8().size();
}

} // namespace testing_support
