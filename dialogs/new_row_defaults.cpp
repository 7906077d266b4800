#include "dialogs/new_row_defaults.h"

#include "core/session.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompts.h"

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
    rs->addNew();
    for (int i = 0; i < rs->fieldCount(); ++i) {
        switch (rs->fieldType(i)) {
        case db::FieldType::Text:
        case db::FieldType::Memo:
            rs->setValue(i, QStringLiteral(" "));
            break;
        case db::FieldType::Double:
            rs->setValue(i, 0.0);
            break;
        case db::FieldType::Date:
            rs->setValue(i, QDate::currentDate());
            break;
        default:
            break;
        }
    }
}

} // namespace core
