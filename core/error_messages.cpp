/*
 * Builds the unknown-error text and shows it as an error titled with the session's AppTitle; the
 * fatal stop shows its message, then ends with status 1.
 */
#include "core/error_messages.h"

#include "core/session.h"
#include "platform/os/program.h"
#include "platform/prompts/prompts.h"

namespace core {

QString UnknownErrorText(int code, bool colon) {
    // The two texts differ only in the trailing full-width colon: code 7 gives "…错误编号：7" or
    // "…错误编号7".
    return (colon ? QStringLiteral("出现未知错误！错误编号：") : QStringLiteral("出现未知错误！错误编号")) +
           QString::number(code);
}

void ShowUnknownError(int code, bool colon) {
    prompts::prompts().message(UnknownErrorText(code, colon), prompts::Icon::Error, session().AppTitle);
}

void EndWithMessage(const QString& text) {
    prompts::prompts().message(text, prompts::Icon::Error, session().AppTitle);
    os::endProgram(1);
}

} // namespace core
