#pragma once
// Lets GoogleTest show a schema's objects by their kind, name and table in its failure messages.
#include "platform/db/database.h"

#include <ostream>

namespace db {

inline void PrintTo(const SchemaObject& o, std::ostream* os) {
    *os << (o.temporary ? "temporary " : "") << o.type.toStdString() << " \"" << o.name.toStdString()
        << "\" of \"" << o.table.toStdString() << '"';
}

} // namespace db
