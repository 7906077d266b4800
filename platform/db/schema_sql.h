#pragma once
// What a stored schema row's statement makes, read as the engine reads it when it loads the schema: the
// row's type, name and table are labels that a database tool can rewrite, and the engine goes by the
// statement alone (a row labelled "index" whose statement is CREATE TRIGGER loads as a trigger).
#include <QString>

namespace db {

struct CreatedObject {
    // "table", "virtual table", "view", "index" or "trigger"; empty when the statement is none of these.
    QString type;
    QString name;  // as the statement writes it, unquoted
    QString table; // the table an index or a trigger is on; a table's or a view's own name
    // CREATE TEMP …: the engine loads it into the connection's scratch schema, where it reaches every
    // attached file's tables.
    bool temporary = false;
};

// The object a schema row's CREATE statement makes, from the statement's words up to the name of the
// object and of its table, read as the engine's tokenizer reads them when it loads the schema: the
// statement begins with CREATE and a space, and the words are apart by comments and runs of blanks (a
// space, tab, line feed, form feed or carriage return, then any of those or a vertical tab). Nothing for a
// statement the engine does not load that way; a statement whose later words the engine refuses may
// still be read as an object.
CreatedObject createdObject(const QString& sql);

} // namespace db
