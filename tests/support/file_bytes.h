#pragma once
// The bytes of a file as they stand, for tests that check a file was left exactly as it came.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace testing_support {

// Empty when the file cannot be read.
inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testing_support
