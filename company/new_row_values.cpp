/*
 * Gives rows the programs add blank values instead of nulls: NewRowValues picks a value per column
 * by its type, and AddNewRow reads a recordset's fields, enters add mode and writes those values,
 * leaving the caller's own fields to follow.
 */
#include "company/new_row_values.h"

#include "platform/db/recordset.h"

namespace company {

QVariantMap NewRowValues(const db::ColumnList& columns, const QDate& today) {
    QVariantMap values;
    for (const db::ColumnDef& c : columns) {
        switch (c.type) {
        case db::FieldType::Text:
        case db::FieldType::Memo:
            values.insert(c.name, QStringLiteral(" "));
            break;
        case db::FieldType::Double:
            values.insert(c.name, 0.0);
            break;
        case db::FieldType::Date:
            values.insert(c.name, today);
            break;
        default:
            break;
        }
    }
    return values;
}

void AddNewRow(db::Recordset& rs, const QDate& today) {
    db::ColumnList columns;
    for (int i = 0; i < rs.fieldCount(); ++i)
        columns.push_back({rs.fieldName(i), rs.fieldType(i)});
    const QVariantMap blank = NewRowValues(columns, today);
    rs.addNew();
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const auto v = blank.constFind(rs.fieldName(i));
        // Only Text, Memo, Double and Date fields are in the map; the others stay null.
        if (v != blank.constEnd()) rs.setValue(i, *v);
    }
}

} // namespace company
