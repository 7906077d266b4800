#pragma once
// A fixed schema held as data: each table with its columns in order, the rows it starts with and the
// columns the engine indexes; and the one routine that brings a database file up to such a schema.
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {

struct TableDef {
    QString name;
    ColumnList columns;
    std::vector<Row> seedRows;                // written only when the table is created
    QStringList indexed;                      // columns given an index of their own (not part of the layout)
    std::vector<QStringList> indexedTogether; // column lists given one index each, in their order
    std::vector<ColumnList> otherLayouts;     // layouts an existing table may hold instead (read alike)
};
using Schema = std::vector<TableDef>;

// Where a table of the schema in a file differs from its layout: the first column of the layout that the
// table lacks, that stands elsewhere in it or whose declared type holds another kind of value (text where
// numbers belong, or numbers where text belongs); or the name held by something that is no table.
struct LayoutDifference {
    enum class Kind { Missing, Moved, OtherType, NotATable };
    // The kind of value a declared type holds: text (Text, Memo), numbers (Double, Long), dates, other.
    enum class ValueKind { Text, Number, Date, Other };
    QString table;  // as the schema names it
    QString column; // as the layout names it; empty for NotATable
    Kind kind = Kind::Missing;
    ValueKind expected = ValueKind::Other; // OtherType: the layout's
    ValueKind found = ValueKind::Other;    // OtherType: the file's
    QString object;                        // NotATable: what the file holds under the name ("view", "index")
};

// The kind of value a field type holds as the engine stores it and the program reads it.
LayoutDifference::ValueKind valueKindOf(FieldType type);

// The schema's table of that name (exact), or none.
const TableDef* findTable(const Schema& schema, const QString& name);

// Reads a column list written as "名称 Text, 数量 Double, 日期 Date, 备注 Memo, 级别 Long".
// Throws std::invalid_argument on a malformed entry or an unknown type word.
ColumnList columnsFromText(const QString& text);

// Creates, in schema order, every table the database lacks, with its seed rows, in one transaction: when
// anything fails nothing of this call stays. Existing tables are left exactly as they are (an empty one is
// not seeded again). Indexes of the schema are added where missing. Returns the names created.
QStringList createMissingTables(Database& db, const Schema& schema);

// The first table of the schema, in schema order, whose columns are not its layout's (or one of its
// `otherLayouts`) by name, in order and by the kind of value their declared types hold (text: Text and
// Memo; numbers: Double and Long; dates), or whose name the file gives to a view or an index; none when
// every table present is whole. Columns after the layout's are let be, and so are tables the schema does
// not name and tables not there (created later). Reads the schema only, never a row.
std::optional<LayoutDifference> firstLayoutDifference(const Database& db, const Schema& schema);

} // namespace db
