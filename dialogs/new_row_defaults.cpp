#include "dialogs/new_row_defaults.h"

#include "company/new_row_values.h"
#include "core/session.h"
#include "platform/db/recordset.h"
#include "platform/prompts/prompts.h"

#include <QDate>

namespace core {

void AddNewWithDefaults(db::Recordset* rs) {
    if (!rs) {
        ui::prompts().message(QStringLiteral("请确定传入的数据控件是否正确付值？"), ui::Icon::Error,
                              session().AppTitle);
        return;
    }
    if (rs->fieldCount() == 0) {
        ui::prompts().message(QStringLiteral("请确定传入的数据控件是否正确？"), ui::Icon::Error,
                              session().AppTitle);
        return;
    }
    AddNewRow(*rs, QDate::currentDate());
}

} // namespace core
