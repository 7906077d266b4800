#include "core/messages.h"

#include "core/session.h"

namespace core {

void tell(const QString& text, ui::Icon icon) {
    ui::prompts().message(text, icon, session().AppTitle);
}

bool ask(const QString& question) {
    return ui::prompts().question(question, session().AppTitle);
}

} // namespace core
