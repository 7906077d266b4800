#pragma once
// The message of an unexpected database error, with its number.
#include <QString>

namespace core {

// "出现未知错误！错误编号：" and the number; without the colon where a window's message has none.
QString UnknownErrorText(int code, bool colon = true);
// Shows it with the error icon and the title `AppTitle`.
void ShowUnknownError(int code, bool colon = true);
// A fatal stop: the message with the error icon and the title `AppTitle`, then the program ends at once
// (no window's close handling, no exit backup; the journal flag keeps its value).
void EndWithMessage(const QString& text);

} // namespace core
