/*
 * Decides from the edition and the session whether the operator may write, and shows a refusal
 * when not.
 */
#include "core/level_guard.h"

#include "core/edition.h"
#include "core/session.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

namespace core {

bool hasFullRights() {
    // Without operator levels everyone passes; otherwise only a trimmed "1" does, so " 1 " passes
    // while "2" or an empty level fails.
    return !edition().hasOperatorLevel || vb::Trim(session().OperatorLevel) == QLatin1String("1");
}

bool requireFullRights(const QString& refusal) {
    if (hasFullRights()) return true;
    prompts::prompts().message(refusal, prompts::Icon::Question, session().AppTitle);
    return false;
}

} // namespace core
