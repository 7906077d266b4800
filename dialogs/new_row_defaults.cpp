/*
 * Checks the recordset before handing it, with the computer's current date, to the company routine
 * that starts and fills the new row. Each failed check shows its own error prompt under the
 * application title and returns before that routine runs.
 */
#include "dialogs/new_row_defaults.h"

#include "company/new_row_values.h"
#include "core/session.h"
#include "platform/db/recordset.h"
#include "platform/prompts/prompts.h"

#include <QDate>

namespace dialogs {

void AddNewWithDefaults(db::Recordset* rs) {
    if (!rs) {
        prompts::prompts().message(QStringLiteral("请确定传入的数据控件是否正确付值？"), prompts::Icon::Error,
                                   core::session().AppTitle);
        return;
    }
    if (rs->fieldCount() == 0) {
        prompts::prompts().message(QStringLiteral("请确定传入的数据控件是否正确？"), prompts::Icon::Error,
                                   core::session().AppTitle);
        return;
    }
    company::AddNewRow(*rs, QDate::currentDate());
}

} // namespace dialogs
