/*
 * Hashes and checks operator passwords with libsodium's argon2 string format. The stored text
 * carries its own salt and limits, so verifyPassword needs only it and the typed text. A stored
 * value without the "$argon2" prefix is compared as plain text.
 */
#include "company/password_hash.h"

#include <sodium.h>
#include <stdexcept>

namespace company {
namespace {
void ensureSodium() {
    // sodium_init runs once; if it failed, every later call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not start");
}
} // namespace

QString hashPassword(const QString& typed) {
    ensureSodium();
    const QByteArray pw = typed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String("$argon2"));
}

bool verifyPassword(const QString& typed, const QString& stored) {
    if (!isPasswordHash(stored)) return typed == stored;
    ensureSodium();
    const QByteArray pw = typed.toUtf8();
    const QByteArray h = stored.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(),
                                    static_cast<unsigned long long>(pw.size())) == 0;
}

} // namespace company
