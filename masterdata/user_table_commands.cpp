/*
 * Runs the main window's two commands for operator-built tables. The new-table command checks full
 * rights and reads the field count into the hand-over. It then rebuilds the scratch design
 * database there and shows the designer. The edit command sets the hand-over mode to 编辑 and shows
 * the picker. Either stops without showing anything when its dialog's `Form_Load` fails.
 */
#include "masterdata/user_table_commands.h"
#include "core/error_messages.h"

#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/session.h"
#include "masterdata/user_table_designer.h"
#include "masterdata/user_table_picker.h"
#include "masterdata/user_tables.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

namespace masterdata {

void NewUserTableCommand(QWidget* owner) {
    // Creating a table is a write: level "2" only browses.
    if (!core::requireFullRights(QStringLiteral("你的权限不能操作此功能！"))) return;
    auto& h = core::handOver();
    h.NewFieldCount = vb::Trim(
        prompts::prompts().input(QStringLiteral("请输入字段数目"), NewTableTitle).value_or(QString()));
    const FieldCount n = ReadFieldCount(h.NewFieldCount);
    if (n.kind == FieldCount::Kind::Silent) return;
    if (n.kind == FieldCount::Kind::Refused) {
        prompts::prompts().message(FieldCountRefusal, prompts::Icon::Question, NewTableTitle);
        return;
    }
    // The old scratch handle is released before the file is rebuilt; when rebuilding fails, the
    // hand-over holds none.
    h.FieldDefDb.reset();
    try {
        h.FieldDefDb = PrepareFieldDesign(core::session().DataPath, n.count);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    UserTableDesigner designer(owner);
    if (!designer.Form_Load()) return;
    ui::showModal(&designer);
}

void EditUserTableCommand(QWidget* owner) {
    core::handOver().UserTableMode = QStringLiteral("编辑");
    UserTablePicker picker(owner);
    if (!picker.Form_Load()) return;
    ui::showModal(&picker);
}

} // namespace masterdata
