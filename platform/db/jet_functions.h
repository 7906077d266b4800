#pragma once
// The Jet functions used inside statements (Trim, Left, Len, Year, Month, Format, CDbl, Val, ...),
// registered on every connection.
#include <QString>
#include <QStringList>

struct sqlite3;

namespace db {
void registerJetFunctions(sqlite3* db);
// The names of those functions, once each.
QStringList jetFunctionNames();
// Left( and Right( are join words to the engine: outside quoted text they become VbLeft( and VbRight(.
QString translateJetSql(const QString& sql);
} // namespace db
