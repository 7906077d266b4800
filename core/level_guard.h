#pragma once
// Commands that write refuse an operator who may only browse.
#include <QString>

namespace core {

inline const QString NoRightText = QStringLiteral("你的权限不能操作此项功能!");

// True when the signed-in operator may do everything (the store edition has no levels).
bool hasFullRights();
// True when the signed-in operator may do everything; otherwise shows `refusal` and returns false.
[[nodiscard]] bool requireFullRights(const QString& refusal = NoRightText);

} // namespace core
