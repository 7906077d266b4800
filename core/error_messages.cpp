#include "core/error_messages.h"

#include "core/session.h"
#include "platform/os/program.h"
#include "platform/prompts/prompts.h"

namespace core {

QString UnknownErrorText(int code, bool colon) {
    return (colon ? QStringLiteral("出现未知错误！错误编号：") : QStringLiteral("出现未知错误！错误编号")) +
           QString::number(code);
}

void ShowUnknownError(int code, bool colon) {
    ui::prompts().message(UnknownErrorText(code, colon), ui::Icon::Error, session().AppTitle);
}

void EndWithMessage(const QString& text) {
    ui::prompts().message(text, ui::Icon::Error, session().AppTitle);
    os::endProgram(1);
}

} // namespace core
