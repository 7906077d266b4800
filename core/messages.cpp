/*
 * Routes plain messages and yes/no questions through the program's prompts, titled with the
 * session's AppTitle.
 */
#include "core/messages.h"

#include "core/session.h"

namespace core {

void tell(const QString& text, prompts::Icon icon) {
    prompts::prompts().message(text, icon, session().AppTitle);
}

bool ask(const QString& question) {
    return prompts::prompts().question(question, session().AppTitle);
}

} // namespace core
