/*
 * Passes showBusy to a settable function. With none set it returns null, so callers get an empty
 * token.
 */
#include "platform/prompts/busy.h"

namespace prompts {
namespace {

BusyShower& shower() {
    static BusyShower s;
    return s;
}

} // namespace

std::shared_ptr<void> showBusy(const QString& text) {
    return shower() ? shower()(text) : nullptr;
}

void setBusyShower(BusyShower s) {
    shower() = std::move(s);
}

} // namespace prompts
