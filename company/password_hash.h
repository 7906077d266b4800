#pragma once
// Operator passwords: stored as salted one-way hashes (argon2id); a plain-text value written by an
// earlier version is still accepted.
#include <QString>

namespace company {

QString hashPassword(const QString& typed);
bool isPasswordHash(const QString& stored);
// The typed text, exactly as typed, against the stored value (hash or legacy plain text).
bool verifyPassword(const QString& typed, const QString& stored);

} // namespace company
