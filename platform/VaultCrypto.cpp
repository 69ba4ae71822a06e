#include "platform/VaultCrypto.h"

#include "platform/Sodium.h"

#include <QStringList>

namespace platform::vault::crypto {

namespace {

constexpr int kSaltBytes = crypto_pwhash_SALTBYTES;

// Argon2id cost of the key that wraps the vault key: what the login adds to its own
// check of the password (see bench/bench_vault). The same cost as the stored password
// hash, which a guess at the password must pass anyway; more here would slow the login
// without slowing such a guess.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
const QLatin1String kWrapVersion("v1");
const QByteArray kWrapData("vault key v1");

} // namespace

Guarded guarded(size_t size)
{
    return Guarded(static_cast<unsigned char *>(sodium_malloc(size)));
}

QByteArray associatedData(const QString &table, const QString &field)
{
    // SQLite names are not case-sensitive; the zero byte keeps the two apart.
    return table.toLower().toUtf8() + '\0' + field.toLower().toUtf8();
}

// The nonce, the cipher text and its tag; nothing when the cipher refuses.
std::optional<QByteArray> seal(const unsigned char *key, const QByteArray &plain, const QByteArray &ad)
{
    QByteArray out(kNonceBytes + plain.size() + kTagBytes, Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(nonce, kNonceBytes);
    unsigned long long written = 0;
    if (crypto_aead_xchacha20poly1305_ietf_encrypt(
            nonce + kNonceBytes, &written, reinterpret_cast<const unsigned char *>(plain.constData()),
            static_cast<unsigned long long>(plain.size()), reinterpret_cast<const unsigned char *>(ad.constData()),
            static_cast<unsigned long long>(ad.size()), nullptr, nonce, key)
            != 0
        || written != static_cast<unsigned long long>(plain.size() + kTagBytes))
        return std::nullopt;
    return out;
}

// Wipes a text that nothing else shares (a copy still in use elsewhere is left alone),
// then empties it.
void wipe(QString &text)
{
    if (!text.isEmpty() && text.isDetached())
        sodium_memzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}

// Writes the plain text into `plain` (sized by the caller) and says whether it is genuine.
bool unseal(const unsigned char *key, const QByteArray &sealed, const QByteArray &ad, unsigned char *plain)
{
    if (sealed.size() < kNonceBytes + kTagBytes)
        return false;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    unsigned long long written = 0;
    return crypto_aead_xchacha20poly1305_ietf_decrypt(
               plain, &written, nullptr, nonce + kNonceBytes,
               static_cast<unsigned long long>(sealed.size() - kNonceBytes),
               reinterpret_cast<const unsigned char *>(ad.constData()),
               static_cast<unsigned long long>(ad.size()), nonce, key)
           == 0;
}

namespace {

// The key derived from a login password; null when derivation fails (out of memory).
Guarded deriveKey(const QString &password, const QByteArray &salt, unsigned long long ops, size_t mem)
{
    Guarded derived = guarded(kKeyBytes);
    if (!derived)
        return derived;
    const Wiped utf8{password.toUtf8()};
    if (crypto_pwhash(derived.get(), kKeyBytes, utf8.bytes.constData(),
                      static_cast<unsigned long long>(utf8.bytes.size()),
                      reinterpret_cast<const unsigned char *>(salt.constData()), ops, mem,
                      crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        derived.reset();
    return derived;
}

} // namespace

// "v1$ops$mem$salt$sealed key", the vault key sealed under the password's key.
QString wrapKey(const unsigned char *key, const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    randombytes_buf(salt.data(), size_t(salt.size()));
    const Guarded derived = deriveKey(password, salt, kOpsLimit, kMemLimit);
    if (!derived)
        return QString();
    const Wiped plain{QByteArray(reinterpret_cast<const char *>(key), kKeyBytes)};
    const auto sealed = seal(derived.get(), plain.bytes, kWrapData);
    if (!sealed)
        return QString();
    return QStringList{kWrapVersion, QString::number(kOpsLimit), QString::number(kMemLimit),
                       QString::fromLatin1(salt.toBase64()), QString::fromLatin1(sealed->toBase64())}
        .join(QLatin1Char('$'));
}

std::optional<QByteArray> fromBase64(const QString &text)
{
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || text.isEmpty())
        return std::nullopt;
    return *decoded;
}

// Unwraps a stored key into `key`: Damaged when the text is not a wrapped key at all,
// Refused when the password does not open it (another password, or tampered with).
Unwrap unwrapKey(const QString &stored, const QString &password, unsigned char *key)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 5 || parts.at(0) != kWrapVersion)
        return Unwrap::Damaged;
    bool opsOk = false, memOk = false;
    const unsigned long long ops = parts.at(1).toULongLong(&opsOk);
    const unsigned long long mem = parts.at(2).toULongLong(&memOk);
    const auto salt = fromBase64(parts.at(3));
    const auto sealed = fromBase64(parts.at(4));
    if (!opsOk || !memOk || ops < crypto_pwhash_OPSLIMIT_MIN || ops > kMaxArgonPasses
        || mem < crypto_pwhash_MEMLIMIT_MIN || mem > kMaxArgonMemory || !salt || salt->size() != kSaltBytes
        || !sealed || sealed->size() != kNonceBytes + kKeyBytes + kTagBytes)
        return Unwrap::Damaged;
    const Guarded derived = deriveKey(password, *salt, ops, size_t(mem));
    if (!derived)
        return Unwrap::Refused;
    return unseal(derived.get(), *sealed, kWrapData, key) ? Unwrap::Ok : Unwrap::Refused;
}

} // namespace platform::vault::crypto
