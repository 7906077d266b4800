#pragma once
// The windows' plain messages and questions, titled with `AppTitle`.
#include "platform/prompts/prompts.h"

#include <QString>

namespace core {

void tell(const QString& text, prompts::Icon icon = prompts::Icon::Question);
[[nodiscard]] bool ask(const QString& question);

} // namespace core
