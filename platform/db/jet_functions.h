#pragma once
// The Jet functions used inside statements (Trim, Left, Len, Year, Month, Format, CDbl, Val, ...),
// registered on every connection.
#include <QString>

struct sqlite3;

namespace db {
void registerJetFunctions(sqlite3* db);
// Left( and Right( are join words to the engine: outside quoted text they become VbLeft( and VbRight(.
QString translateJetSql(const QString& sql);
} // namespace db
