#pragma once
// Starts a new row whose every field already holds its blank value, so that no field of a new row is null.
namespace db {
class Recordset;
}

namespace dialogs {

// Puts the recordset in add mode with Text and Memo " ", Double 0 and Date today's date (the computer's,
// not the working date); other fields stay null. The caller sets its own fields and saves the row. A
// missing recordset or one without fields is reported and no row is started.
void AddNewWithDefaults(db::Recordset* rs);

} // namespace dialogs
