#pragma once
// Ends the program before work that writes when the data folder's drive is nearly full.
#include <QString>
#include <optional>

namespace company {

enum class DiskState { Enough, TooLow, Low };

// Whole megabytes, rounded half to even, compared with the two limits (below 2: too low; below 5: low).
DiskState diskStateFor(std::optional<qint64> freeBytes);

// Shows the message and ends the program when the drive of `DataPath` is too full; returns true when
// work may go on.
[[nodiscard]] bool CheckDiskSpace();

// Told when a receipt or an import of a received file failed for a full disk: names the drive of
// `DataPath`.
QString ReceiveDiskFullText();

} // namespace company
