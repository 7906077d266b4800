#include "company/disk_guard.h"

#include "core/edition.h"
#include "core/session.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

namespace core {

DiskState diskStateFor(std::optional<qint64> freeBytes) {
    if (!freeBytes) return DiskState::Enough; // the free space cannot be found: go on
    const double mb = vb::RoundHalfEven(static_cast<double>(*freeBytes) / 1024.0 / 1024.0);
    if (mb < 2) return DiskState::TooLow;
    if (mb < 5) return DiskState::Low;
    return DiskState::Enough;
}

bool CheckDiskSpace() {
    const QString path =
        vb::Trim(session().DataPath).isEmpty() ? os::programFolder() : vb::Trim(session().DataPath);
    const DiskState state = diskStateFor(os::freeBytes(path));
    if (state == DiskState::Enough) return true;
    const QString drive = os::driveOf(path);
    if (state == DiskState::TooLow)
        ui::prompts().message(edition().lowDiskErrorText.arg(drive), ui::Icon::Error, QString());
    else
        ui::prompts().message(edition().lowDiskWarningText.arg(drive), ui::Icon::Exclamation, QString());
    os::endProgram(0);
    return false;
}

} // namespace core
