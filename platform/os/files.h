#pragma once
// File and drive helpers: copies that replace, removal, folders, free space of a path's drive.
#include <QString>
#include <functional>
#include <optional>

namespace os {

bool fileExists(const QString& path);
bool folderExists(const QString& path);
// Creates one folder level; true when it exists afterwards.
[[nodiscard]] bool makeFolder(const QString& path);
// Copies a file, replacing the target; true on success.
[[nodiscard]] bool copyFile(const QString& source, const QString& target);
// Copies a file to a name where nothing is: the finished copy takes the name only while nothing of that
// name is there, so that a file put there meanwhile is never replaced. True on success.
[[nodiscard]] bool copyFileToNewName(const QString& source, const QString& target);
// Puts a finished file in the target's place in one step (the target is never missing on the way);
// true on success.
[[nodiscard]] bool replaceFile(const QString& finished, const QString& target);
[[nodiscard]] bool removeFile(const QString& path);

// The root of the file system that holds the path ("/" or "/media/usb/"), as the drive shown to the user.
QString driveOf(const QString& path);
// The message of an export or a file printed that did not fit on the disk of `path`, naming its drive.
QString outputDiskFullText(const QString& path);
// Free bytes on the path's drive; nothing when it cannot be found.
std::optional<qint64> freeBytes(const QString& path);
// Tests replace the reading with a fixed figure; an empty function puts the real one back.
void setFreeBytesReader(std::function<std::optional<qint64>(const QString&)> reader);

} // namespace os
