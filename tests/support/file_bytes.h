#pragma once
// The bytes of a file as they stand, for tests that check a file was left exactly as it came, and a file
// written with given bytes.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace testing_support {

// Empty when the file cannot be read.
inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A new file of these bytes, or the file's bytes replaced; true when they were written.
[[nodiscard]] inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace testing_support
