#pragma once
// The values of a received package, checked before a reader shows, asks or books anything: every value of
// every table a reader takes in (and of 使用单位) against its layout's column type and the table's
// company::TableValues. A package is as untrusted as a typed value.
#include "company/exchange_packages.h"
#include "platform/db/database.h"

#include <QString>
#include <optional>

namespace exchange {

// The first value, in table order and row by row, that no window could have written: its refusal names
// the file, the slip (its number, for the lines of a slip whose number is sound) or else the table, and
// the field — "数据文件“…”中的调拔单“…”有不正确的数量，不能接收！". Nothing when every value passes. Reads
// the tables by column name, so added or reordered columns change nothing. Throws db::DbError.
std::optional<QString> ReceivedValueRefusal(db::Database& copy, const company::PackageLayout& layout);

} // namespace exchange
