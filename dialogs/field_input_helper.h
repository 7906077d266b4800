#pragma once
// Obtains a value for an entry field from the source the input-source registry names for it: the
// number prompt, the text-entry box or the pick list.
#include "dialogs/pick_list.h"
#include "core/ui/value_target.h"

#include <QString>

class QAbstractItemView;
class QWidget;

namespace dialogs {

// For field `field` of table `table`: looks the field up in the registry (setting `AttrTable` and
// `AttrField`), sets `SourceTable` and `SourceField` and asks the source for a value, which goes to
// `target`. `currentText` is the field's present value, the text-entry box's starting text; `typed` is
// the pick list's rule for a typed text.
void ShowFieldInputHelper(const QString& table, const QString& field, const QString& currentText,
                          const core::ui::ValueTarget& target, QWidget* owner,
                          TypedText typed = TypedText::LookedUp);

// The same for the current cell of a grid that edits `table`: the column caption names the field,
// the value arrives in the cell as an edit of the grid.
void ShowFieldInputHelper(const QString& table, QAbstractItemView* grid, QWidget* owner);

} // namespace dialogs
