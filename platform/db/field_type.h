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
// The field type of a declared type read back from the engine, by the engine's rules of column affinity:
// "INT" in it a whole number (Long); else "CHAR", "CLOB" or "TEXT" text (Text, LONGTEXT a Memo); else
// "BLOB" or no type Other; else a date when it begins with DATE; else a number (Double: REAL, DOUBLE,
// FLOAT, NUMERIC, DECIMAL(18,4), NUMBER, MONEY, also MEMO, which the engine holds as a number).
FieldType fieldTypeOf(const QString& declared);

} // namespace db
