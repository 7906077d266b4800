/*
 * Finds in the input-source registry where a field of a table takes its value from, then asks that
 * source for the value and writes it to the given target. The trimmed table and field names, and
 * then the source table and field, are stored in the shared hand-over state before any dialog
 * opens. A number source asks for a quantity, a text source opens the text-entry box, and any
 * other source opens the pick list. The grid overload takes the field from the current column's
 * caption and the starting text from the current cell.
 */
#include "dialogs/field_input_helper.h"

#include "core/hand_over.h"
#include "core/skipped_steps.h"
#include "dialogs/input_source.h"
#include "dialogs/pick_list_dialog.h"
#include "core/session.h"
#include "dialogs/text_entry_box.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

#include <QAbstractItemView>

namespace dialogs {

void ShowFieldInputHelper(const QString& table, const QString& field, const QString& currentText,
                          const core::ui::ValueTarget& target, QWidget* owner, TypedText typed) {
    auto& h = core::handOver();
    auto& s = core::session();
    h.AttrTable = vb::Trim(table);
    h.AttrField = vb::Trim(field);
    // With no database open this counts as a field with no registered source, so the user gets the
    // same "not set" message.
    const auto source = s.Db ? LookupInputSource(*s.Db, h.AttrTable, h.AttrField) : std::nullopt;
    if (!source) {
        prompts::prompts().message(QStringLiteral("按钮的属性还未设置！请点击右键设置。"),
                                   prompts::Icon::Question, s.AppTitle);
        return;
    }
    h.SourceTable = source->table;
    h.SourceField = source->field;
    switch (source->kind()) {
    case InputSource::Kind::Number: {
        const NumberAnswer a =
            ReadNumberAnswer(prompts::prompts().input(QStringLiteral("请输入数量"), s.AppTitle, QString()));
        // A Cancelled answer writes nothing and shows nothing; only a Refused answer shows the
        // message.
        if (a.kind == NumberAnswer::Kind::Number)
            target.write(a.value);
        else if (a.kind == NumberAnswer::Kind::Refused)
            prompts::prompts().message(QStringLiteral("请正确输入数量"), prompts::Icon::Question, s.AppTitle);
        break;
    }
    case InputSource::Kind::Text: {
        h.EntryText = vb::Trim(currentText);
        // A width of 0 means no limit is added; the loop does not break, so when several columns
        // match without regard to case, the last one sets the width.
        qsizetype width = 0;
        try {
            if (s.Db)
                for (const auto& c : s.Db->columns(h.AttrTable))
                    if (c.name.compare(h.AttrField, Qt::CaseInsensitive) == 0) width = db::fieldWidth(c.type);
        } catch (const db::DbError& e) {
            core::SkipFailedStep("text entry: field width", e);
            width = 0; // a table the registry names but the file lacks: no width to hold to
        }
        // A limit the target already has wins over the column width; e.g. a target without a limit
        // and a column width of 50 gives target.withMaxLength(50).
        ShowTextEntryBox(owner, target.maxLength() > 0 || width == 0 ? target : target.withMaxLength(width));
        break;
    }
    case InputSource::Kind::Table:
        ShowPickList(owner, target, typed);
        break;
    }
}

void ShowFieldInputHelper(const QString& table, QAbstractItemView* grid, QWidget* owner) {
    // Without a grid or a model there is no cell to read, so nothing is asked.
    if (!grid || !grid->model()) return;
    const QModelIndex cell = grid->currentIndex();
    const QString caption =
        grid->model()->headerData(cell.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    // The grid takes the focus before the source's dialog opens.
    grid->setFocus();
    ShowFieldInputHelper(table, caption, grid->model()->data(cell, Qt::DisplayRole).toString(),
                         core::ui::ValueTarget::currentCell(grid), owner);
}

} // namespace dialogs
