#pragma once
// A fixed schema held as data: each table with its columns in order, the rows it starts with and the
// columns the engine indexes; and the one routine that brings a database file up to such a schema.
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

struct TableDef {
    QString name;
    ColumnList columns;
    std::vector<Row> seedRows;                // written only when the table is created
    QStringList indexed;                      // columns given an index of their own (not part of the layout)
    std::vector<QStringList> indexedTogether; // column lists given one index each, in their order
};
using Schema = std::vector<TableDef>;

// The schema's table of that name (exact), or none.
const TableDef* findTable(const Schema& schema, const QString& name);

// Reads a column list written as "名称 Text, 数量 Double, 日期 Date, 备注 Memo, 级别 Long".
// Throws std::invalid_argument on a malformed entry or an unknown type word.
ColumnList columnsFromText(const QString& text);

// Creates, in schema order, every table the database lacks, with its seed rows, in one transaction: when
// anything fails nothing of this call stays. Existing tables are left exactly as they are (an empty one is
// not seeded again). Indexes of the schema are added where missing. Returns the names created.
QStringList createMissingTables(Database& db, const Schema& schema);

} // namespace db
