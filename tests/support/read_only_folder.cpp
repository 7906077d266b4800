/*
 * Keeps a folder unwritable for the object's life in one of two ways. With a drive, it mounts a 1
 * MB tmpfs over the folder, fills it, then remounts it read-only. With rights, it fills the
 * folder, takes a FileRightsHold and leaves the owner only read and enter rights. The destructor
 * undoes this only when `ready_` was set.
 */
#include "tests/support/read_only_folder.h"

#include <QDir>
#include <QFile>
#include <sys/mount.h>

namespace testing_support {

ReadOnlyFolder::ReadOnlyFolder(QString folder, Way way, const std::function<void()>& fill)
    : folder_(std::move(folder)), way_(way) {
    QDir().mkpath(folder_);
    const QByteArray path = QFile::encodeName(folder_);
    if (way_ == Way::ReadOnlyDrive) {
        if (::mount("tmpfs", path.constData(), "tmpfs", 0, "size=1m") != 0) return;
        if (fill) fill();
        // If the read-only remount fails, the writable drive is detached, so the folder underneath
        // shows again and `ready_` stays false.
        if (::mount("tmpfs", path.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") != 0) {
            ::umount2(path.constData(), MNT_DETACH);
            return;
        }
        ready_ = true;
        return;
    }
    if (fill) fill();
    rights_ = std::make_unique<FileRightsHold>();
    ready_ = QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (!ready_) return;
    if (way_ == Way::ReadOnlyDrive) {
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
        return;
    }
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    rights_.reset();
}

} // namespace testing_support
