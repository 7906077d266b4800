/*
 * Grades the free space on the drive of the data folder, and when it is short warns and ends the
 * program before any writing. CheckDiskSpace uses DataPath, or the program folder when DataPath is
 * blank, and passes that drive's free bytes to diskStateFor; either low state shows a message
 * naming the drive and then ends the program.
 */
#include "company/disk_guard.h"

#include "core/edition.h"
#include "core/session.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

namespace company {

DiskState diskStateFor(std::optional<qint64> freeBytes) {
    if (!freeBytes) return DiskState::Enough; // the free space cannot be found: go on
    // For example, 2,621,440 bytes is exactly 2.5 MB, which rounds half to even to 2, so the state
    // is Low rather than TooLow.
    const double mb = vb::RoundHalfEven(static_cast<double>(*freeBytes) / 1024.0 / 1024.0);
    if (mb < 2) return DiskState::TooLow;
    if (mb < 5) return DiskState::Low;
    return DiskState::Enough;
}

bool CheckDiskSpace() {
    const QString path = vb::Trim(core::session().DataPath).isEmpty() ? os::programFolder()
                                                                      : vb::Trim(core::session().DataPath);
    const DiskState state = diskStateFor(os::freeBytes(path));
    if (state == DiskState::Enough) return true;
    const QString drive = os::driveOf(path);
    if (state == DiskState::TooLow)
        prompts::prompts().message(core::edition().lowDiskErrorText.arg(drive), prompts::Icon::Error,
                                   QString());
    else
        prompts::prompts().message(core::edition().lowDiskWarningText.arg(drive), prompts::Icon::Exclamation,
                                   QString());
    // Both low states end the program with code 0, so only Enough returns true.
    os::endProgram(0);
    return false;
}

QString ReceiveDiskFullText() {
    return QStringLiteral("接收数据失败,磁盘") + os::driveOf(core::session().DataPath) +
           QStringLiteral("的空间的不足!");
}

} // namespace company
