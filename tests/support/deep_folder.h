#pragma once
// Folders as deep as a test needs them: the engine opens no database by a path over 504 bytes, as it is
// handed.
#include "core/edition.h"
#include "platform/db/path_limit.h"

#include <QDir>
#include <QString>
#include <algorithm>

namespace testing_support {

// Makes inside `root` (an absolute path) nested folders of at most 200 bytes each whose path, as it is
// written, the way the engine measures it, takes exactly `bytes` bytes. Returns that folder, or an empty
// text when `root` is already too long for it.
inline QString deepFolder(const QString& root, qsizetype bytes) {
    QString folder = root;
    qsizetype left = bytes - folder.toUtf8().size();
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
// more bytes longer, as the working name a package is written under (23 bytes longer). Returns it, or an
// empty text when `root` is already too long for it.
inline QString folderForTheNameAlone(const QString& root, const QString& name) {
    return deepFolder(root, db::MaxDatabasePathBytes - name.toUtf8().size() - 11);
}

// Makes inside `root` a program folder whose data folder, "<program folder>/<edition's data folder>/", takes
// exactly `dataFolderBytes` bytes, as deepFolder does.
inline QString deepProgramFolder(const QString& root, qsizetype dataFolderBytes) {
    return deepFolder(root, dataFolderBytes - (u'/' + core::edition().dataFolderName + u'/').toUtf8().size());
}

// A company name of exactly `bytes` bytes: Chinese characters, then letters for what is left.
inline QString nameOfBytes(int bytes) {
    return QString(bytes / 3, u'长') + QString(bytes % 3, u'a');
}

// The bytes of the path the engine opens a file by when handed an absolute path with no link at the file's
// own name: the path as it is written, no link among its folders followed and nothing cleaned.
inline qsizetype enginePathBytes(const QString& path) {
    return path.toUtf8().size();
}

} // namespace testing_support
