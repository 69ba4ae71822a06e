#pragma once
// The vault's cryptography: libsodium's guarded memory, the authenticated cipher that
// seals values, and the vault key wrapped under a key derived (Argon2id) from the login
// password. No storage and no state: Vault.cpp keeps the key and its wrapped form.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include <sodium.h>

namespace platform::vault::crypto {

constexpr int kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr int kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr int kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// Memory from libsodium's guarded allocator, wiped and freed when it goes.
struct SodiumFree {
    void operator()(unsigned char *p) const { sodium_free(p); }
};
using Guarded = std::unique_ptr<unsigned char, SodiumFree>;

Guarded guarded(size_t size);

// A byte array whose contents are wiped when it goes.
struct Wiped {
    QByteArray bytes;
    ~Wiped()
    {
        if (!bytes.isEmpty())
            sodium_memzero(bytes.data(), size_t(bytes.size()));
    }
};

// Wipes a text that nothing else shares (a copy still in use elsewhere is left alone),
// then empties it.
void wipe(QString &text);

// What a sealed value of a table's field is bound to.
QByteArray associatedData(const QString &table, const QString &field);
// The nonce, the cipher text and its tag; nothing when the cipher refuses.
std::optional<QByteArray> seal(const unsigned char *key, const QByteArray &plain, const QByteArray &ad);
// Writes the plain text into `plain` (sized by the caller) and says whether it is genuine.
bool unseal(const unsigned char *key, const QByteArray &sealed, const QByteArray &ad, unsigned char *plain);

// "v1$ops$mem$salt$sealed key", the vault key sealed under the password's key; empty
// when that fails.
QString wrapKey(const unsigned char *key, const QString &password);

enum class Unwrap { Ok, Damaged, Refused };
// Unwraps a stored key into `key`: Damaged when the text is not a wrapped key at all (or
// asks for a cost beyond reason), Refused when the password does not open it.
Unwrap unwrapKey(const QString &stored, const QString &password, unsigned char *key);

std::optional<QByteArray> fromBase64(const QString &text);

} // namespace platform::vault::crypto
