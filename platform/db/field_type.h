#pragma once
// Column types of the books' tables and how they are declared in the engine.
#include <QString>
#include <vector>

namespace db {

enum class FieldType { Text, Double, Date, Memo, Long, Other };

struct ColumnDef {
    QString name;
    FieldType type;
};
using ColumnList = std::vector<ColumnDef>;

// The characters a Text field holds ("TEXT(255)"); the other types have no such width.
constexpr qsizetype TextFieldWidth = 255;
// The width of a field of the type, 0 when it has none.
qsizetype fieldWidth(FieldType type);

// The declared type written in CREATE TABLE for a field type.
QString declaredType(FieldType type);
// The field type of a declared type read back from the engine.
FieldType fieldTypeOf(const QString& declared);

} // namespace db
