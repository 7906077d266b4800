#pragma once
// Small procedures the windows call from their menus, toolbars and grid events: finding a row by a
// typed value, checking a condition row, defaults for empty cells, the help file and the calculator.
#include "platform/db/field_type.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class QAbstractItemView;
class QComboBox;

namespace db {
class Recordset;
}

namespace dialogs {

// Position of the first row whose value of `field`, trimmed, equals `answer` exactly; -1 when no row
// does or the recordset has no such field.
int FindRowByValue(const db::Recordset& rs, const QString& field, const QString& answer);

// Asks for a value of the grid's column `column` (its caption names the field) and makes the first row
// of `data` holding it current; with no match says so and leaves the last row current. A blank answer
// or Cancel moves nothing. The grid's rows are the recordset's rows in order.
void FindRecordByInput(QAbstractItemView* grid, int column, db::Recordset& data);

// Which box of a condition row is still empty, the field box first.
enum class ConditionRowGap { None, Field, Operator };
ConditionRowGap conditionRowGap(const QString& fieldText, const QString& operatorText);
// Says which box of the row is empty and puts the focus there; true when both are filled.
[[nodiscard]] bool CheckFieldAndOperator(QComboBox* fieldBox, QComboBox* operatorBox);

// The value an empty cell of a field of this type receives: today for a Date, " " for Text and Memo,
// 0 for a Double; nothing for any other type.
std::optional<QVariant> EmptyFieldDefault(db::FieldType type, const QDate& today);
// Fills the grid's current cell with that default when the cell is exactly empty. The column caption
// names the field of `data`; throws db::DbError when `data` has no such field.
void FillEmptyFieldDefault(QAbstractItemView* grid, const db::Recordset& data);

// The help file in the program folder: the edition's own when no name is given.
QString HelpFilePath(const QString& fileName = QString());
// Opens the help file with the desktop, or says why it could not.
void ShowHelp(const QString& fileName = QString());
// Starts the desktop's calculator, or says that there is none.
void RunCalculator();

} // namespace dialogs
