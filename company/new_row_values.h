#pragma once
// The blank values of a new row, so that no field of a row the programs add is null.
#include "platform/db/field_type.h"

#include <QDate>
#include <QVariantMap>

namespace db {
class Recordset;
}

namespace company {

// By column name: Text and Memo " ", Double 0, Date `today`; the other columns are left out (they stay
// null).
QVariantMap NewRowValues(const db::ColumnList& columns, const QDate& today);

// Puts the recordset in add mode with the blank values of its fields. The caller sets its own fields and
// saves the row.
void AddNewRow(db::Recordset& rs, const QDate& today);

} // namespace company
